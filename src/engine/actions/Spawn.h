// Runs actions side by side; lasts as long as the longest.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace zen {

class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    static float durationOf(const std::vector<ActionPtr>& actions);

    std::vector<ActionPtr> actions_;
    std::vector<char> finished_;
};

}  // namespace zen
