// Moves a node by an offset over time; moves made meanwhile by others add to it.
#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace zen {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
    last_ = from_;
}

void MoveBy::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    // Whatever moved the node since our last update shifts our path by as much, so that two
    // offsets run side by side add up.
    from_ += n->getPosition() - last_;
    last_ = from_ + delta_ * t;
    n->setPosition(last_);
}

RefPtr<Action> MoveBy::clone() const { return withTag(makeRef<MoveBy>(getDuration(), delta_)); }

}  // namespace zen
