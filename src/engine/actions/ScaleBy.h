// Multiplies a node's scale by given factors over time.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class ScaleBy : public ActionInterval {
public:
    ScaleBy(float duration, float s) : ScaleBy(duration, s, s) {}
    ScaleBy(float duration, float sx, float sy) : ActionInterval(duration), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float byX_, byY_, fromX_ = 1, fromY_ = 1;
};

}  // namespace zen
