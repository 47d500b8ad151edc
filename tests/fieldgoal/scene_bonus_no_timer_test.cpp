/*
 * Plays the untimed bonus game through simulated touches and follows an attempt from its first
 * press to the miss that ends it. The fixture starts the scene, finds the running one again after
 * a change and gathers the analytics events that a finished attempt sends. A press charges the
 * angle and the release kicks, but a new charge begins only once getCanKick() is true again, so
 * tests that kick twice step up to that point first. The coin total and the best score are saved
 * outside the scene, which is why they outlast an attempt while the goal count does not.
 */
#include "fieldgoal/scene_bonus_no_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/scene/label.h"
#include "fieldgoal/object_board.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_football.h"
#include "gameplay/object_player.h"
#include "kit/nodes/node_button.h"
#include "support/field_goal_stage.h"
#include "support/files.h"

namespace {

using support::readFile;

int count(const std::vector<std::string>& list, const std::string& item) {
    return int(std::count(list.begin(), list.end(), item));
}

class UntimedGame : public FieldGoalFixture {
  protected:
    void SetUp() override {
        FieldGoalFixture::SetUp();
        analytics::setObserver([this](const analytics::Call& call) {
            // Other kinds of analytics calls are dropped, so events.size() counts logged events
            // alone and a test can demand exactly one.
            if (call.kind == analytics::Call::Kind::Event) events.push_back(call.event);
        });
    }
    void TearDown() override {
        // The observer captures this, so it has to go before the fixture does; a later call would
        // otherwise write to a destroyed vector.
        analytics::setObserver(nullptr);
        FieldGoalFixture::TearDown();
    }

    SceneBonusNoTimer* start() {
        stage().run(SceneBonusNoTimer::createScene());
        stage().step();
        return scene();
    }
    SceneBonusNoTimer* scene() { return runningContent<SceneBonusNoTimer>(stage()); }
    // Kicks the scoring hold and steps until the goal is counted.
    void scoreFromTheStart(SceneBonusNoTimer* s) {
        // Comparing with the count before the kick lets this work after earlier goals too. The 5
        // extra frames are slack on the flight time, and the callers assert the count afterwards,
        // which is what exposes a kick that did not score.
        const int goalsBefore = s->getGoals();
        holdAndRelease(stage(), kick.hold);
        stepUntil(
            stage(), [&] { return s->getGoals() > goalsBefore; }, kick.flightFrames + 5);
    }
    // Kicks flat (a tap) and steps until the attempt has faded into the next one.
    SceneBonusNoTimer* missAndWaitForNextAttempt(SceneBonusNoTimer* s) {
        holdAndRelease(stage(), 0);
        // Asking for a non-null scene as well as a different one keeps a moment without a running
        // untimed scene from passing for the next attempt.
        stepUntil(stage(), [&] { return scene() && scene() != s; });
        return scene();
    }
    static std::string text(eng::Label* label) { return label->getString(); }

    std::vector<analytics::Event> events;
};

TEST_F(UntimedGame, WaitsForTheFirstPressWithTheBoardAtZero) {
    SceneBonusNoTimer* s = start();
    ObjectBoard* board = s->getBoard();
    EXPECT_EQ(text(board->getLabelGoals()), "000");
    EXPECT_EQ(text(board->getLabelCoins()), "000");
    EXPECT_EQ(text(board->getLabelSeconds()), "30");
    ASSERT_NE(s->getTap(), nullptr);
    EXPECT_EQ(text(s->getTap()), "TAP AND HOLD\nTO AIM");

    stage().advance(5.f);
    // The update is not scheduled before the first press, so five seconds of waiting leave the
    // clock at 30 and the first ball hidden.
    EXPECT_FALSE(s->isUpdateScheduled());
    EXPECT_FLOAT_EQ(s->getTimeLeft(), 30.f);
    EXPECT_EQ(text(board->getLabelSeconds()), "30");
    EXPECT_EQ(s->getBalls().size(), 1u);
    EXPECT_FALSE(s->getCurrentBall()->isVisible());
    EXPECT_TRUE(stage().audio().effectsPlayed().empty());
}

TEST_F(UntimedGame, FirstPressStartsThePlayAndTheReleaseKicks) {
    SceneBonusNoTimer* s = start();
    stage().touchDown(0, screenCentre(stage()));
    EXPECT_TRUE(s->isUpdateScheduled());
    EXPECT_EQ(s->getPlayer()->getAnimation(), "kick_charging");
    EXPECT_EQ(stage().audio().effectsPlayed(), std::vector<std::string>{"sounds/pre_kick.mp3"});
    // 0.3 s is 18 frames of 1/60 s, so the angle checked below is 10 + 65 * 0.3 = 29.5 degrees.
    stage().advance(0.3f);
    EXPECT_EQ(s->getTapShown(), nullptr) << "the hint fades out at the first press";
    // Charging at 65 degrees a second from 10, while the ball is held at the kicker's foot.
    EXPECT_NEAR(s->getBalls().back().angle, 10.f + 65.f * 18 / 60.f, 0.01f);

    stage().touchUp(0, screenCentre(stage()));
    EXPECT_FALSE(s->getCanKick());
    EXPECT_EQ(s->getPlayer()->getAnimation(), "kick");
    // The kicked ball is still the only one, so back() is the right one here. Once the next ball
    // is spawned, back() means that one and the flying ball is reached through front().
    const float angle = s->getBalls().back().angle;
    stepUntil(
        stage(), [&] { return s->getBalls().front().ball->isVisible(); }, 60);
    const SceneBonus::Ball& flying = s->getBalls().front();
    const float h = 1920.f;
    // For 29.5 degrees this is about 0.870 * 864 = 752. Only the sign of vy is checked, because
    // gravity may already have changed its value.
    EXPECT_NEAR(flying.vx, std::cos(angle * 3.14159265f / 180.f) * h * 0.45f, 0.5f);
    EXPECT_GT(flying.vy, 0.f);
    const auto played = stage().audio().effectsPlayed();
    // A kick plays either of two sounds, so the sum is checked and not one name.
    EXPECT_EQ(count(played, "sounds/kick_1.mp3") + count(played, "sounds/kick_2.mp3"), 1);

    // "spawn" puts the next ball at the foot, "ready" re-arms.
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);
    EXPECT_TRUE(s->getCanKick());
    EXPECT_EQ(s->getBalls().size(), 2u);
    // Only the second ball makes this sound: the first one is in place from the start, when no
    // effect has been played.
    EXPECT_EQ(count(stage().audio().effectsPlayed(), "sounds/place_ball.mp3"), 1);
    EXPECT_FLOAT_EQ(s->getBalls().back().angle, 10.f);
}

TEST_F(UntimedGame, AGoalAddsOneGoalOneSavedCoinAndTheBest) {
    SceneBonusNoTimer* s = start();
    scoreFromTheStart(s);
    ASSERT_EQ(s->getGoals(), 1);
    EXPECT_EQ(text(s->getBoard()->getLabelGoals()), "001");
    // In this game the board's coin field shows the saved best, not the coins: with a best of 5
    // stored it reads "005" before any kick. Here both happen to be 1.
    EXPECT_EQ(text(s->getBoard()->getLabelCoins()), "001");
    EXPECT_EQ(s->getCoins()->getCoinsShown(), 1);
    const auto played = stage().audio().effectsPlayed();
    for (const char* sound : {"sounds/coin_goal.mp3", "sounds/coin_plus.mp3", "sounds/crowd_yeah.mp3"}) {
        EXPECT_EQ(count(played, sound), 1) << sound;
    }

    // The ball stays in the window for a while: still one goal. It then leaves the screen without
    // ending the attempt.
    SceneBonus::Ball scored = s->getBalls().front();
    // The ball was copied before stepping, so it can still be compared after the list changes. The
    // wait ends when front() is another ball, which means the scored one has been taken off the
    // list.
    stepUntil(
        stage(), [&] { return s->getBalls().front().ball != scored.ball; }, 400);
    EXPECT_EQ(s->getGoals(), 1);
    EXPECT_EQ(scene(), s);
    EXPECT_TRUE(events.empty());

    // Both reached the disk at once: read back by fresh instances.
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    EXPECT_EQ(DataExternalUser::getInstance()->getInt("coins"), 1);
    EXPECT_EQ(vrk::VRKUserData::getInstance()->getInt("score_bonus_best", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(stage().writablePath() + "gridiron_playbook_store1.crg"));
    EXPECT_TRUE(std::filesystem::exists(stage().writablePath() + "kv_bucket.crg"));
}

// A second finger landing during the hold is ignored: the first finger's release kicks as if it
// were alone, the goal comes on the same frame, and the second finger's lift kicks nothing.
TEST_F(UntimedGame, ASecondFingerDuringTheHoldLeavesTheKickAsWithOne) {
    SceneBonusNoTimer* s = start();
    const eng::Vec2 first = screenCentre(stage());
    const eng::Vec2 second = {first.x * 0.5f, first.y * 1.5f};
    stage().touchDown(0, first);
    stage().frames(kick.hold / 2);
    stage().touchDown(1, second);
    // The two parts add up to kick.hold even when it is odd, such as 15 + 16 for 31, so the charge
    // lasts exactly as long as with one finger.
    stage().frames(kick.hold - kick.hold / 2);
    stage().touchUp(0, first);
    const int frames = stepUntil(
        stage(), [&] { return s->getGoals() > 0; }, kick.flightFrames + 5);
    EXPECT_EQ(s->getGoals(), 1);
    // No slack here, unlike in the other waits: a single frame more or less would mean that the
    // second finger had changed the charge.
    EXPECT_EQ(frames, kick.flightFrames);

    stage().touchUp(1, second);
    stage().advance(1.f);
    const auto played = stage().audio().effectsPlayed();
    EXPECT_EQ(count(played, "sounds/kick_1.mp3") + count(played, "sounds/kick_2.mp3"), 1);
    EXPECT_EQ(scene(), s);
}

TEST_F(UntimedGame, WithTheSoundSwitchOffAKickAndAGoalAreSilent) {
    game->data()->setBool("sounds", false);
    SceneBonusNoTimer* s = start();
    scoreFromTheStart(s);
    ASSERT_EQ(s->getGoals(), 1);
    // Waiting until the next kick is possible takes in the placing of the second ball, whose sound
    // must be off as well.
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);
    EXPECT_TRUE(stage().audio().effectsPlayed().empty());
}

TEST_F(UntimedGame, AMissEndsTheAttemptWithOneEventAndAFreshAttemptKeepsTheBest) {
    SceneBonusNoTimer* s = start();
    scoreFromTheStart(s);
    ASSERT_EQ(s->getGoals(), 1);
    // A press while the kick is still running would not start a charge, so the miss has to wait
    // for this.
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);

    SceneBonusNoTimer* next = missAndWaitForNextAttempt(s);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, "GAME_OVER");
    EXPECT_EQ(events[0].action, "SCORE");
    // The label carries the attempt's goal count as text; the value stays 0 whatever the score.
    EXPECT_EQ(events[0].label, "1");
    EXPECT_EQ(events[0].value, 0);

    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, s);
    EXPECT_EQ(next->getGoals(), 0);
    EXPECT_EQ(text(next->getBoard()->getLabelGoals()), "000");
    // The goals start again from 0, while the board shows the saved best and the coin layer the
    // saved total, each 1 after the single goal.
    EXPECT_EQ(text(next->getBoard()->getLabelCoins()), "001");
    EXPECT_EQ(text(next->getCoins()->getLabelCoins()), "1");
    EXPECT_FALSE(next->isUpdateScheduled()) << "the fresh attempt waits for its first press";

    // A miss with no goal logs "0".
    next->getInput();  // the new scene takes touches once the fade is over
    stage().advance(0.5f);
    missAndWaitForNextAttempt(next);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].label, "0");
}

TEST_F(UntimedGame, TheBestIsRaisedOnlyWhenBeaten) {
    const struct {
        int storedBest;
        const char* shown;
        int kept;
    } cases[] = {{5, "005", 5}, {0, "001", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBest);
        vrk::VRKUserData::getInstance()->setInt("score_bonus_best", c.storedBest);
        const std::string file = stage().writablePath() + "kv_bucket.crg";
        // Read after setInt(), so that storing the starting best is not mistaken for a write
        // caused by the goal.
        const std::string before = readFile(file);
        SceneBonusNoTimer* s = start();
        EXPECT_EQ(text(s->getBoard()->getLabelCoins()), c.storedBest == 5 ? "005" : "000");
        scoreFromTheStart(s);
        ASSERT_EQ(s->getGoals(), 1);
        EXPECT_EQ(text(s->getBoard()->getLabelCoins()), c.shown);
        EXPECT_EQ(vrk::VRKUserData::getInstance()->getInt("score_bonus_best", 0), c.kept);
        // Comparing two booleans checks both directions: one goal does not beat 5, so the file
        // must be identical, but it beats 0, so the file must differ. The coin saved with every
        // goal does not touch this file, or the first case would fail.
        EXPECT_EQ(readFile(file) == before, c.storedBest == 5) << "nothing is written unless beaten";
        stage().advance(3.f);
    }
}

TEST_F(UntimedGame, HoldingOnThroughAKickRestartsTheChargeAtReady) {
    SceneBonusNoTimer* s = start();
    holdAndRelease(stage(), kick.hold);           // a goal, so the attempt goes on
    stage().touchDown(0, screenCentre(stage()));  // pressed again at once and held
    // Until "ready" the held ball does not charge (the kick is still running).
    stepUntil(
        stage(), [&] { return s->getBalls().size() == 2; }, 120);
    EXPECT_FLOAT_EQ(s->getBalls().back().angle, 10.f);
    stage().touchUp(0, screenCentre(stage()));  // released while the kick runs: nothing happens
    EXPECT_FLOAT_EQ(s->getBalls().back().angle, 10.f);
    EXPECT_FALSE(s->getBalls().back().ball->isVisible());

    stage().touchDown(0, screenCentre(stage()));
    // Counted after the press, so a sound made by the press itself would already be included and
    // the one added later can only come from "ready".
    const int preKicks = count(stage().audio().effectsPlayed(), "sounds/pre_kick.mp3");
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);
    // "ready" found the finger down and went straight into the next charge.
    EXPECT_EQ(count(stage().audio().effectsPlayed(), "sounds/pre_kick.mp3"), preKicks + 1);
    EXPECT_EQ(s->getPlayer()->getAnimation(), "kick_charging");
    // At 65 degrees a second, 2 s would lead to 140 degrees. The limit of 80 is reached after 70 /
    // 65, about 1.1 s.
    stage().advance(2.f);
    EXPECT_FLOAT_EQ(s->getBalls().back().angle, 80.f) << "the angle stops at 80";
    stage().touchUp(0, screenCentre(stage()));
    EXPECT_EQ(s->getPlayer()->getAnimation(), "kick");
}

TEST_F(UntimedGame, TwoBallsMissingInTheSameFrameEndTheAttemptOnce) {
    SceneBonusNoTimer* s = start();
    // 70 frames would charge to 10 + 65 * 70 / 60 = 85.8 degrees, so this ball leaves at the limit
    // of 80 and is still in the air when the flat one is launched.
    holdAndRelease(stage(), 70);  // steep: long in the air
    stepUntil(
        stage(), [&] { return s->getCanKick(); }, 120);
    holdAndRelease(stage(), 0);
    // Index 1 exists by now, because the second ball is spawned before kicking is allowed again.
    stepUntil(
        stage(), [&] { return s->getBalls()[1].ball->isVisible(); }, 120);
    ASSERT_TRUE(s->getBalls()[0].ball->isVisible());
    ASSERT_TRUE(s->getBalls()[1].ball->isVisible());
    ASSERT_EQ(scene(), s);
    // Both flying balls drop below the screen at once.
    s->getBalls()[0].ball->setPosition(300.f, -500.f);
    s->getBalls()[1].ball->setPosition(400.f, -500.f);
    // Both balls are out in the same update, so the end has to be logged once for the attempt and
    // not once for each ball.
    stage().step();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(s->isUpdateScheduled());
    // The missed balls stay where they are.
    EXPECT_EQ(s->getBalls()[0].ball->getParent(), s);
    EXPECT_EQ(s->getBalls()[1].ball->getParent(), s);
    stepUntil(stage(), [&] { return scene() && scene() != s; });
    // Counted again after the change of scene, which would show a second event sent during the
    // fade.
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
