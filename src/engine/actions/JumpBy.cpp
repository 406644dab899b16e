// Moves a node by an offset in a number of parabolic hops of a given height.
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/core/Node.h"

namespace zen {

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
    last_ = from_;
}

void JumpBy::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    from_ += n->getPosition() - last_;  // moves made by others meanwhile add to ours
    if (t == 1.0f) {
        last_ = from_ + delta_;
    } else {
        // Each hop is a parabola from the ground line and back to it.
        const float hop = std::fmod(t * jumps_, 1.0f);
        const float lift = height_ * 4 * hop * (1 - hop);
        last_ = {from_.x + delta_.x * t, from_.y + delta_.y * t + lift};
    }
    n->setPosition(last_);
}

RefPtr<Action> JumpBy::clone() const { return withTag(makeRef<JumpBy>(getDuration(), delta_, height_, jumps_)); }

}  // namespace zen
