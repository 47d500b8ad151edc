/*
 * Computes easing curves as pure functions with no shared state. The power and sine curves stay
 * within 0 and 1 for t in that range, while the back and elastic ones go outside it on the way, so
 * callers must accept values below 0 or above 1.
 */
#include "engine/actions/tween_function.h"

#include <cmath>

namespace eng {
namespace tweenfunc {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float sineEaseIn(float t) {
    return 1.f - std::cos(t * kPi * 0.5f);
}
float sineEaseOut(float t) {
    return std::sin(t * kPi * 0.5f);
}
float sineEaseInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

// Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
// backEaseOut is the mirror image, 1 - backEaseIn(1 - t), and peaks above 1.
float backEaseIn(float t) {
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

float backEaseOut(float t) {
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

float elasticEaseIn(float t, float period) {
    // Pins the ends exactly; with period 0.3 the formula alone would give about -0.0005 at t = 0.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    if (period <= 0.f) period = 0.3f;
    // A quarter-period shift makes the sine -1 at t = 1, so the curve arrives at 1.
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
}

float elasticEaseOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    if (period <= 0.f) period = 0.3f;
    float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}

float elasticEaseInOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    if (period <= 0.f) period = 0.3f * 1.5f;
    float s = period / 4.f;
    // Maps t to -1..1; both halves give 0.5 where they meet at 0.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) * 0.5f + 1.f;
}

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    // The inverse of easeIn at the same rate: rate 2 turns 0.25 into 0.5. A zero rate falls back
    // to linear instead of dividing by zero.
    return rate == 0.f ? t : std::pow(t, 1.f / rate);
}

float easeInOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

}  // namespace tweenfunc
}  // namespace eng
