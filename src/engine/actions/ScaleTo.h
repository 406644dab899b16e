// Scales a node to given x / y factors over time.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float s) : ScaleTo(duration, s, s) {}
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

}  // namespace zen
