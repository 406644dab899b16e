// Turns a node to an angle over time, starting from its current angle.
#include "engine/actions/RotateTo.h"

#include "engine/core/Node.h"

namespace zen {

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (Node* n = getTarget()) n->setRotation(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

RefPtr<Action> RotateTo::clone() const { return withTag(makeRef<RotateTo>(getDuration(), to_)); }

}  // namespace zen
