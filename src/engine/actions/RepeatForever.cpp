// Runs an interval action again and again until stopped; leftover time carries over.
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace zen {

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    inner_->step(dt);
    // Carry what is left past each pass into the next one; a zero-length pass runs once a frame.
    for (int passes = 0; isRunning() && inner_->isDone(); ++passes) {
        const double leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(getOriginalTarget());
        if (inner_->getDuration() <= 0 || leftover <= kTimeEpsilon || passes > 10000) break;
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::update(float t) {
    if (inner_) inner_->update(t);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    Action::stop();
}

float RepeatForever::getDuration() const { return inner_ ? inner_->getDuration() : 0.0f; }

RefPtr<Action> RepeatForever::clone() const {
    IntervalPtr copy;
    if (inner_) {
        RefPtr<Action> c = inner_->clone();
        copy = static_cast<ActionInterval*>(c.get());
    }
    return withTag(makeRef<RepeatForever>(std::move(copy)));
}

}  // namespace zen
