// An action that happens at once, in the first step it gets.
#include "engine/actions/ActionInstant.h"

namespace zen {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace zen
