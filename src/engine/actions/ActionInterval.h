// An action that takes time: it tracks elapsed seconds and maps them to progress 0–1.
#pragma once

#include "engine/actions/Action.h"

namespace zen {

class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    // Negative durations count as zero.
    explicit ActionInterval(float duration) : duration_(duration > 0 ? duration : 0) {}

private:
    float duration_;
    double elapsed_ = 0;
};

using IntervalPtr = RefPtr<ActionInterval>;

}  // namespace zen
