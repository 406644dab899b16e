// Jumps a node to a point in a number of parabolic hops of a given height.
#pragma once

#include "engine/actions/JumpBy.h"

namespace zen {

class JumpTo : public JumpBy {
public:
    JumpTo(float duration, const Vec2& to, float height, int jumps)
        : JumpBy(duration, Vec2::ZERO, height, jumps), to_(to) {}
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 to_;
};

}  // namespace zen
