// Easing curves: map linear progress t to eased progress (the back curves overshoot).
#include "engine/actions/Easing.h"

#include <cmath>

namespace zen::easing {

namespace {
// Pure functions of progress, chosen by ActionEase::ease. Input may lie outside 0–1, since an
// overshooting easing can feed another one.
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kOvershoot = 1.70158f;  // the usual back overshoot (about 10 %)

// Powers of negative progress (nested overshooting easings) keep their sign.
float signedPow(float t, float e) { return t < 0 ? -std::pow(-t, e) : std::pow(t, e); }
}  // namespace

float sineIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
float sineOut(float t) { return std::sin(t * kHalfPi); }
float sineInOut(float t) { return -0.5f * (std::cos(kPiF * t) - 1.0f); }

// Dips below 0 first: backIn(0.5) is about -0.088.
float backIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

float backOut(float t) {
    // Shifted to run from -1 to 0, which mirrors backIn: backOut(0.5) is about 1.088.
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

float backInOut(float t) {
    const float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

// Four parabolas of equal steepness; 7.5625 is 2.75², so the first reaches 1 at t = 1/2.75. The
// added constants are the low points of the later bounces, which meet at 1.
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

float powerIn(float t, float rate) { return signedPow(t, rate); }
// The inverse power: rate 2 turns 0.25 into 0.5. Rates of 0 or below give linear progress.
float powerOut(float t, float rate) { return signedPow(t, rate > 0 ? 1.0f / rate : 1.0f); }

float powerInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * signedPow(t, rate);
    return 1.0f - 0.5f * signedPow(2 - t, rate);
}

}  // namespace zen::easing
