// Moves a node by an offset over time.
#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace zen {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (Node* n = getTarget()) n->setPosition(from_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const { return withTag(makeRef<MoveBy>(getDuration(), delta_)); }

}  // namespace zen
