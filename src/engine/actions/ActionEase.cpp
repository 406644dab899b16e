// Wraps an interval action and remaps its progress through an easing curve.
#include "engine/actions/ActionEase.h"

#include "engine/actions/Easing.h"
#include "engine/base/Log.h"

namespace zen {

namespace {
// Runs the inner action on this action's clock: the base step turns elapsed time into progress,
// update bends it through the chosen curve, and the inner action gets the result through its own
// update, never its step. The duration comes from the inner action, or is 0 when that is null.
float durationOf(const IntervalPtr& a) { return a ? a->getDuration() : 0.0f; }
}  // namespace

// The base is built before inner_, so the duration is read before the pointer is moved away.
ActionEase::ActionEase(IntervalPtr inner, Curve curve, float rate)
    : ActionInterval(durationOf(inner)), inner_(std::move(inner)), curve_(curve), rate_(rate) {
    if (!inner_) logError("actions", "easing of a null action does nothing");
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

float ActionEase::ease(float t) const {
    switch (curve_) {
        case Curve::SineIn: return easing::sineIn(t);
        case Curve::SineOut: return easing::sineOut(t);
        case Curve::SineInOut: return easing::sineInOut(t);
        case Curve::BackIn: return easing::backIn(t);
        case Curve::BackOut: return easing::backOut(t);
        case Curve::BackInOut: return easing::backInOut(t);
        case Curve::BounceOut: return easing::bounceOut(t);
        case Curve::In: return easing::powerIn(t, rate_);
        case Curve::Out: return easing::powerOut(t, rate_);
        case Curve::InOut: return easing::powerInOut(t, rate_);
    }
    return t;
}

void ActionEase::update(float t) {
    // Every curve ends at 1; pin it so the end state is exact.
    if (inner_) inner_->update(t == 1.0f ? 1.0f : ease(t));
}

void ActionEase::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

RefPtr<Action> ActionEase::clone() const {
    IntervalPtr copy;
    if (inner_) {
        // clone() returns the base type; c keeps the new object alive until copy holds it too.
        RefPtr<Action> c = inner_->clone();
        copy = static_cast<ActionInterval*>(c.get());
    }
    return withTag(makeRef<ActionEase>(std::move(copy), curve_, rate_));
}

}  // namespace zen
