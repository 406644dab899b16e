// An action that takes time: it tracks elapsed seconds and maps them to progress 0–1.
#include "engine/actions/ActionInterval.h"

namespace zen {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The last step lands exactly on the end state.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

}  // namespace zen
