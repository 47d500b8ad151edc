// Golden numbers of the kicked ball's flight. They are stored, not derived: a change of timing,
// gravity, launch speed or layout changes them and must be made on purpose.
#include "fieldgoal/ball_flight.h"

#include <gtest/gtest.h>

#include "gameplay/object_football.h"
#include "support/field_goal_stage.h"

namespace {

constexpr float kH = 1920.f;
constexpr float kW = 1080.f;
constexpr float kDt = 1.f / 60.f;

TEST(BallFlight, ChargeRisesFromTheLowestAngleAndStopsAtTheSteepest) {
    EXPECT_FLOAT_EQ(ball_flight::chargeAngle(ball_flight::kMinAngle, 0.5f), 42.5f);
    EXPECT_FLOAT_EQ(ball_flight::chargeAngle(79.f, 1.f), ball_flight::kMaxAngle);
}

TEST(BallFlight, LaunchVelocityAtPinnedAngles) {
    struct Case {
        float angle, vx, vy;
    };
    const Case cases[] = {
        {10.f, 850.874f, 220.047f}, {45.f, 610.940f, 1181.151f}, {80.f, 150.032f, 2042.098f}};
    for (const Case& c : cases) {
        const eng::Vec2 v = ball_flight::launchVelocity(c.angle, kH);
        EXPECT_NEAR(v.x, c.vx, 0.01f) << c.angle;
        EXPECT_NEAR(v.y, c.vy, 0.01f) << c.angle;
    }
}

// Frames from a kick at 45 degrees from the ground until the ball is out of play, and where it is.
TEST(BallFlight, A45DegreeKickLandsAtAPinnedPointAfterPinnedFrames) {
    ball_flight::State s{{100.f, 0.f}, ball_flight::launchVelocity(45.f, kH)};
    int frames = 0;
    do {
        s = ball_flight::step(s, kDt, kH);
        ++frames;
    } while (!ball_flight::outOfPlay({s.position.x, s.position.y - 1.f, 1.f, 1.f}, kW) && frames < 10000);
    EXPECT_EQ(frames, 97);  // out past the right edge, still in the air
    EXPECT_NEAR(s.position.x, 1087.686f, 0.01f);
    EXPECT_NEAR(s.position.y, 419.608f, 0.01f);
}

TEST(BallFlight, AVerticalSpeedOfZeroNeverStopsTheBall) {
    const ball_flight::State s = ball_flight::step({{0.f, 500.f}, {10.f, 0.6f * kH * kDt}}, kDt, kH);
    EXPECT_LT(s.velocity.y, 0.f);
}

TEST(BallFlight, OutOfPlayBelowTheScreenOrPastItsRightEdge) {
    EXPECT_FALSE(ball_flight::outOfPlay({10.f, -5.f, 10.f, 10.f}, kW));  // still partly on screen
    EXPECT_TRUE(ball_flight::outOfPlay({10.f, -11.f, 10.f, 10.f}, kW));
    EXPECT_TRUE(ball_flight::outOfPlay({kW + 1.f, 500.f, 10.f, 10.f}, kW));
    EXPECT_FALSE(ball_flight::outOfPlay({-20.f, 500.f, 10.f, 10.f}, kW));  // behind the kicker is in play
}

// The whole kick in the untimed game at 1080x1920 with seed 1: which hold scores from the goal's
// starting height, how many frames the ball flies to the goal, and where a kick of that hold that
// is left to fly on lands.
TEST(BallFlight, TheScoringKickOfTheUntimedGameIsPinned) {
    const ScoringKick& kick = scoringKick();
    EXPECT_EQ(kick.hold, 30);  // half a second
    EXPECT_EQ(kick.flightFrames, 66);

    GameStage game;
    Stage& stage = game.stage;
    stage.run(SceneBonusNoTimer::createScene());
    stage.step();
    SceneBonusNoTimer* scene = runningContent<SceneBonusNoTimer>(stage);
    ASSERT_NE(scene, nullptr);
    holdAndRelease(stage, kick.hold);
    // Follow the kicked ball until the scene drops it off screen; its last place is the landing.
    eng::Vec2 last;
    int frames =
        stepUntil(stage, [&] { return scene->getBalls().empty() || scene->getBalls().front().vx != 0.f; });
    ASSERT_FALSE(scene->getBalls().empty());
    ObjectFootball* ball = scene->getBalls().front().ball;
    frames += stepUntil(stage, [&] {
        if (scene->getBalls().empty() || scene->getBalls().front().ball != ball) return true;
        last = ball->getPosition();
        return false;
    });
    EXPECT_EQ(scene->getGoals(), 1);
    // From the release: the kicker's wind-up, then the flight through the goal and off the right edge.
    EXPECT_EQ(frames, 88);
    EXPECT_NEAR(last.x, 1106.721f, 0.01f);
    EXPECT_NEAR(last.y, 746.638f, 0.01f);
}

}  // namespace
