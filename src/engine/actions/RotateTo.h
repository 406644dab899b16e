// Turns a node to an angle over time, starting from its current angle.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class RotateTo : public ActionInterval {
public:
    RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float to_, from_ = 0;
};

}  // namespace zen
