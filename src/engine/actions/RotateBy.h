// Turns a node by an angle over time; the angle accumulates past 360.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class RotateBy : public ActionInterval {
public:
    RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float by_, from_ = 0;
};

}  // namespace zen
