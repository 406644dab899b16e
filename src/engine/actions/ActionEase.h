// Wraps an interval action and remaps its progress through an easing curve.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace zen {

class ActionEase : public ActionInterval {
public:
    enum class Curve { SineIn, SineOut, SineInOut, BackIn, BackOut, BackInOut, BounceOut, In, Out, InOut };

    // `rate` is the exponent of In / Out / InOut.
    ActionEase(IntervalPtr inner, Curve curve, float rate = 2.0f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;
    float ease(float t) const;
    ActionInterval* getInner() const { return inner_.get(); }

private:
    IntervalPtr inner_;
    Curve curve_;
    float rate_;
};

}  // namespace zen
