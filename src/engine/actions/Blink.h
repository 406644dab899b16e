// Blinks a node a number of times; it ends with the visibility it had when it started.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class Blink : public ActionInterval {
public:
    Blink(float duration, int times) : ActionInterval(duration), times_(times > 0 ? times : 0) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    int times_;
    bool originalVisible_ = true;
};

}  // namespace zen
