/*
 * Checks a board with four read-outs: minutes, seconds, goals and coins. A fixture gives each test
 * a fresh board, attached to a layer and then assembled, and the tests feed it numbers and read
 * back label text, colours and the beeps recorded by the stage's audio. The seconds read-out
 * carries state between calls: the last second shown decides whether a beep is due, and the red of
 * the last seconds stays. The order of the calls within a test therefore matters.
 */
#include "fieldgoal/object_board.h"

#include <gtest/gtest.h>

#include "engine/render/texture2d.h"
#include "engine/scene/label.h"
#include "support/game_stage.h"

namespace {

const eng::Color3B kDigits{255, 190, 111};
const eng::Color3B kRed{255, 90, 70};

// Adds the comparison as 0 or 1. The total runs from the start of the stage, so expected values
// are cumulative.
int beeps(Stage& stage) {
    int n = 0;
    for (const auto& p : stage.audio().effectsPlayed()) n += p == "sounds/beep.mp3";
    return n;
}

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        layer = game.runEmptyLayer();
        board = ObjectBoard::create();
        // Must come before assemble(), which takes the board's size from its parent.
        layer->addChild(board);
        board->assemble();
    }
    GameStage game;
    eng::Layer* layer = nullptr;
    ObjectBoard* board = nullptr;
};

TEST_F(BoardTest, AssembleSizesFromParentAndLaysOutTheFourReadOuts) {
    EXPECT_TRUE(showsImage(board, "bonus/board_best.png"));
    EXPECT_NEAR(board->getBoundingBox().size.height, 1920.f * 0.328f, 0.5f);
    // The largest 32-bit int stands for "nothing shown yet": no second of a countdown equals it,
    // so the first one shown counts as new.
    EXPECT_EQ(board->getLastShownSecond(), 2147483647);

    const eng::Size size = board->getContentSize();
    // Positions and font sizes are fractions of the board's size; the two columns at 0.305 and
    // 0.695 lie equally far from the middle.
    struct Case {
        eng::Label* label;
        const char* text;
        float x, y, fontSize;
    } cases[] = {
        {board->getLabelMinutes(), "00", 0.305f, 0.83f, 0.25f},
        {board->getLabelSeconds(), "30", 0.695f, 0.83f, 0.25f},
        {board->getLabelGoals(), "000", 0.305f, 0.515f, 0.125f},
        {board->getLabelCoins(), "000", 0.695f, 0.515f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->getParent(), board);
        EXPECT_EQ(c.label->getString(), c.text);
        EXPECT_FLOAT_EQ(c.label->getPositionX(), size.width * c.x);
        EXPECT_FLOAT_EQ(c.label->getPositionY(), size.height * c.y);
        EXPECT_FLOAT_EQ(c.label->getFontSize(), size.height * c.fontSize);
        EXPECT_EQ(c.label->getColor(), kDigits);
        EXPECT_EQ(c.label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
    // The getters are lazy: a second call adds nothing.
    EXPECT_EQ(board->getLabelGoals(), cases[2].label);
    EXPECT_EQ(board->getChildrenCount(), 4u);
}

TEST_F(BoardTest, CountsShowAtLeastThreeDigits) {
    // Fractions are cut off, not rounded (9.99 gives 009), and three digits are a minimum, so 1000
    // is shown in full.
    const struct {
        float n;
        const char* text;
    } cases[] = {{0, "000"},   {7, "007"},   {9.99f, "009"}, {42, "042"},
                 {100, "100"}, {150, "150"}, {1000, "1000"}};
    for (const auto& c : cases) {
        board->updateGoals(c.n);
        board->updateCoins(c.n);
        EXPECT_EQ(board->getLabelGoals()->getString(), c.text) << c.n;
        EXPECT_EQ(board->getLabelCoins()->getString(), c.text) << c.n;
    }
}

TEST_F(BoardTest, SecondsTruncateAndTurnRedWithOneBeepFromFive) {
    // The rows run in order on one board. 5.5 shows 5 and beeps; 5.1 is still 5 and stays silent;
    // -0.3 truncates to 0, a new second, and makes the second beep. The seconds 4 to 1 are never
    // shown, so they add none.
    const struct {
        float t;
        const char* text;
        int beepsSoFar;
        bool red;
    } steps[] = {{30.f, "30", 0, false},
                 {9.99f, "09", 0, false},
                 {5.5f, "05", 1, true},
                 {5.1f, "05", 1, true},
                 {-0.3f, "00", 2, true}};
    for (const auto& s : steps) {
        board->updateSeconds(s.t);
        EXPECT_EQ(board->getLabelSeconds()->getString(), s.text) << s.t;
        EXPECT_EQ(beeps(game.stage), s.beepsSoFar) << s.t;
        EXPECT_EQ(board->getLabelSeconds()->getColor() == kRed, s.red) << s.t;
        EXPECT_EQ(board->getLabelMinutes()->getColor() == kRed, s.red) << s.t;
    }
    // 0 was already shown by -0.3 (truncation towards zero): no second beep for it.
    board->updateSeconds(0.f);
    EXPECT_EQ(beeps(game.stage), 2);
    // Red is never set back.
    board->updateSeconds(20.f);
    EXPECT_EQ(board->getLabelSeconds()->getColor(), kRed);
}

TEST_F(BoardTest, ACountdownFrameByFrameBeepsExactlySixTimes) {
    // Each second is shown for about 60 frames but beeps just once, at 5, 4, 3, 2, 1 and 0. The
    // loop runs slightly past zero, where values down to -0.05 still truncate to 0.
    for (float t = 30.f; t > -0.05f; t -= 1.f / 60.f) board->updateSeconds(t);
    EXPECT_EQ(beeps(game.stage), 6);
    EXPECT_EQ(board->getLabelSeconds()->getString(), "00");
}

TEST_F(BoardTest, BeepsFollowTheSoundSwitch) {
    game.data()->setBool("sounds", false);
    board->updateSeconds(3.f);
    EXPECT_EQ(beeps(game.stage), 0);
    // The switch silences the beep but not the bookkeeping: the second still counts as shown.
    EXPECT_EQ(board->getLastShownSecond(), 3);
}

}  // namespace
