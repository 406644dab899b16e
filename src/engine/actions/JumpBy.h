// Moves a node by an offset in a number of parabolic hops of a given height.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace zen {

class JumpBy : public ActionInterval {
public:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps > 0 ? jumps : 1) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    Vec2 delta_, from_, last_;
    float height_;
    int jumps_;
};

}  // namespace zen
