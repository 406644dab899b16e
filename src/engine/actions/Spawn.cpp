// Runs actions side by side; lasts as long as the longest.
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace zen {

float Spawn::durationOf(const std::vector<ActionPtr>& actions) {
    float longest = 0;
    for (const auto& a : actions)
        if (a) longest = std::max(longest, a->getDuration());
    return longest;
}

// durationOf runs before the body moves the pointers out of `actions`; null entries are dropped.
Spawn::Spawn(std::vector<ActionPtr> actions) : ActionInterval(durationOf(actions)) {
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the flags so the spawn can be run again, then starts all parts before the first
    // update.
    finished_.assign(actions_.size(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const double total = getDuration();
    const double now = t * total;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action* part = actions_[i].get();
        const double length = part->getDuration();
        // The longest parts are not finished here: they keep taking progress, even past 1, until
        // stop() ends them. With parts of 1 s and 4 s at t = 0.5, now is 2, so the first ends and
        // the second gets 0.5.
        const bool longest = length + kTimeEpsilon >= total;
        if (length <= 0) {
            // Flagged before the update, so if that update stops this spawn, stop() skips the part
            // and it is not stopped twice.
            finished_[i] = 1;
            part->update(1.0f);
            part->stop();
        } else if (!longest && now + kTimeEpsilon >= length) {
            // Shorter parts end at their own end state and stay there.
            finished_[i] = 1;
            part->update(1.0f);
            part->stop();
        } else {
            part->update(t == 1.0f ? 1.0f : static_cast<float>(now / length));
        }
    }
}

// finished_ is empty until the first start, hence the size check.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i] && actions_[i]->isRunning()) actions_[i]->stop();
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const {
    std::vector<ActionPtr> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return withTag(makeRef<Spawn>(std::move(copies)));
}

}  // namespace zen
