#include "fieldgoal/scene_bonus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "fieldgoal/field_goal_stage.h"
#include "fieldgoal/object_board.h"
#include "fieldgoal/object_goal.h"
#include "gameplay/layer_background.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_player.h"
#include "kit/nodes/node_button.h"
#include "kit/nodes/node_spine.h"

namespace {

int count(const std::vector<std::string>& list, const std::string& item) {
    return int(std::count(list.begin(), list.end(), item));
}

// The end panel: the scene's child drawn over everything, a plain teal rectangle.
eng::Node* endPanel(SceneBonus* s) {
    for (eng::Node* child : s->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && child->getLocalZOrder() == INT_MAX && !sprite->getTexture()) return child;
    }
    return nullptr;
}

std::vector<std::string> panelTexts(eng::Node* panel) {
    std::vector<std::string> texts;
    for (eng::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

vrk::VRKNodeButton* panelButton(eng::Node* panel) {
    for (eng::Node* child : panel->getChildren()) {
        if (auto* button = dynamic_cast<vrk::VRKNodeButton*>(child)) return button;
    }
    return nullptr;
}

class TimedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        kick = scoringKick();
        ASSERT_GE(kick.hold, 0);
        game = std::make_unique<GameStage>();
    }
    void TearDown() override { game.reset(); }

    SceneBonus* start() {
        stage().run(SceneBonus::createScene());
        stage().step();
        return runningContent<SceneBonus>(stage());
    }
    Stage& stage() { return game->stage; }
    void tapButton(vrk::VRKNodeButton* button) {
        const eng::Rect box = button->getBoundingBox();
        stage().tap(button->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    }

    ScoringKick kick;
    std::unique_ptr<GameStage> game;
};

TEST_F(TimedGame, LayoutFollowsTheScreen) {
    SceneBonus* s = start();
    const float w = 1080.f, h = 1920.f;
    EXPECT_EQ(s->getBackground()->getBackgroundState(), 1);
    EXPECT_EQ(s->getBackground()->getBackgroundSkin(), -1);
    EXPECT_EQ(s->getBackground()->getLocalZOrder(), -10);
    EXPECT_EQ(s->getCoins()->getLocalZOrder(), 20);

    const eng::Rect board = s->getBoard()->getBoundingBox();
    EXPECT_NEAR(board.getMidX(), 0.4f * w, 0.01f);
    EXPECT_NEAR(board.getMinY(), 0.572f * h, 0.01f);
    const eng::Rect goal = s->getGoal()->getBoundingBox();
    EXPECT_NEAR(goal.getMidX(), 0.5f * w + 0.18f * h, 0.01f);
    EXPECT_NEAR(goal.getMidY(), 0.5f * h, 0.01f);
    EXPECT_EQ(s->getPlayer()->getPosition(), eng::Vec2(0.5f * w - 0.18f * h, 0.245f * h));
    EXPECT_TRUE(s->getPlayer()->getPlayerFriendly());
    EXPECT_NEAR(s->getPlayer()->getBoundingBox().size.width, 0.09f * h, 0.01f);

    const eng::Rect input = s->getInput()->getBoundingBox();
    EXPECT_NEAR(input.size.width, 0.925f * w, 0.01f);
    EXPECT_NEAR(input.size.height, h - 0.075f * w, 0.01f);
    EXPECT_EQ(s->getInput()->getOpacity(), 0);

    // The front post rides on the goal's top-right corner, in front of the balls.
    eng::Node* post = s->getChildByTag(SceneBonus::kFrontPostTag);
    ASSERT_NE(post, nullptr);
    EXPECT_GT(post->getLocalZOrder(), s->getCurrentBall()->getLocalZOrder());
    EXPECT_NEAR(post->getBoundingBox().size.height, goal.size.height, 0.01f);
    EXPECT_EQ(post->getPosition(), eng::Vec2(goal.getMaxX(), goal.getMaxY()));
}

TEST_F(TimedGame, TheClockRunsThirtySecondsFromTheFirstPressAndBeepsSixTimes) {
    SceneBonus* s = start();
    stage().advance(3.f);
    EXPECT_FLOAT_EQ(s->getTimeLeft(), 30.f);
    EXPECT_EQ(s->getBoard()->getLabelSeconds()->getString(), "30");

    holdAndRelease(stage(), 0);
    stage().advance(10.f);
    EXPECT_NEAR(s->getTimeLeft(), 20.f, 0.02f);
    EXPECT_FALSE(s->getEnded());
    stage().advance(19.9f);
    EXPECT_FALSE(s->getEnded());
    EXPECT_EQ(count(stage().audio().effectsPlayed(), "sounds/whistle.mp3"), 0);
    stage().advance(0.2f);
    EXPECT_TRUE(s->getEnded());
    EXPECT_EQ(s->getBoard()->getLabelSeconds()->getString(), "00");
    const auto played = stage().audio().effectsPlayed();
    EXPECT_EQ(count(played, "sounds/beep.mp3"), 6);
    EXPECT_EQ(count(played, "sounds/whistle.mp3"), 1);
    EXPECT_FALSE(s->getInput()->getButtonEnabled());
    EXPECT_EQ(s->getPlayer()->getAnimation(), "kick_IDLE");

    // Time up: the screen no longer kicks, no more beeps.
    const size_t balls = s->getBalls().size();
    const size_t sounds = stage().audio().effectsPlayed().size();
    holdAndRelease(stage(), 10);
    stage().advance(3.f);
    EXPECT_EQ(s->getBalls().size(), balls);
    EXPECT_EQ(stage().audio().effectsPlayed().size(), sounds);
}

TEST_F(TimedGame, ATapKicksFlatAndAGoalIsFiveCoins) {
    SceneBonus* s = start();
    stage().tap(screenCentre(stage()));
    EXPECT_FLOAT_EQ(s->getBalls().front().angle, 10.f);
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);

    // The next ball scores: 5 coins saved at once, the board shows goals and coins.
    holdAndRelease(stage(), kick.hold);
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames + 5);
    ASSERT_EQ(s->getGoals(), 1);
    EXPECT_EQ(s->getCoinsWon(), 5);
    EXPECT_EQ(s->getBoard()->getLabelGoals()->getString(), "001");
    EXPECT_EQ(s->getBoard()->getLabelCoins()->getString(), "005");
    EXPECT_EQ(game->data()->getInt("coins"), 5);
    // The floating "+5" over the goal.
    bool reward = false;
    for (eng::Node* child : s->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        reward = reward || (label && label->getString() == "+5" && child->getLocalZOrder() == 150);
    }
    EXPECT_TRUE(reward);

    // Shortly after, the goal moves to a new height between 0.5 h and 0.725 h.
    stage().advance(0.5f);
    const float y = s->getGoal()->getPositionY();
    EXPECT_GE(y, 0.5f * 1920.f);
    EXPECT_LT(y, 0.725f * 1920.f);
    EXPECT_NEAR(s->getGoal()->getPositionX(), 540.f + 0.18f * 1920.f, 0.01f);
    // The reward text has floated away and the kick bursts have played: all of them are gone, so a
    // long game does not pile them up.
    stage().advance(1.f);
    for (eng::Node* child : s->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 150);
        EXPECT_EQ(dynamic_cast<vrk::VRKNodeSpine*>(child), nullptr);
    }
}

TEST_F(TimedGame, NoGoalEndsWithWhoopsAndThePlayButtonStartsAFreshGame) {
    SceneBonus* s = start();
    holdAndRelease(stage(), 0);
    stage().advance(30.2f);
    EXPECT_EQ(endPanel(s), nullptr) << "the panel comes 0.5 s after the whistle";
    stage().advance(0.5f);
    eng::Node* panel = endPanel(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(panel)->getColor(), eng::Color3B(41, 79, 81));
    EXPECT_EQ(panel->getOpacity(), 191);
    EXPECT_EQ(panelTexts(panel), (std::vector<std::string>{"TIME'S UP!", "WHOOPS!\nLET'S TRY AGAIN!"}));
    vrk::VRKNodeButton* play = panelButton(panel);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(showsImage(play, "buttons/button_play.png"));

    stage().advance(0.5f);  // risen in
    tapButton(play);
    EXPECT_TRUE(stage().logContains("button press bonus replay"));
    EXPECT_EQ(count(stage().audio().effectsPlayed(), "sounds/button_click.mp3"), 1);
    stage().advance(0.5f);
    SceneBonus* next = runningContent<SceneBonus>(stage());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, s);
    EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(next), nullptr);
    EXPECT_FLOAT_EQ(next->getTimeLeft(), 30.f);
    EXPECT_EQ(next->getBoard()->getLabelSeconds()->getString(), "30");
}

TEST_F(TimedGame, ABallScoringAfterTheWhistleStillCountsAndThePanelShowsIt) {
    SceneBonus* s = start();
    holdAndRelease(stage(), 0);  // starts the clock; misses
    // Release so the ball reaches the goal just after the whistle, before the panel.
    const int releaseFrame = 30 * 60 + 10 - kick.flightFrames;
    stage().frames(releaseFrame - kick.hold);
    holdAndRelease(stage(), kick.hold);
    stepUntil(stage(), [&] { return s->getEnded(); });
    EXPECT_EQ(s->getGoals(), 0);
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, 25);
    ASSERT_EQ(s->getGoals(), 1) << "scored after the whistle";
    EXPECT_EQ(game->data()->getInt("coins"), 5);
    EXPECT_EQ(endPanel(s), nullptr);

    stage().advance(0.6f);
    eng::Node* panel = endPanel(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panelTexts(panel), (std::vector<std::string>{"TIME'S UP!", "5", "COINS COLLECTED"}));
    vrk::VRKNodeButton* home = panelButton(panel);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsImage(home, "buttons/button_home_big.png"));

    // Home leaves the bonus for good (for now into the launch game).
    stage().advance(0.5f);
    tapButton(home);
    EXPECT_TRUE(stage().logContains("button press bonus home"));
    stage().advance(0.5f);
    EXPECT_NE(runningContent<SceneBonusNoTimer>(stage()), nullptr);
}

}  // namespace
