/*
 * Plays the timed bonus game through simulated touches and checks its layout, clock, kick, scoring
 * and end panel, with figures for a 1080 by 1920 screen. The clock starts at the first press and
 * runs for thirty seconds; the whistle then stops further kicks, and the panel follows half a
 * second later. Its button leads to the main scene when coins were won and to a fresh game when
 * none were. A miss does not end this game, so several tests use a flat tap merely to start the
 * clock. Nodes without a getter are found by scanning children for type, depth, texture or text,
 * so those traits must stay distinct.
 */
#include "fieldgoal/scene_bonus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "fieldgoal/object_board.h"
#include "fieldgoal/object_goal.h"
#include "gameplay/layer_background.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_player.h"
#include "kit/nodes/node_button.h"
#include "kit/nodes/node_spine.h"
#include "screens/scene_main.h"
#include "support/field_goal_stage.h"

namespace {

int count(const std::vector<std::string>& list, const std::string& item) {
    return int(std::count(list.begin(), list.end(), item));
}

// The end panel: the scene's child drawn over everything, a plain teal rectangle.
eng::Node* endPanel(SceneBonus* s) {
    for (eng::Node* child : s->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        // All three conditions are needed: the hint label and the kick burst are also drawn at
        // INT_MAX, and other sprites of the scene have textures. Null means that the panel has not
        // come yet, which the tests use as a condition to wait on.
        if (sprite && child->getLocalZOrder() == INT_MAX && !sprite->getTexture()) return child;
    }
    return nullptr;
}

std::vector<std::string> panelTexts(eng::Node* panel) {
    std::vector<std::string> texts;
    for (eng::Node* child : panel->getChildren()) {
        // The texts come in the order of the children, so a test that compares the whole list also
        // fixes that order. Only direct children are looked at.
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

class TimedGame : public FieldGoalFixture {
  protected:
    SceneBonus* start() {
        stage().run(SceneBonus::createScene());
        stage().step();
        return runningContent<SceneBonus>(stage());
    }
    void tapButton(vrk::VRKNodeButton* button) {
        // The bounding box is in the parent's coordinates, so the parent converts its centre to
        // the world position that a tap needs. The button must have finished rising in, or the tap
        // goes to where it was a moment ago.
        const eng::Rect box = button->getBoundingBox();
        stage().tap(button->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    }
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
    // The goal and the kicker stand 0.18 of the height, 345.6, to either side of the middle: x is
    // 885.6 for the goal and 194.4 for the kicker. The offset follows the height, not the width.
    const eng::Rect goal = s->getGoal()->getBoundingBox();
    EXPECT_NEAR(goal.getMidX(), 0.5f * w + 0.18f * h, 0.01f);
    EXPECT_NEAR(goal.getMidY(), 0.5f * h, 0.01f);
    // 0.245 of the height is 470.4, the same level at which the ground image checked below ends.
    EXPECT_EQ(s->getPlayer()->getPosition(), eng::Vec2(0.5f * w - 0.18f * h, 0.245f * h));
    EXPECT_TRUE(s->getPlayer()->getPlayerFriendly());
    EXPECT_NEAR(s->getPlayer()->getBoundingBox().size.width, 0.09f * h, 0.01f);

    const eng::Rect input = s->getInput()->getBoundingBox();
    // 0.925 of 1080 is 999, and the height is 1920 - 81 = 1839. The area is fully transparent yet
    // still takes the touches.
    EXPECT_NEAR(input.size.width, 0.925f * w, 0.01f);
    EXPECT_NEAR(input.size.height, h - 0.075f * w, 0.01f);
    EXPECT_EQ(s->getInput()->getOpacity(), 0);

    // The front post rides on the goal's top-right corner, in front of the balls.
    eng::Node* post = s->getChildByTag(SceneBonus::kFrontPostTag);
    // The front post is a child of the scene and not of the goal. That lets it have a depth of its
    // own above the balls, but it also means that it has to be moved whenever the goal moves.
    ASSERT_NE(post, nullptr);
    EXPECT_GT(post->getLocalZOrder(), s->getCurrentBall()->getLocalZOrder());
    EXPECT_NEAR(post->getBoundingBox().size.height, goal.size.height, 0.01f);
    EXPECT_EQ(post->getPosition(), eng::Vec2(goal.getMaxX(), goal.getMaxY()));
    EXPECT_EQ(post->getAnchorPoint(), eng::Vec2(0.15f, 1.f));

    // Depths: the board and the goal behind the kicker, the kicker behind the balls.
    const struct {
        eng::Node* node;
        int z;
    } depths[] = {{s->getBoard(), -5},       {s->getGoal(), -5}, {s->getPlayer(), 5},
                  {s->getCurrentBall(), 10}, {s->getInput(), 0}, {post, 20}};
    // From back to front this gives goal -5, kicker 5, ball 10, post 20, so a ball passes in front
    // of the goal image and behind the front post.
    for (const auto& d : depths) EXPECT_EQ(d.node->getLocalZOrder(), d.z);

    // The field: the ground stretched over the lower quarter, its edge on top.
    const struct {
        const char* image;
        float minY, height;
    } ground[] = {{"bonus/ground_0.png", 0.f, 0.245f}, {"bonus/ground_1.png", 0.245f, 0.012f}};
    // The edge starts where the ground ends: 0 to 470.4 for the first image, then 23 more for the
    // second. The trace names the image, since both share the checks.
    for (const auto& g : ground) {
        SCOPED_TRACE(g.image);
        eng::Sprite* found = nullptr;
        for (eng::Node* child : s->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && showsImage(sprite, g.image)) found = sprite;
        }
        ASSERT_NE(found, nullptr);
        const eng::Rect box = found->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), 0.f, 0.01f);
        EXPECT_NEAR(box.size.width, w, 0.01f);
        EXPECT_NEAR(box.getMinY(), g.minY * h, 0.01f);
        EXPECT_NEAR(box.size.height, g.height * h, 0.01f);
        EXPECT_EQ(found->getLocalZOrder(), 0);
    }

    // The hint, over everything until the first press.
    eng::Label* tap = s->getTapShown();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->getString(), "TAP AND HOLD\nTO AIM");
    EXPECT_EQ(tap->getFontName(), "files/font_superstar.ttf");
    EXPECT_FLOAT_EQ(tap->getFontSize(), 0.04f * h);
    EXPECT_EQ(tap->getColor(), eng::Color3B(22, 50, 51));
    EXPECT_EQ(tap->getPosition(), eng::Vec2(0.5f * w, 0.45f * h));
    EXPECT_EQ(tap->getLocalZOrder(), INT_MAX);
}

TEST_F(TimedGame, TheClockRunsThirtySecondsFromTheFirstPressAndBeepsSixTimes) {
    SceneBonus* s = start();
    stage().advance(3.f);
    EXPECT_FLOAT_EQ(s->getTimeLeft(), 30.f);
    EXPECT_EQ(s->getBoard()->getLabelSeconds()->getString(), "30");

    // The tap starts the clock. Its flat kick misses, and the checks below show that the game
    // simply goes on.
    holdAndRelease(stage(), 0);
    stage().advance(10.f);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s.
    EXPECT_NEAR(s->getTimeLeft(), 20.f, 0.02f);
    EXPECT_FALSE(s->getEnded());
    // 29.9 s have passed here and 30.1 s after the next advance, which brackets the end of the
    // clock to within 0.2 s.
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
    // The counts are taken after the whistle and compared again 3 s later. That span includes the
    // arrival of the panel, so the panel must not play a sound either.
    const size_t sounds = stage().audio().effectsPlayed().size();
    holdAndRelease(stage(), 10);
    stage().advance(3.f);
    EXPECT_EQ(s->getBalls().size(), balls);
    EXPECT_EQ(stage().audio().effectsPlayed().size(), sounds);
}

TEST_F(TimedGame, ATapKicksFlatAndAGoalIsFiveCoins) {
    SceneBonus* s = start();
    // A tap leaves no frame for charging, so the angle stays at its starting value of 10.
    stage().tap(screenCentre(stage()));
    EXPECT_FLOAT_EQ(s->getBalls().front().angle, 10.f);
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);

    // The next ball scores: 5 coins saved at once, the board shows goals and coins.
    holdAndRelease(stage(), kick.hold);
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames + 5);
    ASSERT_EQ(s->getGoals(), 1);
    {
        const auto played = stage().audio().effectsPlayed();
        const auto at = std::find(played.begin(), played.end(), "sounds/coin_goal.mp3");
        // If the sound was never played, the distance is 0 and the test stops here. Exactly 3 also
        // rules out any effect after the cheer.
        ASSERT_EQ(played.end() - at, 3) << "the goal's sounds come last, in this order";
        EXPECT_EQ(std::vector<std::string>(at, played.end()),
                  (std::vector<std::string>{"sounds/coin_goal.mp3", "sounds/coin_plus.mp3",
                                            "sounds/crowd_yeah.mp3"}));
    }
    EXPECT_EQ(s->getCoinsWon(), 5);
    EXPECT_EQ(s->getBoard()->getLabelGoals()->getString(), "001");
    // Here the coin field shows the coins won in this game, 5 for each goal, whereas the untimed
    // game shows the best score in it.
    EXPECT_EQ(s->getBoard()->getLabelCoins()->getString(), "005");
    EXPECT_EQ(game->data()->getInt("coins"), 5);
    // The floating "+5" over the goal, a coin beside it, both popping out from nothing.
    const float w = 1080.f, h = 1920.f;
    eng::Label* reward = nullptr;
    eng::Sprite* rewardCoin = nullptr;
    for (eng::Node* child : s->getChildren()) {
        // Depth 150 is what marks the reward nodes; the type and the image then tell the text from
        // the coin.
        if (child->getLocalZOrder() != 150) continue;
        if (auto* label = dynamic_cast<eng::Label*>(child)) reward = label;
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && showsImage(sprite, "coin.png"))
            rewardCoin = sprite;
    }
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(rewardCoin, nullptr);
    EXPECT_EQ(reward->getString(), "+5");
    EXPECT_EQ(reward->getFontName(), "files/font_superstar.ttf");
    EXPECT_FLOAT_EQ(reward->getFontSize(), 0.04f * h);
    EXPECT_EQ(reward->getColor(), eng::Color3B(2, 50, 52));
    EXPECT_EQ(reward->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    EXPECT_NEAR(reward->getPositionX(), 0.5f * w + 0.18f * h, 0.01f);
    EXPECT_NEAR(reward->getPositionY(), s->getGoal()->getBoundingBox().getMaxY() + 0.025f * h, 0.01f);
    const eng::Size text = reward->getContentSize();
    EXPECT_EQ(rewardCoin->getAnchorPoint(), eng::Vec2(0.f, 0.5f));
    // The text is anchored at its centre and the coin at its left edge. Half the text's width
    // leads to the end of the text, and a tenth of its height is the gap before the coin.
    EXPECT_NEAR(rewardCoin->getPositionX(), reward->getPositionX() + 0.5f * text.width + 0.1f * text.height,
                0.01f);
    // The text stands on its position while the coin is centred on its own, so half the text's
    // height brings the two level.
    EXPECT_NEAR(rewardCoin->getPositionY(), reward->getPositionY() + 0.5f * text.height, 0.01f);
    // The casts give the list one element type. Scale and opacity are still 0 because the goal was
    // counted on this very frame, so this must be checked before any further step.
    for (eng::Node* node : {static_cast<eng::Node*>(reward), static_cast<eng::Node*>(rewardCoin)}) {
        EXPECT_EQ(node->getScale(), 0.f);
        EXPECT_EQ(node->getOpacity(), 0);
    }
    stage().frames(6);  // popped out to their built size
    EXPECT_NEAR(rewardCoin->getScale() * rewardCoin->getContentSize().height, 0.04f * h, 0.5f);

    // Shortly after, the goal moves to a new height between 0.5 h and 0.725 h.
    stage().advance(0.5f);
    // The height changes from goal to goal, so only the range is checked: from 960 up to, but not
    // including, 1392. The x position stays at 885.6.
    const float y = s->getGoal()->getPositionY();
    EXPECT_GE(y, 0.5f * 1920.f);
    EXPECT_LT(y, 0.725f * 1920.f);
    EXPECT_NEAR(s->getGoal()->getPositionX(), 540.f + 0.18f * 1920.f, 0.01f);
    // The front post went with it.
    const eng::Rect goal = s->getGoal()->getBoundingBox();
    EXPECT_EQ(s->getChildByTag(SceneBonus::kFrontPostTag)->getPosition(),
              eng::Vec2(goal.getMaxX(), goal.getMaxY()));
    // The reward text has floated away and the kick bursts have played: all of them are gone, so a
    // long game does not pile them up.
    stage().advance(1.f);
    for (eng::Node* child : s->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 150);
        EXPECT_EQ(dynamic_cast<vrk::VRKNodeSpine*>(child), nullptr);
    }
}

TEST_F(TimedGame, AKickLaunchesTheBallSpinningWithABurstAtTheFoot) {
    SceneBonus* s = start();
    const float h = 1920.f;
    const float kPi = 3.14159265f;
    holdAndRelease(stage(), 30);
    // A copy, so the angle of the release is kept while the ball pointer in it still follows the
    // live node.
    const SceneBonus::Ball held = s->getBalls().front();
    const float a = held.angle;
    ASSERT_NEAR(a, 10.f + 65.f * 30 / 60.f, 0.01f);
    stepUntil(
        stage(), [&] { return held.ball->isVisible(); }, 120);
    ASSERT_TRUE(held.ball->isVisible());

    // Launched from the angle; gravity has taken at most one frame off vy yet.
    const SceneBonus::Ball flying = s->getBalls().front();
    EXPECT_NEAR(flying.vx, std::cos(a * kPi / 180.f) * h * 0.45f, 0.01f);
    // At 42.5 degrees this is 0.676 * 1152 * 1.425, about 1109. A steeper kick gains twice, from
    // the sine and from the last factor.
    const float vy0 = std::sin(a * kPi / 180.f) * h * 0.6f * (1.f + a / 100.f);
    EXPECT_LE(flying.vy, vy0 + 0.01f);
    // Gravity takes 0.6 of the height per second, 1152, which is 19.2 in one frame. So vy must lie
    // between about 1090 and 1109.
    EXPECT_GE(flying.vy, vy0 - 0.6f * h / 60.f - 0.01f);

    // The burst: over everything, 0.4 of the kicker's height, where the ball was kicked from.
    vrk::VRKNodeSpine* burst = nullptr;
    for (eng::Node* child : s->getChildren()) {
        if (auto* spine = dynamic_cast<vrk::VRKNodeSpine*>(child)) burst = spine;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(burst->getSpineJson(), "files/animations/catch.json");
    EXPECT_NEAR(burst->getBoundingBox().size.height, 0.4f * s->getPlayer()->getBoundingBox().size.height,
                0.5f);
    // The ball may already have flown for one frame. The sum of both speeds over 60 is never less
    // than the straight distance covered, here about 29, and 1 is added for rounding.
    EXPECT_LT(burst->getPosition().distance(held.ball->getPosition()), (flying.vx + flying.vy) / 60.f + 1.f);
    const auto played = stage().audio().effectsPlayed();
    EXPECT_EQ(count(played, "sounds/kick_1.mp3") + count(played, "sounds/kick_2.mp3"), 1);

    // It spins from 90 degrees, (1 + a / 65) x 2880 degrees over 6 s, slowing down (sine out).
    const float start = held.ball->getRotation();
    EXPECT_GE(start, 90.f);
    // The spin starts at roughly 21 degrees a frame for this angle, so 60 leaves room for fewer
    // than three frames.
    EXPECT_LT(start, 90.f + 60.f);
    stage().frames(30);
    const float turn = (1.f + a / 65.f) * 2880.f;
    // The full turn is (1 + 42.5 / 65) * 2880, about 4763 degrees. After 0.5 of 6 s the sine has
    // reached 0.13, which gives 90 + 622 = 712. The tolerance of 30 covers about one frame of
    // spinning.
    EXPECT_NEAR(held.ball->getRotation(), 90.f + turn * std::sin(0.5f / 6.f * kPi / 2.f), 30.f);
}

TEST_F(TimedGame, EndPanelLaysOutTheCoinsAndRisesIn) {
    SceneBonus* s = start();
    const float w = 1080.f, h = 1920.f;
    const eng::Color3B white{255, 255, 255}, gold{255, 218, 62};
    holdAndRelease(stage(), kick.hold);
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames + 5);
    ASSERT_EQ(s->getGoals(), 1);
    // The panel is due 30.5 s after the first press, 1830 frames, so 1920 leaves room without
    // waiting endlessly.
    stepUntil(
        stage(), [&] { return endPanel(s) != nullptr; }, 32 * 60);
    eng::Node* panel = endPanel(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBoundingBox().size, eng::Size(w, h));

    eng::Label* title = nullptr;
    eng::Label* value = nullptr;
    eng::Label* caption = nullptr;
    eng::Sprite* rule = nullptr;
    eng::Sprite* arrows[2] = {nullptr, nullptr};
    for (eng::Node* child : panel->getChildren()) {
        // The labels are told apart by text: "5" is the value because a single goal was scored,
        // and whatever is neither the title nor the value is taken for the caption. Buttons are
        // kept out of the sprite branch so that they are not taken for the rule or an arrow.
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            const std::string& t = label->getString();
            (t == "TIME'S UP!" ? title : t == "5" ? value : caption) = label;
        } else if (auto* sprite = dynamic_cast<eng::Sprite*>(child);
                   sprite && !dynamic_cast<vrk::VRKNodeButton*>(child)) {
            if (!sprite->getTexture()) rule = sprite;
            if (showsImage(sprite, "gameover/triangle_l.png")) arrows[0] = sprite;
            if (showsImage(sprite, "gameover/triangle_r.png")) arrows[1] = sprite;
        }
    }
    // The checks below use all of these pointers, so one that was not found must end the test
    // here.
    ASSERT_TRUE(title && value && caption && rule && arrows[0] && arrows[1]);
    vrk::VRKNodeButton* home = panelButton(panel);
    ASSERT_NE(home, nullptr);

    // The title drops in from above the screen, the rest rises in from below it.
    EXPECT_GT(title->getPositionY(), 0.75f * h);
    // These are starting positions, valid only on the frame on which the panel was found; the
    // advance below lets the nodes reach their places.
    for (eng::Node* node : {static_cast<eng::Node*>(value), static_cast<eng::Node*>(caption),
                            static_cast<eng::Node*>(arrows[0]), static_cast<eng::Node*>(home)}) {
        EXPECT_LT(node->getPositionY(), 0.f);
    }

    stage().advance(1.f);
    const struct {
        eng::Label* label;
        float y, fontSize;
        eng::Color3B color;
    } labels[] = {{title, 0.75f, 0.1f, white}, {value, 0.5f, 0.15f, white}, {caption, 0.6f, 0.05f, gold}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label->getString());
        EXPECT_NEAR(l.label->getPositionX(), 0.5f * w, 0.01f);
        EXPECT_NEAR(l.label->getPositionY(), l.y * h, 0.01f);
        EXPECT_FLOAT_EQ(l.label->getFontSize(), l.fontSize * h);
        EXPECT_EQ(l.label->getFontName(), "files/font_superstar.ttf");
        EXPECT_EQ(l.label->getColor(), l.color);
    }
    const eng::Rect ruleBox = rule->getBoundingBox();
    EXPECT_NEAR(ruleBox.size.width, 0.475f * h, 0.01f);
    EXPECT_NEAR(ruleBox.size.height, 0.002f * h, 0.01f);
    EXPECT_NEAR(rule->getPositionY(), title->getBoundingBox().getMinY(), 0.01f);
    // An anchor of 1.75 puts the top of the rule 0.75 of its own height under the title's lower
    // edge: with a thickness of 3.84 that is a gap of 2.88.
    EXPECT_EQ(rule->getAnchorPoint(), eng::Vec2(0.5f, 1.75f));
    EXPECT_EQ(rule->getColor(), white);

    // The arrows flank the value and nudge outwards and back.
    const eng::Rect number = value->getBoundingBox();
    // The anchors lie outside the arrows, so each keeps a quarter of its own width away from the
    // number: 1.25 pushes the left arrow further left and -0.25 the right one further right.
    const struct {
        eng::Sprite* arrow;
        float x;
        eng::Vec2 anchor;
    } sides[] = {{arrows[0], number.getMinX(), {1.25f, 0.5f}}, {arrows[1], number.getMaxX(), {-0.25f, 0.5f}}};
    for (const auto& a : sides) {
        EXPECT_NEAR(a.arrow->getBoundingBox().size.height, 0.025f * h, 0.01f);
        EXPECT_EQ(a.arrow->getAnchorPoint(), a.anchor);
        EXPECT_EQ(a.arrow->getColor(), gold);
        // The arrows never rest, so x may be off by up to an arrow's height, 48, while y has to
        // match.
        EXPECT_NEAR(a.arrow->getPositionX(), a.x, 0.025f * h + 0.01f);
        EXPECT_NEAR(a.arrow->getPositionY(), number.getMidY(), 0.01f);
    }

    EXPECT_NEAR(home->getBoundingBox().size.height, 0.172f * h, 0.01f);
    EXPECT_NEAR(home->getPositionX(), 0.5f * w, 0.01f);
    EXPECT_NEAR(home->getPositionY(), 0.266f * h, 0.01f);
    EXPECT_EQ(home->getLocalZOrder(), 100);
}

TEST_F(TimedGame, NoGoalEndsWithWhoopsAndThePlayButtonStartsAFreshGame) {
    SceneBonus* s = start();
    holdAndRelease(stage(), 0);
    // The tap has started the clock, so this is 0.2 s after the whistle, and the next advance
    // leads to 0.7 s. The two checks enclose the moment at which the panel comes.
    stage().advance(30.2f);
    EXPECT_EQ(endPanel(s), nullptr) << "the panel comes 0.5 s after the whistle";
    stage().advance(0.5f);
    eng::Node* panel = endPanel(s);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(panel)->getColor(), eng::Color3B(41, 79, 81));
    EXPECT_EQ(panel->getOpacity(), 191);
    // With no coins won there is neither a number nor a caption. This comparison also ensures that
    // the loop below, which skips every other label, has one to check.
    EXPECT_EQ(panelTexts(panel), (std::vector<std::string>{"TIME'S UP!", "WHOOPS!\nLET'S TRY AGAIN!"}));
    vrk::VRKNodeButton* play = panelButton(panel);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(showsImage(play, "buttons/button_play.png"));

    stage().advance(0.5f);  // risen in
    for (eng::Node* child : panel->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (!label || label->getString() != "WHOOPS!\nLET'S TRY AGAIN!") continue;
        EXPECT_FLOAT_EQ(label->getFontSize(), 0.05f * 1920.f);
        EXPECT_EQ(label->getColor(), eng::Color3B(255, 255, 255));
        EXPECT_EQ(label->getPosition(), eng::Vec2(540.f, 960.f));
    }
    tapButton(play);
    EXPECT_TRUE(stage().logContains("button press bonus replay"));
    EXPECT_EQ(count(stage().audio().effectsPlayed(), "sounds/button_click.mp3"), 1);
    stage().advance(0.5f);
    SceneBonus* next = runningContent<SceneBonus>(stage());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, s);
    // The scene was looked up as a SceneBonus, so this makes sure that the replay has not led to
    // the untimed kind.
    EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(next), nullptr);
    EXPECT_FLOAT_EQ(next->getTimeLeft(), 30.f);
    EXPECT_EQ(next->getBoard()->getLabelSeconds()->getString(), "30");
}

TEST_F(TimedGame, ABallScoringAfterTheWhistleStillCountsAndThePanelShowsIt) {
    SceneBonus* s = start();
    holdAndRelease(stage(), 0);  // starts the clock; misses
    // Release so the ball reaches the goal just after the whistle, before the panel.
    const int releaseFrame = 30 * 60 + 10 - kick.flightFrames;
    // The goal is aimed at frame 1810, 10 frames after the whistle and 20 before the panel. The
    // hold itself takes frames, so it is taken off the wait: with a hold of 30 and a flight of 50,
    // the press would come at 1730 and the release at 1760.
    stage().frames(releaseFrame - kick.hold);
    holdAndRelease(stage(), kick.hold);
    stepUntil(stage(), [&] { return s->getEnded(); });
    EXPECT_EQ(s->getGoals(), 0);
    // The goal is due 10 frames after the whistle. The limit of 25 stays below the 30 frames until
    // the panel, so a goal found here came before it.
    stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, 25);
    ASSERT_EQ(s->getGoals(), 1) << "scored after the whistle";
    EXPECT_EQ(game->data()->getInt("coins"), 5);
    EXPECT_EQ(endPanel(s), nullptr);

    stage().advance(0.6f);
    eng::Node* panel = endPanel(s);
    ASSERT_NE(panel, nullptr);
    // The "5" shows that the panel counts what was won up to its own appearance and not what stood
    // at the whistle, when there was no goal yet.
    EXPECT_EQ(panelTexts(panel), (std::vector<std::string>{"TIME'S UP!", "5", "COINS COLLECTED"}));
    vrk::VRKNodeButton* home = panelButton(panel);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsImage(home, "buttons/button_home_big.png"));

    // Home leads to the main scene with its menu.
    stage().advance(0.5f);
    // The button has had half a second to rise in; the other button test waits as long before its
    // tap.
    tapButton(home);
    EXPECT_TRUE(stage().logContains("button press bonus home"));
    stage().advance(0.5f);
    SceneMain* main = runningContent<SceneMain>(stage());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->getMenuShown(), nullptr);
}

}  // namespace
