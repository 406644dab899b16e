// Runs an action a given number of times in a row.
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

namespace zen {

namespace {
// The product is taken in double and narrowed once at the end. A null action gives 0, so the
// constructor can call this before its own null check.
float totalOf(const ActionPtr& inner, unsigned times) {
    return inner ? static_cast<float>(static_cast<double>(inner->getDuration()) * times) : 0.0f;
}
}  // namespace

// The base is initialised first, so totalOf reads `inner` before it is moved into inner_.
Repeat::Repeat(ActionPtr inner, unsigned times) : ActionInterval(totalOf(inner, times)), inner_(std::move(inner)), times_(times) {
    if (!inner_) {
        logError("actions", "repeat of a null action does nothing");
        times_ = 0;
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    // Covers a null action too, since the constructor sets times_ to 0 for it; inner_ is used
    // unchecked below.
    if (times_ == 0) return;
    Node* target = getOriginalTarget();
    auto ensureStarted = [&] {
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
    };
    const double length = inner_->getDuration();
    if (length <= 0) {
        // Instant passes all happen in the first step.
        while (completed_ < times_) {
            ensureStarted();
            inner_->update(1.0f);
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
        }
        return;
    }
    const double now = t * length * times_;
    // Finishes the passes already behind `now` but leaves the last one to the final update. With
    // three passes of 2 s and t = 0.75, now is 4.5: two passes complete and the third gets (4.5 -
    // 4) / 2 = 0.25.
    while (completed_ + 1 < times_ && now + kTimeEpsilon >= (completed_ + 1) * length) {
        ensureStarted();
        inner_->update(1.0f);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    ensureStarted();
    inner_->update(t == 1.0f ? 1.0f : static_cast<float>((now - completed_ * length) / length));
}

void Repeat::stop() {
    if (innerRunning_ && inner_->isRunning()) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

RefPtr<Action> Repeat::clone() const { return withTag(makeRef<Repeat>(inner_ ? inner_->clone() : nullptr, times_)); }

}  // namespace zen
