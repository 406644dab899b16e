// Runs actions one after another; time left over by one carries into the next.
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace zen {

float Sequence::durationOf(const std::vector<ActionPtr>& actions) {
    double total = 0;
    for (const auto& a : actions)
        if (a) total += a->getDuration();
    return static_cast<float>(total);
}

Sequence::Sequence(std::vector<ActionPtr> actions) : ActionInterval(durationOf(actions)) {
    for (auto& a : actions) {
        if (!a) continue;
        if (a->isInfinite()) {
            // It would never hand over to the next part; such a part can only come last.
            logWarn("actions", "endless action inside a sequence runs for one pass only");
        }
        actions_.push_back(std::move(a));
    }
    double at = 0;
    for (const auto& a : actions_) {
        starts_.push_back(at);
        at += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    lastInstantDone_ = false;
}

void Sequence::update(float t) {
    // A part may remove the node (and so stop this sequence); the parts after it still run
    // in this step, on the node they were started for.
    Node* target = getOriginalTarget();
    const size_t n = actions_.size();
    const double total = getDuration();
    const double now = total > 0 ? t * total : (t >= 0 ? 0.0 : -1.0);
    while (current_ < n) {
        Action* part = actions_[current_].get();
        const double start = starts_[current_];
        const double length = part->getDuration();
        const bool last = current_ + 1 == n;
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        if (!last && now + kTimeEpsilon >= start + length) {
            part->update(1.0f);
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        if (length <= 0) {
            if (now + kTimeEpsilon >= start && !lastInstantDone_) {
                lastInstantDone_ = true;
                part->update(1.0f);
            }
        } else {
            part->update(static_cast<float>((now - start) / length));
        }
        break;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size() && actions_[current_]->isRunning())
        actions_[current_]->stop();
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const {
    std::vector<ActionPtr> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return withTag(makeRef<Sequence>(std::move(copies)));
}

}  // namespace zen
