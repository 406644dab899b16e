// Easing curves of timeline keyframes.
#include "engine/layout/TimelineEasing.h"

#include <cmath>
#include <utility>

namespace zen {

namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of back curves (about 10 %).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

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
        case TimelineEase::Step: return t < 1.0f ? 0.0f : 1.0f;
        case TimelineEase::SineIn: return 1.0f - std::cos(t * kPi / 2);
        case TimelineEase::SineOut: return std::sin(t * kPi / 2);
        case TimelineEase::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case TimelineEase::QuadIn: return t * t;
        case TimelineEase::QuadOut: return t * (2.0f - t);
        case TimelineEase::QuadInOut:
            return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
        case TimelineEase::CubicIn: return t * t * t;
        case TimelineEase::CubicOut: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case TimelineEase::CubicInOut: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1.0f;
        }
        case TimelineEase::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case TimelineEase::BackOut: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1) * u + kBack) + 1.0f;
        }
        case TimelineEase::BackInOut: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case TimelineEase::BounceIn: return 1.0f - bounceOut(1.0f - t);
        case TimelineEase::BounceOut: return bounceOut(t);
        case TimelineEase::BounceInOut:
            return t < 0.5f ? 0.5f * (1.0f - bounceOut(1.0f - 2 * t))
                            : 0.5f * bounceOut(2 * t - 1.0f) + 0.5f;
    }
    return t;
}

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
