// The main mode's pass as plain functions: how the pass angle grows while the finger is down, the
// velocity a pass leaves the hand with, and the catch zones of a receiver. Units are points,
// seconds and degrees; the screen height h scales every speed so the game plays alike at any size.
// The flight itself is the kicked ball's (ball_flight::step: gravity 0.6 h per second squared).
// A golden test pins these numbers.
#pragma once

#include "engine/core/rect.h"
#include "engine/core/vec2.h"

namespace pass_flight {

constexpr float kStartAngle = -20.f;  // degrees: every turn starts with a flat pass
constexpr float kAimRate = 110.f;     // degrees per second while the finger is down
constexpr float kMaxAngle = 65.f;
constexpr float kHighPassAbove = 45.f;  // strictly greater uses "pass_high"

// The angle after holding for dt more seconds.
float aim(float angle, float dt);
// Rotation of the thrower's "controller" bone that shows the aim.
float aimBoneRotation(float angle);
// The velocity of a pass at angle degrees on a screen h points tall.
eng::Vec2 launchVelocity(float angle, float h);

// The receiver's zones, from its bounding box; all over the middle fifth of its width.
struct CatchZones {
    eng::Rect body;  // the ball's top-right or bottom-right corner in it is a catch
    eng::Rect low;   // tested with the top-right corner
    eng::Rect high;  // tested with the bottom-right corner
    eng::Rect top;   // tested with the bottom-right corner
};
CatchZones catchZones(const eng::Rect& player);

// Which catch a ball's box makes: none, or the row of the catch animations (3 highest, 0 the
// plain one).
enum class Catch { None = -1, Zero = 0, Low = 1, High = 2, Top = 3 };
Catch catchOf(const eng::Rect& ball, const eng::Rect& player);

// The ball's rotation pointing along its path from previous to now (270 at rest).
float ballRotation(const eng::Vec2& previous, const eng::Vec2& now);

}  // namespace pass_flight
