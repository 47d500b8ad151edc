/*
 * Checks the size and place of the goal image and its pole once the goal is assembled inside a
 * layer, and which part of the goal's box counts as the scoring window.
 */
#include "fieldgoal/object_goal.h"

#include <gtest/gtest.h>

#include "engine/render/texture2d.h"
#include "support/game_stage.h"

namespace {

TEST(ObjectGoal, ImageSizedFromParentWithAFiveTimesTallPoleBehindIt) {
    GameStage game;
    eng::Layer* layer = game.runEmptyLayer();
    ObjectGoal* goal = ObjectGoal::create();
    layer->addChild(goal);
    goal->assemble();

    EXPECT_TRUE(showsImage(goal, "bonus/gate_0.png"));
    // 0.187 of 1920 is about 359, and half a unit of rounding is allowed.
    EXPECT_NEAR(goal->getBoundingBox().size.height, 1920.f * 0.187f, 0.5f);

    ASSERT_EQ(goal->getChildrenCount(), 1u);
    auto* upright = static_cast<eng::Sprite*>(goal->getChildByTag(ObjectGoal::kUprightTag));
    ASSERT_NE(upright, nullptr);
    const eng::Size size = goal->getContentSize();
    EXPECT_TRUE(showsImage(upright, "bonus/gate_pole.png"));  // drawn, shaded art
    EXPECT_LT(upright->getLocalZOrder(), 0);                  // behind the goal image's collar
    const eng::Rect box = upright->getBoundingBox();
    // With its top at 0.05 of the image height, a pole five heights tall reaches down to 4.95
    // heights below the image's lower edge.
    EXPECT_FLOAT_EQ(box.size.height, size.height * 5.f);
    EXPECT_FLOAT_EQ(box.size.width, size.width * 0.35f);
    // Hangs from just below the top of the crossbar's right-hand end.
    EXPECT_FLOAT_EQ(box.getMaxX(), size.width);
    EXPECT_FLOAT_EQ(box.getMaxY(), size.height * 0.05f);
}

TEST(ObjectGoal, ScoringWindowIsTheBandBetweenThePosts) {
    const eng::Rect window = ObjectGoal::scoringWindow(eng::Rect(100.f, 200.f, 40.f, 100.f));
    // The box starts at 100 and is 40 wide, so 128 lies 0.7 of the width in and the window is a
    // quarter of the width. Vertically it starts 0.2 of the height up (200 + 20) and covers 0.73
    // of it.
    EXPECT_FLOAT_EQ(window.origin.x, 128.f);
    EXPECT_FLOAT_EQ(window.origin.y, 220.f);
    EXPECT_FLOAT_EQ(window.size.width, 10.f);
    EXPECT_FLOAT_EQ(window.size.height, 73.f);
}

}  // namespace
