// Runs an action a given number of times in a row.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class Repeat : public ActionInterval {
public:
    Repeat(ActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

}  // namespace zen
