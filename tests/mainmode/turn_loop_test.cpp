// The turn loop through real touches and fixed frames: aim, pass, flight, catches, the camera,
// coins and the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/scene.h"
#include "gameplay/layer_background.h"
#include "kit/nodes/node_spine.h"
#include "mainmode/pass_flight.h"
#include "mainmode/run_stage.h"

namespace {

// Opens the catch itself, so a test can fix the zone a ball arrives in.
class OpenGameplay : public LayerGameplay {
  public:
    ENG_CREATE_FUNC(OpenGameplay)
    using LayerGameplay::catchBall;
};

class TurnLoop : public ::testing::Test {
  protected:
    LayerGameplay* start(bool fromMenu = false, uint32_t seed = 1) {
        layer = run.start(fromMenu, seed, true);
        return layer;
    }
    Stage& stage() { return run.stage(); }
    ObjectPlayer* thrower() { return layer->getThrower(); }
    const std::vector<LayerGameplay::PLATFORM_CONFIG>& platforms() { return layer->getPlatforms(); }
    // The entry after the thrower's (the next platform).
    const LayerGameplay::PLATFORM_CONFIG& next() { return *(run.entryOf(thrower()) + 1); }
    bool played(const std::string& sound) {
        const auto all = stage().audio().played();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }
    int countPlayed(const std::string& prefix) {
        int n = 0;
        for (const std::string& s : stage().audio().played()) n += s.rfind(prefix, 0) == 0;
        return n;
    }

    RunStage run;
    LayerGameplay* layer = nullptr;
};

TEST_F(TurnLoop, TapPassesLowAtMinus20AndTheInputStaysOffInFlight) {
    start();
    ObjectPlayer* passer = thrower();
    stage().step();
    stage().audio().clear();
    stage().tap(run.centre());
    EXPECT_EQ(passer->getAnimation(), "pass_low");
    EXPECT_TRUE(played("sounds/pre_throw.mp3"));
    EXPECT_FALSE(layer->getInput()->getButtonEnabled());
    ASSERT_TRUE(run.stepUntil([&] { return run.inFlight(); }));
    EXPECT_TRUE(layer->getFootball()->isVisible());
    const eng::Vec2 v = pass_flight::launchVelocity(-20.f, 1920.f);
    EXPECT_FLOAT_EQ(layer->getBallVelocity().x, v.x);
    EXPECT_NEAR(layer->getBallVelocity().y, v.y, 1920.f * 0.6f / 60.f + 0.01f);
    EXPECT_FLOAT_EQ(layer->getAimAngle(), -20.f);
    EXPECT_EQ(countPlayed("sounds/throw_"), 1);
    // Everyone but the passer may catch now.
    for (const auto& e : platforms()) EXPECT_EQ(e.player->getPlayerCatching(), e.player != passer);

    // Pressing in flight does nothing.
    stage().audio().clear();
    const eng::Vec2 before = layer->getBallVelocity();
    run.press();
    stage().frames(10);
    EXPECT_FALSE(played("sounds/pre_throw.mp3"));
    EXPECT_FLOAT_EQ(layer->getAimAngle(), -20.f);
    EXPECT_FLOAT_EQ(layer->getBallVelocity().x, before.x);
    run.release();
}

TEST(TurnLoopRuns, HoldingRaisesTheAngleTo65AndPassesHighAbove45) {
    const struct {
        float seconds;
        float angle;
        const char* animation;
    } cases[] = {{0.5f, -20.f + 110.f * 30.f / 60.f, "pass_low"},
                 {0.78f, 65.f, "pass_high"},
                 {1.5f, 65.f, "pass_high"}};
    for (const auto& c : cases) {
        RunStage fresh;
        LayerGameplay* l = fresh.start(false, 1, true);
        ObjectPlayer* passer = l->getThrower();
        fresh.press();
        EXPECT_EQ(passer->getAnimation(), "pass_ready");
        fresh.stage().advance(c.seconds);
        EXPECT_NEAR(l->getAimAngle(), c.angle, 0.01f) << c.seconds;
        fresh.release();
        EXPECT_EQ(passer->getAnimation(), c.animation) << c.seconds;
        ASSERT_TRUE(fresh.stepUntil([&] { return fresh.inFlight(); }));
        const eng::Vec2 v = pass_flight::launchVelocity(c.angle, 1920.f);
        EXPECT_NEAR(l->getBallVelocity().x, v.x, 0.01f) << c.seconds;
    }
}

TEST_F(TurnLoop, PlannedPassIsCaughtScoresTheCatchersNumberAndTheCameraMovesOn) {
    start();
    stage().step();
    const auto target = next();
    const pass_planner::Plan plan = pass_planner::plan(layer);
    ASSERT_TRUE(plan.reachesMate);
    run.pass(plan.holdFrames);
    ASSERT_TRUE(run.stepUntil([&] { return run.inFlight(); }));
    // The receiver turns to meet the ball before it arrives.
    ASSERT_TRUE(run.stepUntil([&] { return target.player->getPlayerCatchingAnimated() || thrower(); }));
    EXPECT_EQ(target.player->getAnimation(), "catching_idle");
    ASSERT_TRUE(run.stepUntil([&] { return thrower() != nullptr; }));

    EXPECT_EQ(thrower(), target.player);
    EXPECT_EQ(layer->getCurrentPlatform(), target.platform);
    EXPECT_EQ(layer->getScore(), target.platform->getPlatformIndex());
    EXPECT_FALSE(layer->getFootball()->isVisible());
    EXPECT_EQ(layer->getBallVelocity(), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(target.player->getAnimation().rfind("catch_", 0), 0u) << target.player->getAnimation();
    EXPECT_EQ(countPlayed("sounds/catch_"), 1);
    for (const auto& e : platforms()) {
        EXPECT_FALSE(e.player->getPlayerCatching());
        EXPECT_FALSE(e.player->getPlayerCatchingAnimated());
    }
    EXPECT_FALSE(layer->getInput()->getButtonEnabled());
    EXPECT_EQ(run.delegate.coins, 0);  // the first pass of a run never earns a coin

    // "turn2" follows; its "turn_start" moves the camera, its "turn_end" gives the input back.
    const float mapX = layer->getMap()->getPositionX();
    ASSERT_TRUE(run.stepUntil([&] { return target.player->getAnimation() == "turn2"; }));
    ASSERT_TRUE(run.stepUntil([&] { return layer->getMap()->getPositionX() != mapX; }));
    EXPECT_FALSE(layer->getInput()->getButtonEnabled());
    ASSERT_TRUE(run.stepUntil([&] { return layer->getInput()->getButtonEnabled(); }));
    stage().advance(0.3f);
    // The ball in the catcher's hand at "turn_start" is brought to where the first platform stood,
    // 0.15 of the screen; the turn swings the hand, so the catcher ends within a hand's reach of it.
    const float feetOnScreen = layer->getMap()->convertToWorldSpace(target.player->getPosition()).x;
    EXPECT_NEAR(feetOnScreen, 1080.f * 0.15f, 1080.f * 0.1f);
    EXPECT_TRUE(target.player->getPlayerIdling());
}

TEST(TurnLoopRuns, CatchAnimationFollowsTheZoneAndTwoOfThemBurst) {
    const struct {
        pass_flight::Catch kind;
        const char* main;
        const char* variant;
        bool mainBursts, variantBursts;
    } cases[] = {{pass_flight::Catch::Top, "catch_3", "catch_3a", false, false},
                 {pass_flight::Catch::High, "catch_2", "catch_2a", true, false},
                 {pass_flight::Catch::Low, "catch_1", "catch_1a", false, false},
                 {pass_flight::Catch::Zero, "catch_0", "catch_0a", false, true}};
    for (const auto& c : cases) {
        bool sawMain = false, sawVariant = false;
        for (uint32_t seed = 1; seed <= 12 && !(sawMain && sawVariant); ++seed) {
            RunStage fresh;
            eng::setRandomSeed(seed);
            OpenGameplay* l = OpenGameplay::create();
            l->setLayerGameplayDelegate(&fresh.delegate);
            fresh.game.data()->setBool("tutorial_shown", true);
            fresh.stage().run(screenkit::wrapContent(l));
            l->assemble(false);
            const auto entry = l->getPlatforms()[1];
            const size_t before = l->getMap()->getChildrenCount();
            l->catchBall(entry.platform, entry.player, c.kind);
            const std::string played = entry.player->getAnimation();
            const bool bursts = l->getMap()->getChildrenCount() == before + 1;
            if (played == c.main) {
                sawMain = true;
                EXPECT_EQ(bursts, c.mainBursts) << played;
            } else {
                ASSERT_EQ(played, c.variant);
                sawVariant = true;
                EXPECT_EQ(bursts, c.variantBursts) << played;
            }
        }
        EXPECT_TRUE(sawMain && sawVariant) << c.main;
    }
}

// Catches forced on chosen platforms, the rest of the turn through real frames.
class ForcedCatches : public TurnLoop {
  protected:
    void SetUp() override {
        run.game.data()->setBool("tutorial_shown", true);
        eng::setRandomSeed(21);
        open = OpenGameplay::create();
        open->setLayerGameplayDelegate(&run.delegate);
        stage().run(screenkit::wrapContent(open));
        open->assemble(false);
        layer = run.layer = open;
    }
    // The entry with platform number n (generated on demand by moving the camera on).
    LayerGameplay::PLATFORM_CONFIG entry(int n) {
        for (int guard = 0; guard < 100; ++guard) {
            for (const auto& e : platforms()) {
                if (e.platform->getPlatformIndex() == n) return e;
            }
            layer->getMap()->setPositionX(layer->getMap()->getPositionX() - 200.f);
            stage().step();
        }
        return {};
    }
    void catchOn(int n, pass_flight::Catch kind = pass_flight::Catch::Low) {
        const auto e = entry(n);
        ASSERT_NE(e.platform, nullptr);
        open->catchBall(e.platform, e.player, kind);
    }
    OpenGameplay* open = nullptr;
};

TEST_F(ForcedCatches, CoinForSkippingAPlatformButNotOnTheFirstPassOrTheNext) {
    const struct {
        int platform;
        int coinsAfter;
    } turns[] = {{3, 0}, {5, 1}, {6, 1}, {8, 2}, {9, 2}, {12, 3}};
    for (const auto& t : turns) {
        if (!entry(t.platform).player->getPlayerFriendly()) continue;  // the seed has an opponent there
        catchOn(t.platform);
        EXPECT_EQ(layer->getScore(), t.platform);
        EXPECT_EQ(run.delegate.coins, t.coinsAfter) << t.platform;
        stage().advance(1.5f);
    }
    // The award shows "+1" and a coin above the platform, both gone once faded.
    EXPECT_TRUE(run.delegate.losses.empty());
}

TEST_F(ForcedCatches, PassingOverAnOpponentCountsAsASkip) {
    int e = 0;
    for (int n = 3; n < 40 && !e; ++n) {
        if (!entry(n).player->getPlayerFriendly()) e = n;
    }
    ASSERT_GT(e, 3);
    catchOn(e - 1);
    stage().advance(1.5f);
    const int before = run.delegate.coins;
    catchOn(e + 1);
    EXPECT_EQ(run.delegate.coins, before + 1);
}

TEST_F(ForcedCatches, CrowdCheersAtMostOnceEveryThreeSeconds) {
    stage().advance(3.1f);
    stage().audio().clear();
    catchOn(2);
    EXPECT_TRUE(played("sounds/crowd_yeah.mp3"));
    stage().advance(1.5f);
    stage().audio().clear();
    catchOn(3);
    EXPECT_FALSE(played("sounds/crowd_yeah.mp3"));
    EXPECT_EQ(countPlayed("sounds/catch_"), 1);
    stage().advance(1.7f);
    stage().audio().clear();
    catchOn(4);
    EXPECT_TRUE(played("sounds/crowd_yeah.mp3"));
}

TEST_F(ForcedCatches, InterceptionBoosEndsTheUpdateAndReportsTheLastTeamMateScoreLater) {
    catchOn(2);
    stage().advance(1.5f);
    int e = 0;
    for (int n = 3; n < 40 && !e; ++n) {
        if (!entry(n).player->getPlayerFriendly()) e = n;
    }
    ASSERT_GT(e, 0);
    stage().audio().clear();
    ObjectPlayer* opponent = entry(e).player;
    catchOn(e);
    EXPECT_TRUE(played("sounds/crowd_boo.mp3"));
    EXPECT_TRUE(played("sounds/miss.mp3"));
    EXPECT_FALSE(played("sounds/crowd_yeah.mp3"));
    const std::string a = opponent->getAnimation();
    EXPECT_TRUE(a == "enemy_catch2" || a == "enemy_catch4") << a;
    EXPECT_FALSE(layer->isUpdateScheduled());
    EXPECT_NE(layer->getChildByTag(LayerGameplay::kHelpTag), nullptr);
    stage().advance(0.7f);
    EXPECT_TRUE(run.delegate.losses.empty());
    stage().advance(0.1f);
    EXPECT_EQ(run.delegate.losses, std::vector<int>{2});
    EXPECT_EQ(layer->getChildByTag(LayerGameplay::kHelpTag), nullptr);
    stage().advance(2.f);
    EXPECT_EQ(run.delegate.losses.size(), 1u);
}

TEST_F(TurnLoop, BallBelowTheMapEndsTheRunAtOnce) {
    start();
    run.pass(0);
    ASSERT_TRUE(run.stepUntil([&] { return run.inFlight(); }));
    stage().audio().clear();
    layer->getFootball()->setPositionY(-layer->getFootball()->getBoundingBox().size.height);
    stage().step();
    EXPECT_EQ(run.delegate.losses, std::vector<int>{0});
    EXPECT_TRUE(played("sounds/miss.mp3"));
    EXPECT_FALSE(layer->isUpdateScheduled());
    EXPECT_EQ(layer->getChildByTag(LayerGameplay::kHelpTag), nullptr);
}

TEST(TurnLoopRuns, ZoomOutFromTheMenuStartsPlayAndAsksForTheTutorialOnce) {
    {
        RunStage run;
        LayerGameplay* layer = run.start(true, 1, false);
        layer->getInput()->setButtonEnabled(false);  // what the owner does behind the menu
        EXPECT_FLOAT_EQ(layer->getMap()->getScale(), 1.65f);
        EXPECT_FLOAT_EQ(layer->getMap()->getPositionX(), 540.f);
        run.stage().step();
        layer->zoomout();
        EXPECT_TRUE(run.game.data()->getBool("tutorial_shown"));
        EXPECT_EQ(run.delegate.tutorials, 1);
        run.stage().advance(0.45f);
        EXPECT_FALSE(layer->getInput()->getButtonEnabled());
        run.stage().advance(0.1f);
        EXPECT_TRUE(layer->getInput()->getButtonEnabled());
        EXPECT_FLOAT_EQ(layer->getMap()->getScale(), 1.f);
        EXPECT_FLOAT_EQ(layer->getMap()->getPositionX(), 1080.f * 0.15f);
    }
    RunStage later;  // the same device afterwards: the tutorial is not asked for again
    LayerGameplay* again = later.start(true, 1, true);
    again->zoomout();
    later.stage().advance(0.6f);
    EXPECT_EQ(later.delegate.tutorials, 0);
}

TEST_F(TurnLoop, HelpButtonTakesTouchesThreeTimesItsSizeAndAsksForTheTutorial) {
    start();
    eng::Node* help = layer->getChildByTag(LayerGameplay::kHelpTag);
    ASSERT_NE(help, nullptr);
    const eng::Rect box = help->getBoundingBox();
    stage().step();
    stage().tap({box.getMidX() + box.size.width * 1.4f, box.getMidY() - box.size.height * 1.4f});
    EXPECT_EQ(run.delegate.tutorials, 1);
    EXPECT_TRUE(played("sounds/button_click.mp3"));
    EXPECT_TRUE(stage().logContains("button press gameplay tutorial"));
    stage().tap({box.getMidX() + box.size.width * 1.6f, box.getMidY()});
    EXPECT_EQ(run.delegate.tutorials, 1);
}

}  // namespace

namespace {

size_t countNodes(eng::Node* node) {
    size_t n = 1;
    for (eng::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// A long run must not pile up catch bursts, "+1" texts and coin icons: each goes once played.
TEST_F(ForcedCatches, ALongRunOfCatchesDoesNotGrowTheNodeTree) {
    int n = 2;
    size_t early = 0;
    int coinsEarly = 0;
    // Besides the pooled pairs and the ball the map holds only what is still playing.
    const auto transient = [&] {
        return layer->getMap()->getChildrenCount() - 1 -
               2 * (layer->getPlatforms().size() + layer->getRecycledPlatforms().size());
    };
    size_t mostTransient = 0;
    for (int catches = 1; catches <= 200; ++catches) {
        // The next team-mate, skipping one now and then for a coin.
        n += (catches % 3 == 0) ? 2 : 1;
        while (!entry(n).player->getPlayerFriendly()) ++n;
        // High catches burst for "catch_2".
        catchOn(n, pass_flight::Catch::High);
        stage().advance(0.2f);
        mostTransient = std::max(mostTransient, transient());
        stage().advance(1.3f);
        if (catches == 40) {
            early = countNodes(stage().scene());
            coinsEarly = run.delegate.coins;
        }
    }
    ASSERT_TRUE(run.delegate.losses.empty());
    EXPECT_GT(run.delegate.coins, coinsEarly + 40);
    // Bursts and rewards overlap for a moment at most; none is left behind.
    EXPECT_GT(mostTransient, 0u);
    EXPECT_LE(mostTransient, 3u);
    EXPECT_EQ(transient(), 0u);
    // The pool and the background's tiles vary a little with the layout; nothing accumulates.
    const size_t late = countNodes(stage().scene());
    EXPECT_LE(late, early + early / 5) << "early " << early << " late " << late;
    EXPECT_LE(layer->getPlatforms().size() + layer->getRecycledPlatforms().size(), 40u);
}

}  // namespace

namespace {

// A platform the camera reveals while the ball flies is as good a receiver as those that stood
// there at the throw (the throw only marks the players in play then).
TEST_F(TurnLoop, PlayersPlacedDuringAFlightMayCatchIt) {
    start();
    run.pass(30);
    ASSERT_TRUE(run.stepUntil([&] { return run.inFlight(); }));
    ObjectPlatform* last = platforms().back().platform;
    for (int i = 0; i < 20 && platforms().back().platform == last; ++i) {
        layer->getMap()->setPositionX(layer->getMap()->getPositionX() - 400.f);
        stage().step();
    }
    ASSERT_TRUE(run.inFlight());
    ASSERT_NE(platforms().back().platform, last);
    for (const auto& e : platforms()) {
        if (e.platform->getPlatformIndex() > last->getPlatformIndex()) {
            EXPECT_TRUE(e.player->getPlayerCatching());
        }
    }
}

// The background moves with the camera only: the first frame of a run, from the menu or not, leaves
// its bands where they were built.
TEST(TurnLoopRuns, FirstFrameDoesNotShiftTheBackground) {
    for (bool fromMenu : {false, true}) {
        RunStage fresh;
        LayerGameplay* l = fresh.start(fromMenu, 1, true);
        eng::Sprite* tile = l->getBackground()->getBandTiles(0).back();
        const float before = tile->getPositionX();
        fresh.stage().step();
        EXPECT_FLOAT_EQ(tile->getPositionX(), before) << fromMenu;
    }
}

}  // namespace
