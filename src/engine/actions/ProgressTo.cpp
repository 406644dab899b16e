// Drives a node's percentage hook (0-100) from its current value, or from a given one.
#include "engine/actions/ProgressTo.h"

#include "engine/core/Node.h"

namespace zen {

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!fixedStart_) from_ = target->getPercentage();
}

void ProgressTo::update(float t) {
    if (Node* n = getTarget()) n->setPercentage(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

RefPtr<Action> ProgressTo::clone() const {
    return withTag(fixedStart_ ? makeRef<ProgressTo>(getDuration(), from_, to_) : makeRef<ProgressTo>(getDuration(), to_));
}

}  // namespace zen
