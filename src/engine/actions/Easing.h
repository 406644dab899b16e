// Easing curves: map linear progress t to eased progress (the back curves overshoot).
#pragma once

namespace zen::easing {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceOut(float t);
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

}  // namespace zen::easing
