// Short builders for every action, e.g. node->runAction(seq(delay(0.5f), show(), removeSelf())).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"

namespace zen {

// Each builder makes a fresh, unstarted action and returns it as an interval, an instant or a
// plain action. That type decides where it fits: easings and forever ask for an interval, while
// seq, spawn and repeat take ActionPtr and so accept either kind. An action stores its own target
// and progress, so the same object must not run on two nodes at once; clone() gives the second
// node its own.
inline IntervalPtr moveTo(float d, const Vec2& p) { return makeRef<MoveTo>(d, p); }
// The offset counts from the position at the start, and two moveBy actions run side by side add
// up.
inline IntervalPtr moveBy(float d, const Vec2& delta) { return makeRef<MoveBy>(d, delta); }
inline IntervalPtr scaleTo(float d, float s) { return makeRef<ScaleTo>(d, s); }
inline IntervalPtr scaleTo(float d, float sx, float sy) { return makeRef<ScaleTo>(d, sx, sy); }
inline IntervalPtr scaleBy(float d, float s) { return makeRef<ScaleBy>(d, s); }
inline IntervalPtr scaleBy(float d, float sx, float sy) { return makeRef<ScaleBy>(d, sx, sy); }
inline IntervalPtr rotateTo(float d, float deg) { return makeRef<RotateTo>(d, deg); }
inline IntervalPtr rotateBy(float d, float deg) { return makeRef<RotateBy>(d, deg); }
// Starts from the node's current opacity, not from 0, so a node already at 255 shows no change.
inline IntervalPtr fadeIn(float d) { return makeRef<FadeTo>(d, uint8_t(255)); }
inline IntervalPtr fadeOut(float d) { return makeRef<FadeTo>(d, uint8_t(0)); }
inline IntervalPtr fadeTo(float d, uint8_t opacity) { return makeRef<FadeTo>(d, opacity); }
inline IntervalPtr tintTo(float d, const Color3B& c) { return makeRef<TintTo>(d, c); }
// For a visible node, blink(1, 2) hides it for 0.25 s, shows it for 0.25 s, then does both again.
// With times at 0 or below it only waits.
inline IntervalPtr blink(float d, int times) { return makeRef<Blink>(d, times); }
// Height is the peak of each hop: with height 50 and 2 jumps, progress 0.25 is mid-hop and lifts
// the node by 50. Jumps below 1 count as 1.
inline IntervalPtr jumpBy(float d, const Vec2& delta, float height, int jumps) {
    return makeRef<JumpBy>(d, delta, height, jumps);
}
// The offset is fixed at the start, so if something else moves the node meanwhile, the landing
// point shifts by as much; moveTo still ends on its point.
inline IntervalPtr jumpTo(float d, const Vec2& to, float height, int jumps) {
    return makeRef<JumpTo>(d, to, height, jumps);
}
inline IntervalPtr delay(float d) { return makeRef<DelayTime>(d); }
inline IntervalPtr progressTo(float d, float percent) { return makeRef<ProgressTo>(d, percent); }
// Each start begins again at from, whereas progressTo reads the node's current percentage.
inline IntervalPtr progressFromTo(float d, float from, float to) { return makeRef<ProgressTo>(d, from, to); }
inline IntervalPtr animate(RefPtr<Animation> a) { return makeRef<Animate>(std::move(a)); }
// The duration follows from the list: 4 frames at 0.1 s take 0.4 s.
inline IntervalPtr animate(std::vector<std::string> frames, float delayPerFrame) {
    return makeRef<Animate>(makeRef<Animation>(std::move(frames), delayPerFrame));
}

inline InstantPtr call(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
inline InstantPtr show() { return makeRef<Show>(); }
inline InstantPtr hide() { return makeRef<Hide>(); }
inline InstantPtr place(const Vec2& p) { return makeRef<Place>(p); }
inline InstantPtr removeSelf() { return makeRef<RemoveSelf>(); }

template <class... A>
IntervalPtr seq(A&&... actions) {
    return makeRef<Sequence>(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
}
// Takes lists built at run time.
inline IntervalPtr seq(std::vector<ActionPtr> actions) { return makeRef<Sequence>(std::move(actions)); }
template <class... A>
IntervalPtr spawn(A&&... actions) {
    return makeRef<Spawn>(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
}
inline IntervalPtr spawn(std::vector<ActionPtr> actions) { return makeRef<Spawn>(std::move(actions)); }
inline IntervalPtr repeat(ActionPtr a, unsigned times) { return makeRef<Repeat>(std::move(a), times); }
// Returns a plain ActionPtr, so the easing builders do not accept the result.
inline ActionPtr forever(IntervalPtr a) { return makeRef<RepeatForever>(std::move(a)); }

// Easing keeps the duration and changes only the pace: halfway through, sineIn has covered about
// 29 % of the way.
inline IntervalPtr easeSineIn(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::SineIn); }
inline IntervalPtr easeSineOut(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::SineOut); }
inline IntervalPtr easeSineInOut(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::SineInOut); }
inline IntervalPtr easeBackIn(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::BackIn); }
// Goes past the end before settling, by up to about 10 % of the way; easeBackIn instead first
// backs away from the start.
inline IntervalPtr easeBackOut(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::BackOut); }
inline IntervalPtr easeBackInOut(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::BackInOut); }
inline IntervalPtr easeBounceOut(IntervalPtr a) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::BounceOut); }
// At half time a rate of 2 gives 0.5² = 0.25; a rate of 1 is linear.
inline IntervalPtr easeIn(IntervalPtr a, float rate) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::In, rate); }
inline IntervalPtr easeOut(IntervalPtr a, float rate) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::Out, rate); }
inline IntervalPtr easeInOut(IntervalPtr a, float rate) { return makeRef<ActionEase>(std::move(a), ActionEase::Curve::InOut, rate); }

// Sets the tag and hands the action back, e.g. node->runAction(tagged(forever(...), 101)).
template <class P>
P tagged(P action, int tag) {
    // Marks the object passed in, not a copy, so it must not be null. Returning P keeps the
    // pointer type, so a tagged interval can still be eased.
    action->setTag(tag);
    return action;
}

}  // namespace zen
