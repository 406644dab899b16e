// Easing curves of timeline keyframes.
#include "engine/layout/TimelineEasing.h"

#include <utility>

#include "engine/actions/Easing.h"

namespace zen {

namespace {

using easing::bounceOut;

// Turns the ease words of keyframes into curves and bends linear progress along them. fromName
// scans this table for a word, and apply later evaluates the resulting curve for a given t. The
// list in names() is written out separately, so a new curve needs an entry here, a case in apply
// and a word there.
constexpr std::pair<std::string_view, TimelineEase> kNames[] = {
    {"linear", TimelineEase::Linear},       {"step", TimelineEase::Step},
    {"sineIn", TimelineEase::SineIn},       {"sineOut", TimelineEase::SineOut},
    {"sineInOut", TimelineEase::SineInOut}, {"quadIn", TimelineEase::QuadIn},
    {"quadOut", TimelineEase::QuadOut},     {"quadInOut", TimelineEase::QuadInOut},
    {"cubicIn", TimelineEase::CubicIn},     {"cubicOut", TimelineEase::CubicOut},
    {"cubicInOut", TimelineEase::CubicInOut}, {"backIn", TimelineEase::BackIn},
    {"backOut", TimelineEase::BackOut},     {"backInOut", TimelineEase::BackInOut},
    {"bounceIn", TimelineEase::BounceIn},   {"bounceOut", TimelineEase::BounceOut},
    {"bounceInOut", TimelineEase::BounceInOut},
};

}  // namespace

float TimelineEasing::apply(TimelineEase ease, float t) {
    switch (ease) {
        case TimelineEase::Linear: return t;
        // Progress stays at 0 until t reaches 1, which holds the earlier key's value through the
        // whole stretch.
        case TimelineEase::Step: return t < 1.0f ? 0.0f : 1.0f;
        // The curves the actions use, so a keyframe and an action with the same name move alike.
        case TimelineEase::SineIn: return easing::sineIn(t);
        case TimelineEase::SineOut: return easing::sineOut(t);
        case TimelineEase::SineInOut: return easing::sineInOut(t);
        case TimelineEase::QuadIn: return t * t;
        case TimelineEase::QuadOut: return t * (2.0f - t);
        case TimelineEase::QuadInOut:
            // Both halves meet at 0.5 when t = 0.5; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
        case TimelineEase::CubicIn: return t * t * t;
        case TimelineEase::CubicOut: {
            // u runs from -1 to 0, so t = 0.5 gives -0.125 + 1 = 0.875.
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case TimelineEase::CubicInOut: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1.0f;
        }
        case TimelineEase::BackIn: return easing::backIn(t);
        case TimelineEase::BackOut: return easing::backOut(t);
        case TimelineEase::BackInOut: return easing::backInOut(t);
        // Mirrors bounceOut in both time and value.
        case TimelineEase::BounceIn: return 1.0f - bounceOut(1.0f - t);
        case TimelineEase::BounceOut: return bounceOut(t);
        case TimelineEase::BounceInOut:
            // Each half plays a full bounce at half height: the mirrored one fills 0 to 0.5, the
            // plain one 0.5 to 1.
            return t < 0.5f ? 0.5f * (1.0f - bounceOut(1.0f - 2 * t))
                            : 0.5f * bounceOut(2 * t - 1.0f) + 0.5f;
    }
    return t;
}

// The match is exact, including case.
std::optional<TimelineEase> TimelineEasing::fromName(std::string_view name) {
    for (const auto& [word, ease] : kNames)
        if (word == name) return ease;
    return std::nullopt;
}

std::string_view TimelineEasing::names() {
    return "linear, step, sineIn, sineOut, sineInOut, quadIn, quadOut, quadInOut, cubicIn, "
           "cubicOut, cubicInOut, backIn, backOut, backInOut, bounceIn, bounceOut, bounceInOut";
}

}  // namespace zen
