// The kicked ball's flight, as plain functions of the kick angle, the screen and the frame time.
// Units are points and seconds; the screen height h scales every speed so the game plays the same
// at any size. The scenes call these each frame; a golden test pins their numbers.
#pragma once

#include "engine/core/rect.h"
#include "engine/core/vec2.h"

namespace ball_flight {

constexpr float kMinAngle = 10.f;    // degrees: where every charge starts
constexpr float kMaxAngle = 80.f;    // degrees: the steepest kick
constexpr float kChargeRate = 65.f;  // degrees per second while the screen is held

// The angle after holding for dt more seconds.
float chargeAngle(float angle, float dt);

// The velocity a kick at angle degrees gives the ball, on a screen h points tall.
eng::Vec2 launchVelocity(float angle, float h);

struct State {
    eng::Vec2 position;
    eng::Vec2 velocity;  // points per second
};

// One frame: the ball moves by its velocity, then gravity (0.6 h per second squared) pulls it
// down. A kicked ball never comes to rest: a vertical speed of exactly 0 becomes one frame's pull.
State step(State state, float dt, float h);

// True once the ball's box has fallen below the screen or passed its right edge (w wide).
bool outOfPlay(const eng::Rect& box, float w);

}  // namespace ball_flight
