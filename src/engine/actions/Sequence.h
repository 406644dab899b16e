// Runs actions one after another; time left over by one carries into the next.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace zen {

class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    // Progress before 0 or after 1 (under an easing) goes to the first or the last part.
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    static float durationOf(const std::vector<ActionPtr>& actions);

    std::vector<ActionPtr> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    bool lastInstantDone_ = false;
};

}  // namespace zen
