// Turns a node by an angle over time; the angle accumulates past 360.
#include "engine/actions/RotateBy.h"

#include "engine/core/Node.h"

namespace zen {

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (Node* n = getTarget()) n->setRotation(from_ + by_ * t);
}

RefPtr<Action> RotateBy::clone() const { return withTag(makeRef<RotateBy>(getDuration(), by_)); }

}  // namespace zen
