// Moves a node to a point over time, from wherever it is when the action starts.
#include "engine/actions/MoveTo.h"

#include "engine/core/Node.h"

namespace zen {

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (Node* n = getTarget()) n->setPosition(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

RefPtr<Action> MoveTo::clone() const { return withTag(makeRef<MoveTo>(getDuration(), to_)); }

}  // namespace zen
