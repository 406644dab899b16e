// Changes a node's colour from its current one to a given one over time.
#include "engine/actions/TintTo.h"

#include "engine/core/Node.h"

namespace zen {

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    auto mix = [t](uint8_t a, uint8_t b) { return toByte(a + (float(b) - float(a)) * t); };
    n->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

RefPtr<Action> TintTo::clone() const { return withTag(makeRef<TintTo>(getDuration(), to_)); }

}  // namespace zen
