// Jumps a node to a point in a number of parabolic hops of a given height.
#include "engine/actions/JumpTo.h"

#include "engine/core/Node.h"

namespace zen {

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = to_ - from_;
}

RefPtr<Action> JumpTo::clone() const { return withTag(makeRef<JumpTo>(getDuration(), to_, height_, jumps_)); }

}  // namespace zen
