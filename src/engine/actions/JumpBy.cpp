// Moves a node by an offset in a number of parabolic hops of a given height.
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/core/Node.h"

namespace zen {

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void JumpBy::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    if (t == 1.0f) {
        n->setPosition(from_ + delta_);
        return;
    }
    // Each hop is a parabola from the ground line and back to it.
    const float hop = std::fmod(t * jumps_, 1.0f);
    const float lift = height_ * 4 * hop * (1 - hop);
    n->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + lift);
}

RefPtr<Action> JumpBy::clone() const { return withTag(makeRef<JumpBy>(getDuration(), delta_, height_, jumps_)); }

}  // namespace zen
