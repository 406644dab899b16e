// Blinks a node a number of times; it ends with the visibility it had when it started.
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/core/Node.h"

namespace zen {

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    if (t >= 1.0f || times_ == 0) {
        n->setVisible(originalVisible_);
        return;
    }
    // Each blink is one hidden half and one shown half.
    const float slice = 1.0f / static_cast<float>(times_);
    const float within = std::fmod(t < 0 ? 0 : t, slice);
    n->setVisible(within >= slice / 2 ? originalVisible_ : !originalVisible_);
}

void Blink::stop() {
    if (Node* n = getTarget()) n->setVisible(originalVisible_);
    ActionInterval::stop();
}

RefPtr<Action> Blink::clone() const { return withTag(makeRef<Blink>(getDuration(), times_)); }

}  // namespace zen
