// Waits; negative durations act as zero.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
    RefPtr<Action> clone() const override;
};

}  // namespace zen
