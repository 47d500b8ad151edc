#include "fieldgoal/ball_flight.h"

#include <algorithm>
#include <cmath>

namespace ball_flight {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 0.6f;  // screen heights per second squared

}  // namespace

float chargeAngle(float angle, float dt) {
    return std::min(angle + kChargeRate * dt, kMaxAngle);
}

eng::Vec2 launchVelocity(float angle, float h) {
    const float radians = angle * kPi / 180.f;
    // Steeper kicks get a little more lift, so the high goal stays reachable.
    return {std::cos(radians) * h * 0.45f, std::sin(radians) * h * 0.6f * (1.f + std::fabs(angle) / 100.f)};
}

State step(State state, float dt, float h) {
    state.position.x += state.velocity.x * dt;
    state.position.y += state.velocity.y * dt;
    state.velocity.y -= kGravity * h * dt;
    if (state.velocity.y == 0.f) state.velocity.y = -(kGravity * h * dt);
    return state;
}

bool outOfPlay(const eng::Rect& box, float w) {
    return box.getMaxY() < 0.f || box.getMinX() > w;
}

}  // namespace ball_flight
