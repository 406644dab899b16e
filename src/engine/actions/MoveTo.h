// Moves a node to a point over time, from wherever it is when the action starts.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace zen {

class MoveTo : public ActionInterval {
public:
    MoveTo(float duration, const Vec2& to) : ActionInterval(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 to_, from_;
};

}  // namespace zen
