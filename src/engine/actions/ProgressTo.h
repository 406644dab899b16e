// Drives a node's percentage hook (0-100) from its current value, or from a given one.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class ProgressTo : public ActionInterval {
public:
    ProgressTo(float duration, float toPercent) : ActionInterval(duration), to_(toPercent) {}
    ProgressTo(float duration, float fromPercent, float toPercent)
        : ActionInterval(duration), to_(toPercent), from_(fromPercent), fixedStart_(true) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float to_;
    float from_ = 0;
    bool fixedStart_ = false;
};

}  // namespace zen
