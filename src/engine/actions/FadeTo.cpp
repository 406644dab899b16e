// Fades a node from its current opacity to a given one (fade in = 255, fade out = 0).
#include "engine/actions/FadeTo.h"

#include "engine/core/Node.h"

namespace zen {

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (Node* n = getTarget()) n->setOpacity(toByte(from_ + (to_ - from_) * t));
}

RefPtr<Action> FadeTo::clone() const { return withTag(makeRef<FadeTo>(getDuration(), to_)); }

}  // namespace zen
