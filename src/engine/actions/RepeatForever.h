// Runs an interval action again and again until stopped; leftover time carries over.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class RepeatForever : public Action {
public:
    explicit RepeatForever(IntervalPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override { return false; }
    bool isInfinite() const override { return true; }
    float getDuration() const override;
    RefPtr<Action> clone() const override;

private:
    IntervalPtr inner_;
};

}  // namespace zen
