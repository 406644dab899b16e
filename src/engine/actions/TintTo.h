// Changes a node's colour from its current one to a given one over time.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

namespace zen {

class TintTo : public ActionInterval {
public:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Color3B to_, from_;
};

}  // namespace zen
