/*
 * Checks the arithmetic of a pass through plain function calls, with no scene or layer: the launch
 * velocity for an angle and a screen height, the aim that rises with time, the zone where a ball
 * meets a player's box, and the rotation of the ball between two points. The tests share no state,
 * so they can run alone or in any order.
 */
#include "mainmode/pass_flight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PassFlight, LaunchVelocitiesForAScreen1280High) {
    const struct {
        float angle;
        float vx, vy;
    } cases[] = {{-20.f, 457.f, -298.f}, {45.f, 434.f, 615.f}, {65.f, 303.f, 789.f}};
    for (const auto& c : cases) {
        const eng::Vec2 v = pass_flight::launchVelocity(c.angle, 1280.f);
        // The expected values are rounded to whole units, hence the tolerance of half a unit.
        EXPECT_NEAR(v.x, c.vx, 0.5f) << c.angle;
        EXPECT_NEAR(v.y, c.vy, 0.5f) << c.angle;
    }
}

TEST(PassFlight, AimRisesAt110DegreesASecondUpTo65) {
    float angle = pass_flight::kStartAngle;
    int frames = 0;
    while (angle < pass_flight::kMaxAngle) {
        angle = pass_flight::aim(angle, 1.f / 60.f);
        ++frames;
    }
    // 85 degrees at 110 per second: 0.773 s, the 47th frame.
    EXPECT_EQ(frames, 47);
    // A full second would add 110 degrees, so 65 comes back only because aim() clamps its result.
    EXPECT_FLOAT_EQ(pass_flight::aim(angle, 1.f), 65.f);
    EXPECT_FLOAT_EQ(pass_flight::aimBoneRotation(40.f), -20.f);
}

TEST(PassFlight, CatchRowFollowsTheZoneOfTheBallsRightCorners) {
    // A player box 100 wide and 200 tall at the origin: zones span x 40..60; body y 140..300,
    // low 140..180, high 220..260, top 260..300.
    const eng::Rect player(0.f, 0.f, 100.f, 200.f);
    const struct {
        const char* what;
        eng::Rect ball;
        pass_flight::Catch expected;
    } cases[] = {
        {"left of the zone", {20.f, 200.f, 10.f, 10.f}, pass_flight::Catch::None},
        {"above the body", {40.f, 305.f, 10.f, 10.f}, pass_flight::Catch::None},
        {"below the body", {40.f, 120.f, 10.f, 10.f}, pass_flight::Catch::None},
        {"bottom corner in the top zone", {45.f, 270.f, 10.f, 10.f}, pass_flight::Catch::Top},
        {"bottom corner in the high zone", {45.f, 230.f, 10.f, 10.f}, pass_flight::Catch::High},
        {"top corner in the low zone", {45.f, 150.f, 10.f, 10.f}, pass_flight::Catch::Low},
        {"top corner only, on the body's lower edge", {45.f, 130.f, 10.f, 10.f}, pass_flight::Catch::Low},
        {"bottom corner only, in the top zone", {45.f, 295.f, 10.f, 10.f}, pass_flight::Catch::Top},
        {"between low and high", {45.f, 195.f, 10.f, 10.f}, pass_flight::Catch::Zero},
        {"right corner on the zone's right edge", {50.f, 195.f, 10.f, 10.f}, pass_flight::Catch::Zero},
    };
    // Edges count as inside: in the last case the ball's right side is at 50 + 10 = 60, exactly on
    // the zone's edge, and gives Zero, not None.
    for (const auto& c : cases) EXPECT_EQ(pass_flight::catchOf(c.ball, player), c.expected) << c.what;
}

TEST(PassFlight, BallPointsAlongItsPath) {
    // The results fit 270 minus the direction's angle: (1, 1) lies at 45 degrees and gives 225,
    // (1, -1) at -45 gives 315. Two equal points count as angle 0.
    EXPECT_FLOAT_EQ(pass_flight::ballRotation({0.f, 0.f}, {0.f, 0.f}), 270.f);
    EXPECT_NEAR(pass_flight::ballRotation({0.f, 0.f}, {1.f, 1.f}), 225.f, 1e-3f);
    EXPECT_NEAR(pass_flight::ballRotation({0.f, 0.f}, {1.f, -1.f}), 315.f, 1e-3f);
}

}  // namespace
