// Whole runs of the main scene played like a person: the menu's play, planned passes caught by
// team-mates, a pass that loses, the game-over screen and where its buttons lead.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/random.h"
#include "engine/scene/label.h"
#include "fieldgoal/scene_bonus.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "gameplay/layer_coins.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_planner.h"
#include "screenkit/scene_flow.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_tutorial.h"
#include "screens/scene_main.h"
#include "screens/screens_stage.h"

namespace {

using B = LayerGameOver::Button;

const eng::Color3B kDark{2, 50, 52};
const eng::Color3B kWhite{255, 255, 255};

// Plays through the same input a player has: touches, buttons and keys. Scores and losses come
// from the simulated run itself, so the helpers wait for a state and not for a fixed time, with a
// frame limit to keep a stuck run from hanging the test.
class MainRun : public ::testing::Test {
  protected:
    Stage& stage() { return game.stage; }
    SceneMain* running() { return screenkit::contentOf<SceneMain>(stage().scene()); }
    // The condition is tested before each step, so one that already holds costs no frame. When the
    // limit is reached the final test still decides the result, and callers that ignore it must
    // check the state themselves.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int n = 0; n < maxFrames && !done(); ++n) stage().step();
        return done();
    }
    // The moment a pass can be made: someone has the ball, input is on and the run is not over. It
    // turns true again after a catch, which makes it the signal for the end of a successful pass
    // too.
    static bool holding(LayerGameplay* g) {
        return g->getThrower() && g->getInput()->getButtonEnabled() && !g->getLost();
    }
    // The length of the hold sets the pass; the touch point stays at the centre of the screen.
    // Zero frames is a plain tap.
    void pass(int holdFrames) {
        const eng::Vec2 centre(stage().frameSize().width * 0.5f, stage().frameSize().height * 0.5f);
        stage().touchDown(0, centre);
        stage().frames(holdFrames);
        stage().touchUp(0, centre);
    }
    // One pass planned to reach the next team-mate; true when one caught it.
    bool plannedTurn(SceneMain* s) {
        LayerGameplay* g = s->getGameplay();
        // The plan is made from the current state of the field, so it has to wait until a player
        // holds the ball.
        if (!stepUntil([&] { return holding(g); })) return false;
        const int before = g->getScore();
        pass(pass_planner::plan(g).holdFrames);
        // This wait tests before it steps, so it relies on the release having ended holding(). A
        // pass that neither lands nor loses runs into the limit and then fails the score
        // comparison below.
        stepUntil([&] { return holding(g) || g->getLost(); }, 1200);
        return !g->getLost() && g->getScore() > before;
    }
    // Taps (flat passes that drop) until the run is lost and the game-over screen has landed.
    LayerGameOver* loseRun(SceneMain* s) {
        LayerGameplay* g = s->getGameplay();
        for (int i = 0; i < 20 && !s->getGameOverShown(); ++i) {
            // A lost run is never holding, so after a loss this keeps stepping until the game-over
            // screen appears. Twenty passes are the limit; if none loses, the caller gets null.
            stepUntil([&] { return holding(g) || s->getGameOverShown(); });
            if (s->getGameOverShown()) break;
            pass(0);
            stepUntil([&] { return holding(g) || s->getGameOverShown(); }, 1200);
        }
        stage().advance(2.5f);
        return s->getGameOverShown();
    }
    SceneMain* playFromTheMenu(bool tutorialShown) {
        game.data()->setBool("tutorial_shown", tutorialShown);
        stage().run(screenkit::createHomeScene());
        stage().advance(1.f);
        SceneMain* s = running();
        tapNode(stage(), s->getMenuShown()->getButtonPlay());
        stage().advance(0.6f);
        return s;
    }

    GameStage game;
};

TEST_F(MainRun, PlayTutorialCatchesLossRestartLossHome) {
    // Seeded before the scene is built, so the whole run draws from a known sequence.
    eng::setRandomSeed(11);
    SceneMain* s = playFromTheMenu(false);
    ASSERT_NE(s->getTutorialShown(), nullptr);
    tapNode(stage(), s->getTutorialShown()->getButtonGotIt());
    stage().step();
    EXPECT_EQ(s->getTutorialShown(), nullptr);

    int catches = 0;
    // Each caught pass adds one. After a loss the remaining turns return false, because holding()
    // can no longer come true.
    for (int i = 0; i < 4; ++i) catches += plannedTurn(s);
    ASSERT_GE(catches, 2) << "the planner should reach most team-mates";
    const int coins = game.data()->getInt("coins");

    LayerGameOver* over = loseRun(s);
    ASSERT_NE(over, nullptr);
    // Read now, while this scene is still on stage; the restart below replaces it.
    const int first = s->getGameplay()->getScore();
    EXPECT_GT(first, 0);
    EXPECT_EQ(SavedGameData().getInt("score_best"), first);
    EXPECT_EQ(SavedGameData().getInt("coins"), coins);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getColor(), kWhite);
    ASSERT_FALSE(over->getBonus().earned()) << "pick a seed whose first run stays below the target";

    tapNode(stage(), over->getButton(B::Main));
    stage().advance(0.5f);
    SceneMain* again = running();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, s);
    // No menu and no zoom: the player holds the ball and may pass at once.
    EXPECT_EQ(again->getMenuShown(), nullptr);
    // Checked without waiting, unlike in plannedTurn(), because a restarted run must be ready as
    // soon as the fade is over.
    EXPECT_TRUE(holding(again->getGameplay()));

    over = loseRun(again);
    ASSERT_NE(over, nullptr);
    const int second = again->getGameplay()->getScore();
    EXPECT_EQ(game.data()->getInt("score_best"), std::max(first, second));
    // The first run's points count towards the bonus as well, so the second may earn it, and the
    // way home then differs.
    if (over->getBonus().earned()) {
        stage().key(eng::EventKeyboard::KeyCode::KEY_BACK);  // home, out of sight on the bonus screen
    } else {
        tapNode(stage(), over->getButton(B::Home));
    }
    stage().advance(1.f);
    SceneMain* home = running();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, again);
    ASSERT_NE(home->getMenuShown(), nullptr);
    EXPECT_FALSE(home->getGameplay()->getInput()->getButtonEnabled());
    EXPECT_EQ(home->getCoins()->getLabelCoins()->getColor(), kDark);
}

TEST_F(MainRun, ARunThatReachesTheTargetOpensTheTimedBonus) {
    eng::setRandomSeed(11);
    // Two points are enough for the bonus. When it is earned the target rises from 2 to 12 and the
    // collected points return to 0, as checked after the loss.
    game.data()->setInt("score_bonus", 2);
    SceneMain* s = playFromTheMenu(true);
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    // Ends at two points or at the first failed turn; the assertion below tells the two apart. The
    // bonus is awarded on the game-over screen, so the run still has to be lost.
    while (s->getGameplay()->getScore() < 2 && plannedTurn(s)) {
    }
    ASSERT_GE(s->getGameplay()->getScore(), 2);
    LayerGameOver* over = loseRun(s);
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(over->getBonus().earned());
    EXPECT_EQ(SavedGameData().getInt("score_bonus"), 12);
    EXPECT_EQ(SavedGameData().getInt("score_bonus_current"), 0);
    tapNode(stage(), over->getButton(B::Main));
    stage().advance(1.f);
    SceneBonus* bonus = screenkit::contentOf<SceneBonus>(stage().scene());
    ASSERT_NE(bonus, nullptr);
    // The cast must fail: this is what separates the timed game from the untimed one.
    EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(bonus), nullptr);
}

TEST_F(MainRun, TheHelpButtonShowsTheTutorialDuringPlay) {
    SceneMain* s = playFromTheMenu(true);
    auto* help = dynamic_cast<vrk::VRKNodeButton*>(s->getGameplay()->getChildByTag(LayerGameplay::kHelpTag));
    ASSERT_NE(help, nullptr);
    tapNode(stage(), help);
    ASSERT_NE(s->getTutorialShown(), nullptr);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getColor(), kWhite);
    // Touches on the field reach the tutorial's backdrop, not the run.
    pass(10);
    // Still having a thrower means the ten-frame hold released no ball. The planned turn at the
    // end shows that the run goes on normally once the tutorial is closed.
    EXPECT_NE(s->getGameplay()->getThrower(), nullptr);
    tapNode(stage(), s->getTutorialShown()->getButtonGotIt());
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getColor(), kDark);
    EXPECT_TRUE(plannedTurn(s));
}

}  // namespace
