// Moves a node by an offset over time; moves made meanwhile by others add to it.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace zen {

class MoveBy : public ActionInterval {
public:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 delta_, from_, last_;
};

}  // namespace zen
