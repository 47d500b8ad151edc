// Draws the field-goal screens through the real renderer, as a player sees them, and keeps the
// pictures in <build>/screenshots/. The pictures in docs/screens/ come from the game itself
// (gridiron --headless --size 1080x1920 --screenshot, tools/readme_shots/make_readme_shots.sh).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "fieldgoal/object_goal.h"
#include "support/field_goal_stage.h"
#include "support/pictures.h"

namespace {

// Art is rasterised and filtered: a colour reads as itself within 24 per channel.
constexpr int kArtTolerance = 24;

class FieldGoalScreens : public FieldGoalFixture {
  protected:
    void shoot(const std::string& name) {
        const std::string path = stage().screenshot(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
};

TEST_F(FieldGoalScreens, LaunchGameWaitingKickingAndScoring) {
    stage().run(SceneBonusNoTimer::createScene());
    stage().advance(1.f);
    SceneBonusNoTimer* s = runningContent<SceneBonusNoTimer>(stage());
    ASSERT_NE(s, nullptr);
    shoot("fieldgoal_waiting.png");
    // The goal's purple upright shows between the ground and the goal.
    const eng::Rect upright = s->getGoal()->getChildByTag(ObjectGoal::kUprightTag)->getBoundingBox();
    const float x = s->getGoal()->convertToWorldSpace(eng::Vec2(upright.getMidX(), 0.f)).x;
    const float y = (0.257f * 1920.f + s->getGoal()->getBoundingBox().getMinY()) * 0.5f;
    EXPECT_TRUE(support::nearRgb(stage().pixelAt(x, y), eng::Color3B(69, 34, 79), kArtTolerance))
        << x << ", " << y;

    holdAndRelease(stage(), kick.hold);
    stage().frames(kick.flightFrames / 2);
    shoot("fieldgoal_flight.png");
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames);
    stage().frames(8);
    shoot("fieldgoal_goal.png");
}

TEST_F(FieldGoalScreens, TimedEndPanels) {
    const struct {
        bool score;
        const char* file;
    } cases[] = {{true, "fieldgoal_end_coins.png"}, {false, "fieldgoal_end_whoops.png"}};
    for (const auto& c : cases) {
        stage().run(SceneBonus::createScene());
        stage().step();
        SceneBonus* s = runningContent<SceneBonus>(stage());
        ASSERT_NE(s, nullptr);
        if (c.score) {
            holdAndRelease(stage(), kick.hold);
            stepUntil(
                stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames + 5);
            ASSERT_EQ(s->getGoals(), 1);
        } else {
            holdAndRelease(stage(), 0);
        }
        stage().advance(31.5f);
        shoot(c.file);
        // The dimming panel over the sky in the top corner.
        EXPECT_TRUE(support::nearRgb(stage().pixelAt(20.f, 1900.f), eng::Color3B(41, 79, 81), 40)) << c.file;
    }
}

}  // namespace
