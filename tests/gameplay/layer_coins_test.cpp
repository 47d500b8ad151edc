/*
 * Drives the coin counter row through a test stage. Each test stores a starting balance in the
 * game data, assembles the row on an empty layer and then changes the balance through updateCoins
 * while the stage steps frames. The outcome is read from the labels and icon, from the row's
 * temporary children (the bubble and the flying coins), and from the balance as saved. The
 * starting balance has to be stored before the row is built, because the row takes its first
 * number from there.
 */
#include "gameplay/layer_coins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/render/texture2d.h"
#include "engine/scene/label.h"
#include "support/game_stage.h"
#include "kit/nodes/node_button.h"

namespace {

// Colour of both labels in a new row, and again after mode 0 or the out-of-range mode 7.
const eng::Color3B kDarkTeal{2, 50, 52};
const eng::Color3B kWhite{255, 255, 255};

class CoinsTest : public ::testing::Test {
  protected:
    // Gives each call an empty layer to itself, so the cases of a loop do not share a row. The row
    // joins its parent before assemble.
    LayerCoins* make(int stored) {
        game.data()->setInt("coins", stored);
        eng::Layer* layer = game.runEmptyLayer();
        LayerCoins* coins = LayerCoins::create();
        layer->addChild(coins, 20);
        coins->assemble();
        return coins;
    }
    // Null once no child carries the tag, which is how the tests tell that a bubble has been
    // removed.
    static eng::Node* bubble(LayerCoins* c) { return c->getChildByTag(LayerCoins::kBubbleTag); }
    // Null unless the bubble exists and has exactly one child. The cast is unchecked, so giving
    // the bubble a second child or a different kind of child means changing this helper.
    static eng::Label* bubbleText(LayerCoins* c) {
        eng::Node* b = bubble(c);
        return b && b->getChildrenCount() == 1 ? static_cast<eng::Label*>(b->getChildren()[0]) : nullptr;
    }
    // Flying coins are recognised by their depth alone: each child at z-order INT_MAX adds 1.
    // Anything else placed at that depth would be counted too.
    int flyingCoins(LayerCoins* c) {
        int n = 0;
        for (eng::Node* child : c->getChildren()) n += child->getLocalZOrder() == INT_MAX;
        return n;
    }
    // The saved file, read back by a fresh game-data instance.
    int savedCoins() {
        // Dropping the live instance means the number cannot come from memory. The tests do this
        // last in a case, since pointers to the old game data are stale afterwards.
        DataExternalUser::destroyInstance();
        return DataExternalUser::getInstance()->getInt("coins");
    }
    GameStage game;
};

TEST_F(CoinsTest, RowReadsIconXNumberRightAlignedInTheTopRightCorner) {
    LayerCoins* coins = make(7);
    vrk::VRKNodeButton* icon = coins->getButtonCoins();
    eng::Label* number = coins->getLabelCoins();
    eng::Label* times = coins->getLabelTimes();
    EXPECT_TRUE(showsImage(icon, "coin.png"));
    EXPECT_NEAR(icon->getBoundingBox().size.height, 1920.f * 0.048f, 0.01f);
    EXPECT_EQ(number->getString(), "7");
    EXPECT_EQ(times->getString(), "X");
    EXPECT_FLOAT_EQ(number->getFontSize(), 1920.f * 0.04f);
    EXPECT_FLOAT_EQ(times->getFontSize(), 1920.f * 0.02f);
    EXPECT_EQ(number->getColor(), kDarkTeal);
    EXPECT_EQ(times->getColor(), kDarkTeal);
    EXPECT_EQ(coins->getCoinsShown(), 7);

    // Number's right edge where the icon first stood; then "X", then the icon, each W x 0.01 apart.
    const float right = 1080.f - 1920.f * 0.048f + icon->getBoundingBox().size.width * 0.5f;
    // The icon's centre first stood 92.16 in from the right, at x = 987.84, so the number ends at
    // 987.84 plus half the icon's width.
    EXPECT_NEAR(number->getBoundingBox().getMaxX(), right, 0.01f);
    EXPECT_NEAR(times->getBoundingBox().getMaxX(), number->getBoundingBox().getMinX() - 10.8f, 0.01f);
    EXPECT_NEAR(icon->getBoundingBox().getMaxX(), times->getBoundingBox().getMinX() - 10.8f, 0.01f);
    EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    // 1827.84, which is 92.16 below the top: the same inset as the icon's first distance from the
    // right edge.
    EXPECT_NEAR(icon->getPositionY(), 1920.f * 0.952f, 0.01f);
}

TEST_F(CoinsTest, AnAwardSavesAtOncePopsABubbleAndPlaysTheCoinSound) {
    LayerCoins* coins = make(9);
    coins->updateCoins(1, false);
    // No frame has been stepped yet, so the label, the stored balance and the sound must all
    // change within updateCoins itself.
    EXPECT_EQ(coins->getLabelCoins()->getString(), "10");
    EXPECT_EQ(game.data()->getInt("coins"), 10);
    EXPECT_EQ(game.stage.audio().effectsPlayed(), std::vector<std::string>{"sounds/coin_plus.mp3"});

    ASSERT_NE(bubbleText(coins), nullptr);
    EXPECT_EQ(bubbleText(coins)->getString(), "+1");
    EXPECT_TRUE(showsImage(static_cast<eng::Sprite*>(bubble(coins)), "bubble.png"));
    // To the left of the icon, popping out from scale 0.
    EXPECT_LT(bubble(coins)->getPositionX(), coins->getButtonCoins()->getBoundingBox().getMinX());
    EXPECT_FLOAT_EQ(bubble(coins)->getScaleX(), 0.f);
    game.stage.advance(0.5f);
    EXPECT_GT(bubble(coins)->getScaleX(), 0.f);
    // 1.3 s after the award the bubble must have left the layer, not merely shrunk, because the
    // lookup by tag finds nothing.
    game.stage.advance(0.8f);
    EXPECT_EQ(bubble(coins), nullptr);
    EXPECT_EQ(flyingCoins(coins), 0);

    EXPECT_EQ(savedCoins(), 10);
}

TEST_F(CoinsTest, APurchaseIsSilentAndShowsMinus) {
    LayerCoins* coins = make(450);
    coins->updateCoins(-300, false);
    EXPECT_TRUE(game.stage.audio().effectsPlayed().empty());
    EXPECT_EQ(bubbleText(coins)->getString(), "-300");
    EXPECT_EQ(coins->getLabelCoins()->getString(), "150");
    EXPECT_EQ(savedCoins(), 150);
}

// A balance at either end of the range stays there: whatever the save holds, no change overflows.
TEST_F(CoinsTest, TheBalanceSaturatesAtTheEndsOfItsRange) {
    struct Case {
        int stored, delta, expected;
        const char* bubble;
    };
    // The second case would reach INT_MAX + 3 and stops at INT_MAX. Its bubble still reads "+5",
    // the change asked for, although the balance rose by 2. In the last case 0 + INT_MIN fits
    // exactly, but its magnitude has no positive int, so the text cannot be made by negating the
    // change.
    const Case cases[] = {
        {INT_MAX, 1, INT_MAX, "+1"},
        {INT_MAX - 2, 5, INT_MAX, "+5"},
        {INT_MIN, -300, INT_MIN, "-300"},
        {0, INT_MIN, INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        LayerCoins* coins = make(c.stored);
        coins->updateCoins(c.delta, false);
        EXPECT_EQ(coins->getCoinsShown(), c.expected) << c.stored << " + " << c.delta;
        ASSERT_NE(bubbleText(coins), nullptr);
        EXPECT_EQ(bubbleText(coins)->getString(), c.bubble);
        EXPECT_EQ(savedCoins(), c.expected) << c.stored << " + " << c.delta;
    }
}

TEST_F(CoinsTest, ASecondChangeReplacesTheFirstBubble) {
    LayerCoins* coins = make(0);
    coins->updateCoins(1, false);
    game.stage.step();
    // A change of zero still pops a bubble, with a plus sign.
    coins->updateCoins(0, false);
    int bubbles = 0;
    for (eng::Node* child : coins->getChildren()) bubbles += child->getTag() == LayerCoins::kBubbleTag;
    game.stage.step();  // the first one is gone for good, not just hidden
    // Children are counted because a lookup by tag returns a single match and would not reveal a
    // leftover bubble.
    bubbles = 0;
    for (eng::Node* child : coins->getChildren()) bubbles += child->getTag() == LayerCoins::kBubbleTag;
    EXPECT_EQ(bubbles, 1);
    EXPECT_EQ(bubbleText(coins)->getString(), "+0");
}

TEST_F(CoinsTest, GrowingToThreeDigitsMovesTheXAndIconLeft) {
    LayerCoins* coins = make(99);
    const float right = coins->getLabelCoins()->getBoundingBox().getMaxX();
    const float iconX = coins->getButtonCoins()->getPositionX();
    const float timesX = coins->getLabelTimes()->getPositionX();
    // 99 becomes 100. The number's right edge is fixed, so the extra digit pushes everything else
    // to the left.
    coins->updateCoins(1, false);
    EXPECT_NEAR(coins->getLabelCoins()->getBoundingBox().getMaxX(), right, 0.01f);
    EXPECT_LT(coins->getLabelTimes()->getPositionX(), timesX);
    EXPECT_LT(coins->getButtonCoins()->getPositionX(), iconX);
    EXPECT_NEAR(coins->getButtonCoins()->getBoundingBox().getMaxX(),
                coins->getLabelTimes()->getBoundingBox().getMinX() - 10.8f, 0.01f);
}

TEST_F(CoinsTest, ColourModes) {
    LayerCoins* coins = make(3);
    const struct {
        int mode;
        eng::Color3B expected;
    } steps[] = {{1, kWhite}, {2, kWhite}, {-1, kWhite}, {0, kDarkTeal}, {7, kDarkTeal}};
    for (const auto& s : steps) {
        coins->updateColor(s.mode);
        EXPECT_EQ(coins->getLabelCoins()->getColor(), s.expected) << s.mode;
        EXPECT_EQ(coins->getLabelTimes()->getColor(), s.expected) << s.mode;
    }
}

TEST_F(CoinsTest, FlyingCoinsAreAtMostFiveATenthApartAndLandOnTheIcon) {
    LayerCoins* coins = make(0);
    coins->setWorldPoint(eng::Vec2(500.f, 900.f));
    coins->updateCoins(7, true);
    // One coin leaves every 0.1 s, the first with the next frame; each flies for 0.75 s.
    game.stage.advance(0.15f);
    // Coins leave at about 0, 0.1, 0.2, 0.3 and 0.4 s, so two are out at 0.15 s and all five at
    // 0.45 s. At 0.75 s the first is just about to land; at 1.35 s the last, due at about 1.15 s,
    // has gone.
    EXPECT_EQ(flyingCoins(coins), 2);
    game.stage.advance(0.3f);
    EXPECT_EQ(flyingCoins(coins), 5);
    game.stage.advance(0.3f);
    EXPECT_EQ(flyingCoins(coins), 5);
    game.stage.advance(0.6f);
    EXPECT_EQ(flyingCoins(coins), 0);  // each is removed when it arrives
    // The full award of 7 is stored although only five coins flew.
    EXPECT_EQ(game.data()->getInt("coins"), 7);

    // Without flyCoins nothing flies.
    coins->updateCoins(3, false);
    game.stage.step();
    EXPECT_EQ(flyingCoins(coins), 0);
}

TEST_F(CoinsTest, TappingTheIconClicksAndLogs) {
    LayerCoins* coins = make(0);
    // The reported position goes straight to tap, so it must be a point on the icon in the stage's
    // coordinates.
    const eng::Vec2 at = coins->getCoinsPosition();
    game.stage.tap(at);
    EXPECT_EQ(game.stage.audio().effectsPlayed(), std::vector<std::string>{"sounds/button_click.mp3"});
    EXPECT_TRUE(game.stage.logContains("button press coin"));
    EXPECT_EQ(game.data()->getInt("coins"), 0);
}

}  // namespace
