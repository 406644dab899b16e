// Base of every action: something that changes a node over time (or at once).
#include "engine/actions/Action.h"

namespace zen {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

}  // namespace zen
