/*
 * Checks the game-over layer: how a run's score is booked toward the bonus target, how the screen
 * animates in, and what its buttons do. The fixture writes the target, progress, coins and best
 * score into the game data, then creates and assembles the layer, which reads them. Tests move
 * time forward through the stage, compare node positions with fractions of the screen size, and
 * read button presses from a recording delegate and the log. With the default target of 10 and
 * progress of 4, a score of 6 or more earns the bonus and leads to a different screen from a lower
 * one.
 */
#include "screens/layer_game_over.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/node_button.h"
#include "screens/screens_stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;
using B = LayerGameOver::Button;

const float kW = 1080.f;
const float kH = 1920.f;

TEST(BonusBookkeeping, ReachingTheTargetEarnsTheBonusAndGrowsTheTargetUpToTheCap) {
    const struct {
        int score, target, progress, add, cap;
        bool earned;
        // The shown values are what the screen displays for this run, the stored ones are what the
        // next run starts from. They part when the bonus is earned: score 6 on progress 4 shows a
        // full 10 of 10 but stores 0 of 20.
        int shownProgress, storedTarget, storedProgress;
    } cases[] = {
        {5, 10, 4, 10, 50, false, 9, 10, 9},   // one point short: the sum is stored
        {6, 10, 4, 10, 50, true, 10, 20, 0},   // exactly at the target
        {30, 10, 4, 10, 50, true, 10, 20, 0},  // beyond it: nothing carried over
        {0, 10, 4, 10, 50, false, 4, 10, 4},   // a run without a catch
        {9, 45, 40, 10, 50, true, 45, 50, 0},  // the step stops at the cap
        {9, 50, 45, 10, 50, true, 50, 50, 0},  // already at the cap
    };
    for (const auto& c : cases) {
        const BonusProgress p = bookBonus(c.score, c.target, c.progress, c.add, c.cap);
        EXPECT_EQ(p.earned(), c.earned) << c.score << " " << c.progress;
        EXPECT_EQ(p.previousTarget, c.target);
        EXPECT_EQ(p.shownTarget, c.target);
        EXPECT_EQ(p.previousProgress, c.progress);
        EXPECT_EQ(p.shownProgress, c.shownProgress) << c.score;
        EXPECT_EQ(p.storedTarget, c.storedTarget) << c.score;
        EXPECT_EQ(p.storedProgress, c.storedProgress) << c.score;
    }
    EXPECT_FLOAT_EQ(bonusFraction(5, 10), 0.5f);
    // A target of zero gives an empty bar instead of a division by zero.
    EXPECT_FLOAT_EQ(bonusFraction(5, 0), 0.f);
}

class GameOverTest : public ::testing::Test {
  protected:
    // The data must be set before assemble, which books the score against it. Without a new best
    // the stored best is 17, above the scores used here. Each call starts on a fresh empty layer
    // and repoints over, so a test can build several screens in a loop.
    LayerGameOver* make(int score, bool newBest, int target = 10, int progress = 4, int coins = 0) {
        auto data = game.data();
        data->setInt("score_bonus", target);
        data->setInt("score_bonus_current", progress);
        data->setInt("coins", coins);
        data->setInt("score_best", newBest ? score : 17);
        eng::Layer* layer = game.runEmptyLayer();
        over = LayerGameOver::create();
        over->setLayerGameOverDelegate(&delegate);
        layer->addChild(over, 10);
        over->assemble(score, newBest);
        return over;
    }
    vrk::VRKNodeButton* button(B which) const { return over->getButton(which); }
    eng::Node* tagged(int tag) const { return over->getContent()->getChildByTag(tag); }
    // Where the progress icon stands for a progress toward the target of 10.
    float iconX(int progress) const {
        // A full bar ends at 0.815 of the line's width, not at its edge. The line is 816 wide, so
        // progress 4 stands about 266 from its left end and progress 7 about 466.
        const eng::Rect line = tagged(LayerGameOver::kProgressLineTag)->getBoundingBox();
        return line.getMinX() + line.size.width * 0.815f * float(progress) / 10.f;
    }
    // The video button waits beyond the right edge and all others below the bottom one, each at
    // least its own size away, so no part of it shows. The 0.01 allows for float rounding.
    bool hidden(B which) const {
        vrk::VRKNodeButton* b = button(which);
        if (which == B::Video) return b->getPositionX() >= kW + b->getBoundingBox().size.width - 0.01f;
        return b->getPositionY() <= -b->getBoundingBox().size.height + 0.01f;
    }
    // Compares with the resting place the layer itself reports, so it holds for any button once
    // its entry has ended.
    bool home(B which) const {
        return button(which)->getPosition().distance(over->getButtonPosition(which)) < 0.01f;
    }
    // Lists only direct children of the content, in child order. Text nested deeper, such as the
    // caption inside the bonus banner, is left out, which is why a score that earns the bonus
    // still gives the short lists expected below.
    std::vector<std::string> labels() const {
        std::vector<std::string> texts;
        for (eng::Node* child : over->getContent()->getChildren()) {
            if (auto* l = dynamic_cast<eng::Label*>(child)) texts.push_back(l->getString());
        }
        return texts;
    }

    GameStage game;
    RecordingGameOverDelegate delegate;
    LayerGameOver* over = nullptr;
};

TEST_F(GameOverTest, AssemblyBooksTheScoreAndSavesTheFile) {
    game.data()->setInt("score_best", 6);  // the main scene stores a new best just before
    make(6, true);
    // Progress 4 plus score 6 reaches the target of 10 exactly, so the target grows by the step of
    // 10 to 20 and progress restarts at 0. The same values are then read from the file, which
    // shows that assembly saves without a further call.
    EXPECT_EQ(game.data()->getInt("score_bonus"), 20);
    EXPECT_EQ(game.data()->getInt("score_bonus_current"), 0);
    SavedGameData saved;
    EXPECT_EQ(saved.getInt("score_bonus"), 20);
    EXPECT_EQ(saved.getInt("score_bonus_current"), 0);
    EXPECT_EQ(saved.getInt("score_best"), 6);
}

TEST_F(GameOverTest, ScoreWithTheBestBelowIt) {
    make(7, false);
    game.stage.advance(2.f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"GAME OVER", "7", "BEST 17"}));
    auto* best = dynamic_cast<eng::Label*>(tagged(LayerGameOver::kBestTag));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getString(), "BEST 17");
    EXPECT_EQ(best->getAnchorPoint(), eng::Vec2(0.5f, 0.75f));
    EXPECT_FLOAT_EQ(best->getFontSize(), kH * 0.055f);
    for (eng::Node* child : over->getContent()->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child); l && l->getString() == "7") {
            EXPECT_EQ(l->getColor(), eng::Color3B(255, 255, 255));
            EXPECT_NEAR(l->getPositionY(), kH * 0.725f, 0.01f);
            // The best score hangs from the lower edge of the score label, so its place follows
            // the label's real height.
            EXPECT_NEAR(best->getPositionY(), l->getBoundingBox().getMinY(), 0.01f);
        }
    }
}

TEST_F(GameOverTest, NewBestWearsTheCrownInGoldAndSitsLower) {
    make(7, true);
    game.stage.advance(2.f);
    // The crown takes the tag that the best-score label has otherwise, so no "BEST" text may
    // appear beside it.
    EXPECT_EQ(labels(), (std::vector<std::string>{"GAME OVER", "7"}));
    auto* crown = dynamic_cast<eng::Sprite*>(tagged(LayerGameOver::kBestTag));
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(showsImage(crown, "gameover/crown.png"));
    for (eng::Node* child : over->getContent()->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child); l && l->getString() == "7") {
            EXPECT_EQ(l->getColor(), eng::Color3B(255, 218, 62));
            // The score sits 0.075 of the screen height lower than usual, 144 units, and the crown
            // rests on its upper edge.
            EXPECT_NEAR(l->getPositionY(), kH * (0.725f - 0.075f), 0.01f);
            EXPECT_NEAR(crown->getBoundingBox().getMinY(), l->getBoundingBox().getMaxY(), 0.01f);
            EXPECT_NEAR(crown->getBoundingBox().size.height, l->getBoundingBox().size.height * 0.2f, 0.01f);
        }
    }
}

TEST_F(GameOverTest, ProgressIconMovesFromThePreviousToTheNewProgress) {
    make(3, false);
    eng::Node* icon = tagged(LayerGameOver::kProgressIconTag);
    const eng::Node* line = tagged(LayerGameOver::kProgressLineTag);
    EXPECT_NEAR(line->getBoundingBox().size.width, kH * 0.425f, 0.01f);
    EXPECT_NEAR(icon->getBoundingBox().size.height, line->getBoundingBox().size.height, 0.01f);
    EXPECT_NEAR(icon->getPositionX(), iconX(4), 0.01f);
    EXPECT_NEAR(icon->getPositionY(), line->getBoundingBox().getMidY(), 0.01f);
    const eng::Rect end = tagged(LayerGameOver::kProgressEndTag)->getBoundingBox();
    EXPECT_NEAR(end.getMidX(), line->getBoundingBox().getMaxX(), 0.01f);
    EXPECT_NEAR(end.getMinY(), line->getBoundingBox().getMinY(), 0.01f);
    // The first quarter second belongs to the content's slide, so the icon must still be at 4,
    // with a wider tolerance in case its move has just begun. The next 0.8 s covers the 0.75 s
    // move with a little to spare, and the icon ends at 4 + 3 = 7.
    game.stage.advance(0.25f);
    EXPECT_NEAR(icon->getPositionX(), iconX(4), 0.5f);
    game.stage.advance(0.8f);
    EXPECT_NEAR(icon->getPositionX(), iconX(7), 0.01f);
}

TEST_F(GameOverTest, ContentSlidesInThenTheButtonsRiseInTurn) {
    // Seconds each button waits after the content and bar are done, in the order of the Button
    // enum.
    const float delays[B::ButtonCount] = {0.f, 0.125f, 0.175f, 0.225f, 0.275f, 0.325f, 0.375f};
    for (int score : {3, 0}) {
        make(score, false);
        EXPECT_FLOAT_EQ(over->getContent()->getPositionY(), kH);
        for (int i = 0; i < B::ButtonCount; ++i) EXPECT_TRUE(hidden(B(i))) << i;
        // The content slides in for 0.25 s and the bar moves for 0.75 s, unless the score is 0.
        const float start = score > 0 ? 1.f : 0.25f;
        float t = 0.f;
        for (int i = 0; i < B::ButtonCount; ++i) {
            // Each button is checked two frames before its turn, so a small drift in frame timing
            // can't fail the test. For score 3 the last button is due at 1 + 0.375 s, for score 0
            // at 0.25 + 0.375 s.
            const float before = start + delays[i] - 2.f * Stage::kFrame;
            // Time only runs forward, so the stage advances just by what is left since the
            // previous check.
            if (before > t) {
                game.stage.advance(before - t);
                t = before;
            }
            EXPECT_TRUE(hidden(B(i))) << score << " " << i;
        }
        EXPECT_NEAR(over->getContent()->getPositionY(), 0.f, 0.01f);
        game.stage.advance(0.7f);
        for (int i = 0; i < B::ButtonCount; ++i) EXPECT_TRUE(home(B(i))) << score << " " << i;
        // Scores 3 and 0 bring the progress to 7 and 4, short of 10, so there is no banner and the
        // main button offers a restart.
        EXPECT_EQ(tagged(LayerGameOver::kBannerTag), nullptr);
        EXPECT_TRUE(showsImage(button(B::Main), "buttons/button_restart.png"));
    }
}

TEST_F(GameOverTest, ButtonRowLayout) {
    make(3, false);
    // The button size is 134.4, so neighbours in the row are 168 apart and the five centres lie at
    // 204, 372, 540, 708 and 876. The row's height is 576 - 168 - 100.8 = 307.2.
    const float s = kH * 0.07f;
    const eng::Vec2 main = over->getButtonPosition(B::Main);
    EXPECT_EQ(main, eng::Vec2(kW * 0.5f, kH * 0.3f));
    const float rowY = main.y - kH * 0.175f * 0.5f - 0.75f * s;
    // Home, social, share, leaderboard, shop: evenly spaced and centred on the share button.
    const B row[5] = {B::Home, B::Social, B::Share, B::Leaderboard, B::Shop};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(over->getButtonPosition(row[i]).x, kW * 0.5f + float(i - 2) * 1.25f * s, 0.01f) << i;
        EXPECT_NEAR(over->getButtonPosition(row[i]).y, rowY, 0.01f) << i;
    }
    EXPECT_NEAR(over->getButtonPosition(B::Video).x, over->getButtonPosition(B::Shop).x, 0.01f);
    EXPECT_NEAR(over->getButtonPosition(B::Video).y, main.y, 0.01f);
    EXPECT_NEAR(button(B::Video)->getBoundingBox().size.height, kH * 0.09f, 0.01f);
}

TEST_F(GameOverTest, EarnedBonusAnnouncesFieldGoalTimeAndOnlyThePulsingBonusButtonComes) {
    make(6, false);
    ASSERT_TRUE(over->getBonus().earned());
    EXPECT_TRUE(showsImage(button(B::Main), "buttons/button_play.png"));
    eng::Node* banner = tagged(LayerGameOver::kBannerTag);
    ASSERT_NE(banner, nullptr);
    game.stage.advance(1.5f);
    EXPECT_NEAR(banner->getPositionY(), kH * 0.355f, 0.01f);
    // With the bonus earned the main button rests at 336 instead of its usual 576, while the other
    // six stay off screen even after their normal entry times.
    EXPECT_NEAR(button(B::Main)->getPositionY(), kH * 0.175f, 0.01f);
    for (B b : {B::Home, B::Social, B::Share, B::Leaderboard, B::Shop, B::Video}) EXPECT_TRUE(hidden(b)) << b;
    auto* caption = dynamic_cast<eng::Label*>(banner->getChildren()[0]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "FIELD GOAL TIME");
    EXPECT_EQ(banner->getChildrenCount(), 5u);

    // Pulsing: the scale changes over a beat; the icon bounces above the line.
    float low = 1e9f, high = 0.f, iconLow = 1e9f;
    // The extremes are gathered over 60 frames because the phase of the pulse at any one frame is
    // not fixed. Their ratio is checked, not the scales themselves, so the button's base scale
    // doesn't matter.
    for (int i = 0; i < 60; ++i) {
        game.stage.step();
        low = std::min(low, button(B::Main)->getScale());
        high = std::max(high, button(B::Main)->getScale());
        iconLow = std::min(iconLow, tagged(LayerGameOver::kProgressIconTag)->getPositionY());
    }
    EXPECT_NEAR(high / low, 1.1f, 0.02f);
    // Even the lowest point of the bounce must be above the line's middle, where the icon rests
    // when no bonus is earned.
    EXPECT_GT(iconLow, tagged(LayerGameOver::kProgressLineTag)->getBoundingBox().getMidY());

    tapNode(game.stage, button(B::Main));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"bonus"});
    EXPECT_TRUE(game.stage.logContains("button press gameover bonus"));
    // The back key acts as home, out of sight as it is, but the scene is already leaving.
    game.stage.key(Key::KEY_BACK);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"bonus"});
}

TEST_F(GameOverTest, ShopButtonBlinksFromTwoHundredCoins) {
    // The two values on either side of the limit: 199 must never show the white picture, 200 must
    // show it.
    for (int coins : {199, 200}) {
        make(3, false, 10, 4, coins);
        bool white = false;
        // The flag stays set once the white picture has been seen, so the test needs no exact
        // blink time, only that one falls within 180 frames.
        for (int i = 0; i < 180; ++i) {
            game.stage.step();
            white = white || showsImage(button(B::Shop), "buttons/button_shop_white.png");
        }
        EXPECT_EQ(white, coins >= 200) << coins;
        if (coins >= 200) {
            // And back again.
            bool plain = false;
            for (int i = 0; i < 45; ++i) {
                game.stage.step();
                plain = plain || showsImage(button(B::Shop), "buttons/button_shop.png");
            }
            EXPECT_TRUE(plain);
        }
    }
}

TEST_F(GameOverTest, EveryButtonReachesTheDelegateWithItsLogLine) {
    make(3, false);
    game.stage.advance(2.f);
    game.stage.audio().clear();
    const struct {
        B button;
        const char* log;
    } cases[] = {
        {B::Share, "button press gameover share"},
        {B::Social, "button press menu social"},
        {B::Leaderboard, "button press gameover leaderboards"},
        {B::Shop, "button press gameover shop"},
        {B::Video, "button press gameover video"},
    };
    for (const auto& c : cases) {
        game.stage.clearLog();
        tapNode(game.stage, button(c.button));
        EXPECT_TRUE(game.stage.logContains(c.log)) << c.log;
    }
    // Which social button appears can differ, so the expected call is taken from the kind the
    // layer reports. Anything that is neither Twitter nor Like counts as rate.
    const char* social = over->getSocial() == LayerGameOver::SocialKind::Twitter ? "twitter"
                         : over->getSocial() == LayerGameOver::SocialKind::Like  ? "facebook"
                                                                                 : "rate";
    // Five taps give only four entries here: the video button clicks and logs but leaves no entry
    // in the recorded calls.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"share", social, "leaderboards", "shop"}));
    EXPECT_EQ(game.stage.audio().played(), std::vector<std::string>(5, "sounds/button_click.mp3"));
    // None of these five buttons marks the screen as leaving, which is what lets them all be
    // tapped in one run.
    EXPECT_FALSE(over->getLeaving());
}

TEST_F(GameOverTest, RestartAndHomeLeaveOnceWhateverFollows) {
    const struct {
        B first;
        const char* call;
    } cases[] = {{B::Main, "restart"}, {B::Home, "home"}};
    for (const auto& c : cases) {
        // The delegate is shared by both rounds, so the first round's call has to be cleared.
        delegate.calls.clear();
        make(3, false);
        game.stage.advance(2.f);
        tapNode(game.stage, button(c.first));
        EXPECT_FALSE(button(c.first)->getButtonEnabled());
        // After the first tap come a second tap on the same button, the back key and the other
        // leaving button. None may add a call, or the scene would be told to change twice.
        tapNode(game.stage, button(c.first));
        game.stage.key(Key::KEY_BACK);
        tapNode(game.stage, button(c.first == B::Main ? B::Home : B::Main));
        EXPECT_EQ(delegate.calls, std::vector<std::string>{c.call});
    }
}

TEST_F(GameOverTest, BackKeyActsAsHomeOnce) {
    make(3, false);
    // No time has passed since assembly, so the back key is accepted while the buttons are still
    // hidden. Another key does nothing.
    game.stage.key(Key::KEY_SPACE);
    EXPECT_TRUE(delegate.calls.empty());
    game.stage.key(Key::KEY_BACK);
    game.stage.key(Key::KEY_BACK);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"home"});
    // The back key disables the home button and writes its log line, just as a tap on it would, so
    // the second press finds the screen already leaving.
    EXPECT_FALSE(button(B::Home)->getButtonEnabled());
    EXPECT_TRUE(game.stage.logContains("button press gameover home"));
}

}  // namespace
