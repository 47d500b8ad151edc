/*
 * Sends lines through the logging helpers and checks them in two places: the console text captured
 * by the stage, and the labels on a layer inside the running scene. Settings live in a shared log
 * object, while labels belong to the layer of the current scene. Screen tests follow a line
 * through its life: placed by the position setting, pushed aside by newer lines, then faded and
 * removed after the time-out.
 */
#include "kit/util/log.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "kit/util/log_layer.h"
#include "support/stage.h"

namespace {

// The shared log object outlives a single test, so SetUp puts back each setting the tests rely on
// before a fresh scene runs.
class KitLog : public ::testing::Test {
  protected:
    void SetUp() override {
        auto log = vrk::VRKLog::getInstance();
        log->setLogPosition(0);
        log->setLogEnabled(true);
        log->setLogTimeOut(2.5f);
        log->setLogSizePercentage(0.025f);
        log->setLogColor(eng::Color3B(240, 240, 240));
        stage.run(eng::Scene::create());
    }

    // Looked up again on each call, since the scene may have changed. Gives null until a line has
    // been asked for on screen in this scene.
    vrk::VRKLogLayer* layer() const {
        return dynamic_cast<vrk::VRKLogLayer*>(stage.scene()->getChildByName("vrk_log_layer"));
    }
    // Valid only once layer() is not null, so tests log to the screen first or assert the layer.
    // Index 0 is the oldest line.
    const std::vector<eng::Label*>& lines() const { return layer()->getLogLabels(); }

    Stage stage{{1080, 1920}};
    // The margin from the screen edge is 5% of the width: 0.05 * 1080 = 54.
    const float m = 0.05f * 1080;
};

TEST_F(KitLog, ConsoleAlwaysScreenOnlyWhenAskedAndEnabled) {
    vrk::vrklog("console only", false);
    EXPECT_TRUE(stage.logContains("console only"));
    EXPECT_EQ(layer(), nullptr);  // nothing asked for the screen yet

    vrk::VRKLog::getInstance()->setLogEnabled(false);
    vrk::vrklog("disabled", true);
    EXPECT_TRUE(stage.logContains("disabled"));
    // Asking for the screen creates the layer even while the log is disabled; only the label is
    // held back.
    ASSERT_NE(layer(), nullptr);
    EXPECT_TRUE(lines().empty());

    vrk::VRKLog::getInstance()->setLogEnabled(true);
    vrk::vrklog("shown", true);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->getString(), "shown");
    // The largest int, so the layer draws above its siblings in the scene.
    EXPECT_EQ(layer()->getLocalZOrder(), 2147483647);
    // This lower bound is INT_MAX - 32767, which keeps label tags at the very top of the int
    // range, away from small tags.
    EXPECT_GE(lines()[0]->getTag(), 2147450880);
    EXPECT_FLOAT_EQ(lines()[0]->getFontSize(), 0.025f * 1080);
    EXPECT_EQ(lines()[0]->getColor(), eng::Color3B(240, 240, 240));
    EXPECT_EQ(lines()[0]->getFontName(), "courier");

    vrk::vrklog(eng::Color3B(1, 2, 3), false);
    EXPECT_TRUE(stage.logContains("1 : 2 : 3 : 255"));
    // The colour went to the console only, so the screen still holds the one line from before.
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(KitLog, EveryOverloadFormatsItsValue) {
    struct Case {
        std::function<void()> log;
        const char* line;
    };
    // Floating-point values print with two decimals. The Rect case prints two corners and not
    // origin and size: 10 + 30 = 40 and 20 + 40 = 60.
    const Case cases[] = {
        {[] { vrk::vrklog(std::string("text"), false); }, "text"},
        {[] { vrk::vrklog(-42, false); }, "-42"},
        {[] { vrk::vrklog(3.14159, false); }, "3.14"},
        // 2^600 in full: a long number is never cut short.
        {[] { vrk::vrklog(std::ldexp(1.0, 600), false); },
         "414951556888099295851240786369116115101244623224243689999565732969065281141290814639970704894710379"
         "42881"
         "97886611300789182395151075411775307886874834113963687061181803401509523685376.00"},
        {[] { vrk::vrklog(eng::Vec2(1.5f, -2.f), false); }, "1.50 : -2.00"},
        {[] { vrk::vrklog(eng::Size(30.f, 40.f), false); }, "30.00 : 40.00"},
        {[] { vrk::vrklog(eng::Rect(10.f, 20.f, 30.f, 40.f), false); }, "10.00 : 20.00 -- 40.00 : 60.00"},
        {[] { vrk::vrklog(eng::Color4B(1, 2, 3, 4), false); }, "1 : 2 : 3 : 4"},
        {[] { vrk::vrklog(eng::Color3B(5, 6, 7), false); }, "5 : 6 : 7 : 255"},
        {[] {
             vrk::vrklog(vrk::Color4F{0.5f, 1.f, 0.f, 0.25f}, false);
         },
         "0.50 : 1.00 : 0.00 : 0.25"},
    };
    for (const auto& c : cases) {
        // Clearing first lets the size check below prove that one call writes exactly one line.
        stage.clearLog();
        c.log();
        ASSERT_EQ(stage.log().size(), 1u) << c.line;
        EXPECT_EQ(stage.log()[0], c.line);
    }
}

TEST_F(KitLog, ColourOverloadsTintTheLineOnScreen) {
    vrk::vrklog(eng::Color4B(10, 20, 30, 128), true);
    vrk::vrklog(vrk::Color4F{1.f, 0.f, 0.f, 0.5f}, true);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0]->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(lines()[0]->getOpacity(), 128);
    EXPECT_EQ(lines()[1]->getColor(), eng::Color3B(255, 0, 0));
    // 0.5 * 255 is 127.5, so the conversion has to round up to 128; cutting off the fraction would
    // give 127.
    EXPECT_EQ(lines()[1]->getOpacity(), 128);
}

TEST_F(KitLog, SixPositionsPlaceTheNewLineAndPushOlderOnesAway) {
    const float W = 1080, H = 1920;
    struct Case {
        int position;
        eng::Vec2 anchor;
        eng::Vec2 at;
        float push;  // +1 up, -1 down, 0 not at all
    };
    // Positions 0 to 2 run left to right along the bottom and 3 to 5 along the top. The anchor
    // matches the edge, so text grows inward from the margin. A number outside that range, such as
    // 9, centres the anchor at the origin and pushes nothing.
    const Case cases[] = {
        {0, {0, 0}, {m, m}, 1},       {1, {0.5f, 0}, {W / 2, m}, 1},      {2, {1, 0}, {W - m, m}, 1},
        {3, {0, 1}, {m, H - m}, -1},  {4, {0.5f, 1}, {W / 2, H - m}, -1}, {5, {1, 1}, {W - m, H - m}, -1},
        {9, {0.5f, 0.5f}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        // A new scene starts without a layer, so each case counts its lines from zero.
        stage.run(eng::Scene::create());
        vrk::VRKLog::getInstance()->setLogPosition(c.position);
        vrk::vrklog("first", true);
        vrk::vrklog("second", true);
        vrk::vrklog("third", true);
        stage.advance(0.5f);  // the pushes take 0.25 s
        ASSERT_EQ(lines().size(), 3u);
        const float h0 = lines()[0]->getBoundingBox().size.height;
        const float h1 = lines()[1]->getBoundingBox().size.height;
        // With a height of zero the push checks below would pass without any movement.
        ASSERT_GT(h0, 0.f);
        EXPECT_EQ(lines()[2]->getAnchorPoint(), c.anchor) << c.position;
        EXPECT_EQ(lines()[2]->getPosition(), c.at) << c.position;
        // Each older line moved by its own height once per newer line.
        EXPECT_NEAR(lines()[1]->getPositionY(), c.at.y + c.push * h1, 0.01f) << c.position;
        // The first line was pushed twice. At position 0, a height of 30 would put it at 54 + 2 *
        // 30 = 114.
        EXPECT_NEAR(lines()[0]->getPositionY(), c.at.y + c.push * 2 * h0, 0.01f) << c.position;
        EXPECT_FLOAT_EQ(lines()[0]->getPositionX(), c.at.x);
    }
}

TEST_F(KitLog, OlderLinesEaseAsideUnderTheirOwnTag) {
    // Two lines of text: it moves by its own height, not by the new line's.
    vrk::vrklog("older\nand taller", true);
    vrk::vrklog("newer", true);
    ASSERT_EQ(lines().size(), 2u);
    // Makes sure the two heights really differ; otherwise the final position could not show whose
    // height was used.
    ASSERT_GT(lines()[0]->getBoundingBox().size.height, 1.5f * lines()[1]->getBoundingBox().size.height);
    EXPECT_NE(lines()[0]->getActionByTag(vrk::VRKLogLayer::kMoveTag), nullptr);
    EXPECT_EQ(lines()[1]->getActionByTag(vrk::VRKLogLayer::kMoveTag), nullptr);

    // A fifth of the way through the push a sine in-out has covered under a tenth of it (a linear
    // move would be at a fifth); the whole height once it is over.
    const float height = lines()[0]->getBoundingBox().size.height;
    // At 0.05 s of 0.25 s the eased share is (1 - cos(0.2 * pi)) / 2, about 0.095. The limit of
    // 0.12 leaves some slack and still rules out a linear 0.2.
    stage.advance(0.05f);
    const float early = (lines()[0]->getPositionY() - m) / height;
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.12f);
    stage.advance(0.3f);
    EXPECT_NEAR(lines()[0]->getPositionY(), m + height, 0.01f);
    EXPECT_EQ(lines()[0]->getActionByTag(vrk::VRKLogLayer::kMoveTag), nullptr);
}

TEST_F(KitLog, LinesFadeAfterTheTimeOutAndAreRemoved) {
    vrk::VRKLog::getInstance()->setLogTimeOut(1.f);
    vrk::vrklog("fading", true);
    // This pointer is good only while the label is on the layer, so it is not used after the last
    // advance.
    auto* line = lines()[0];
    // Time is sampled at 0.9, 1.1 and 1.3 s against a time-out of 1 s: still opaque, partly faded,
    // gone.
    stage.advance(0.9f);
    EXPECT_EQ(line->getOpacity(), 255);
    stage.advance(0.2f);
    EXPECT_LT(line->getOpacity(), 255);
    EXPECT_GT(line->getOpacity(), 0);
    EXPECT_EQ(lines().size(), 1u);
    stage.advance(0.2f);
    EXPECT_TRUE(lines().empty());
    // A finished line must leave the layer's children as well as the list of labels.
    EXPECT_TRUE(layer()->getChildren().empty());
}

TEST_F(KitLog, ANewSceneGetsItsOwnLayer) {
    vrk::vrklog("one", true);
    stage.run(eng::Scene::create());
    EXPECT_EQ(layer(), nullptr);
    vrk::vrklog("two", true);
    ASSERT_NE(layer(), nullptr);
    // A count of one shows that the line from the earlier scene was not carried over.
    EXPECT_EQ(lines().size(), 1u);
}

}  // namespace
