// An action that happens at once, in the first step it gets.
#pragma once

#include "engine/actions/Action.h"

namespace zen {

class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

    // Performs the action; update(t) calls it once per start whatever t is.
    virtual void execute() = 0;
    void update(float t) override;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

using InstantPtr = RefPtr<ActionInstant>;

}  // namespace zen
