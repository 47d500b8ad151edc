/*
 * Turns a held finger into a pass and judges how the ball meets a player. The functions keep no
 * state and work on their arguments alone. The angle grows through aim, launchVelocity makes the
 * starting velocity from it, and catchOf compares the ball's box in flight with the zones that
 * catchZones cuts from a player's box.
 */
#include "mainmode/pass_flight.h"

#include <algorithm>
#include <cmath>

namespace pass_flight {

namespace {

constexpr float kRadians = 0.0174533f;

}  // namespace

float aim(float angle, float dt) {
    return std::min(angle + kAimRate * dt, kMaxAngle);
}

float aimBoneRotation(float angle) {
    return -angle * 0.5f;
}

eng::Vec2 launchVelocity(float angle, float h) {
    const float a = angle * kRadians;
    // Steeper passes get more speed along the ground too, so a lob still carries to the next man.
    return {std::cos(a) * h * 0.6f * (std::fabs(angle) / 150.f + 0.5f), std::sin(a) * h * 0.68f};
}

CatchZones catchZones(const eng::Rect& player) {
    const float x = player.getMinX() + 0.4f * player.size.width;
    const float y = player.getMinY();
    const float w = 0.2f * player.size.width;
    const float h = player.size.height;
    return {eng::Rect(x, y + 0.7f * h, w, 0.8f * h), eng::Rect(x, y + 0.7f * h, w, 0.2f * h),
            eng::Rect(x, y + 1.1f * h, w, 0.2f * h), eng::Rect(x, y + 1.3f * h, w, 0.2f * h)};
}

Catch catchOf(const eng::Rect& ball, const eng::Rect& player) {
    const CatchZones zones = catchZones(player);
    const eng::Vec2 topRight(ball.getMaxX(), ball.getMaxY());
    const eng::Vec2 bottomRight(ball.getMaxX(), ball.getMinY());
    // Only the ball's right edge counts. For a player 100 tall standing at y 0, a bottom corner at
    // 120 gives High; corners at 80 and 100 give Zero.
    if (!zones.body.containsPoint(topRight) && !zones.body.containsPoint(bottomRight)) return Catch::None;
    if (zones.top.containsPoint(bottomRight)) return Catch::Top;
    if (zones.high.containsPoint(bottomRight)) return Catch::High;
    if (zones.low.containsPoint(topRight)) return Catch::Low;
    return Catch::Zero;
}

float ballRotation(const eng::Vec2& previous, const eng::Vec2& now) {
    return -std::atan2(now.y - previous.y, now.x - previous.x) * 57.29578f + 270.f;
}

}  // namespace pass_flight
