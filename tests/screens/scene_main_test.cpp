/*
 * Checks how SceneMain switches between menu, tutorial, run and game-over screen, and which scene
 * each way out leads to. The tests tap buttons, press the back key or call the scene's gameplay
 * callbacks directly, so a loss with a chosen score needs no played passes. home() and lost()
 * bring the scene to its two usual starting points and wait until the buttons have landed. After a
 * scene change the fade has to finish before running() or runningAs() is asked for the new
 * content. Progress is checked in the live game data and, where it must survive, through a new
 * SavedGameData.
 */
#include "screens/scene_main.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "fieldgoal/scene_bonus.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "gameplay/layer_coins.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "screenkit/scene_flow.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_tutorial.h"
#include "screens/screens_stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;
using B = LayerGameOver::Button;

// Colours of the coin label: dark over the field and the menu, white over the tutorial and the
// game-over screen. The label stays on top of them all, so the scene has to recolour it at each
// switch.
const eng::Color3B kDark{2, 50, 52};
const eng::Color3B kWhite{255, 255, 255};

class MainSceneTest : public ::testing::Test {
  protected:
    // The home main scene on stage, its menu landed.
    SceneMain* home(bool tutorialShown = true) {
        // Set before play is tapped, because that tap decides from this flag whether the tutorial
        // comes first. The default of true leads straight into the run.
        game.data()->setBool("tutorial_shown", tutorialShown);
        game.stage.run(screenkit::createHomeScene());
        game.stage.advance(1.f);
        return running();
    }
    // Looks up the content inside the scene on stage. The pointer is not owning: it is good only
    // while that scene lives, so tests fetch a new one after each change.
    SceneMain* running() const { return screenkit::contentOf<SceneMain>(game.stage.scene()); }
    template <typename T>
    T* runningAs() const {
        return screenkit::contentOf<T>(game.stage.scene());
    }
    // Taps a button and lets a scene change (0.4 s fade) finish.
    void tapAndSettle(eng::Node* node, float seconds = 1.f) {
        tapNode(game.stage, node);
        game.stage.advance(seconds);
    }
    eng::Color3B coinsColour(SceneMain* s) { return s->getCoins()->getLabelCoins()->getColor(); }
    // The main scene after a lost run, its buttons landed.
    SceneMain* lost(int score) {
        // Goes through the menu first, since the loss is reported to a scene whose run has begun.
        // The score is handed to the callback directly and does not come from the field.
        SceneMain* s = home();
        tapAndSettle(s->getMenuShown()->getButtonPlay());
        s->onGameplayLose(score);
        game.stage.advance(2.f);
        return s;
    }

    GameStage game;
};

TEST_F(MainSceneTest, HomeShowsTheMenuOverTheIdleFieldWithTheInputOff) {
    SceneMain* s = home();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), screenkit::kContentTag);
    ASSERT_NE(s->getMenuShown(), nullptr);
    // The stacking order from back to front is field 0, menu or game-over screen 10, tutorial 15,
    // coins 20.
    EXPECT_EQ(s->getMenuShown()->getLocalZOrder(), 10);
    EXPECT_EQ(s->getGameplay()->getLocalZOrder(), 0);
    EXPECT_EQ(s->getCoins()->getLocalZOrder(), 20);
    EXPECT_FALSE(s->getGameplay()->getInput()->getButtonEnabled());
    EXPECT_EQ(s->getGameOverShown(), nullptr);
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    EXPECT_EQ(coinsColour(s), kDark);
}

TEST_F(MainSceneTest, PlayRemovesTheMenuAndStartsTheRun) {
    SceneMain* s = home();
    tapAndSettle(s->getMenuShown()->getButtonPlay());
    // Play starts the run inside the same scene; only the menu layer goes away.
    EXPECT_EQ(running(), s);
    EXPECT_EQ(s->getMenuShown(), nullptr);
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    EXPECT_TRUE(s->getGameplay()->getInput()->getButtonEnabled());
}

TEST_F(MainSceneTest, FirstRunShowsTheTutorialAndClosingItBringsNoMenuBack) {
    SceneMain* s = home(false);
    tapAndSettle(s->getMenuShown()->getButtonPlay());
    // The flag is set when the tutorial is shown, not when it is closed, so it counts as seen even
    // if the player never taps the button.
    EXPECT_TRUE(game.data()->getBool("tutorial_shown"));
    EXPECT_EQ(s->getMenuShown(), nullptr);
    LayerTutorial* tutorial = s->getTutorialShown();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getLocalZOrder(), 15);
    EXPECT_EQ(coinsColour(s), kWhite);
    tapAndSettle(tutorial->getButtonGotIt());
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    EXPECT_EQ(s->getMenuShown(), nullptr);
    EXPECT_EQ(coinsColour(s), kDark);
    // The getter alone could be null while the layer stayed attached, so the children are searched
    // as well.
    for (eng::Node* child : s->getChildren()) EXPECT_EQ(dynamic_cast<LayerTutorial*>(child), nullptr);
}

TEST_F(MainSceneTest, TutorialOverTheMenuHidesItAndClosingShowsItAssembledAgain) {
    SceneMain* s = home();
    s->onGameplayTutorial();
    // The menu is hidden, not removed: its pointer stays valid under the tutorial, and closing has
    // something to bring back.
    EXPECT_FALSE(s->getMenuShown()->isVisible());
    game.stage.key(Key::KEY_BACK);  // closes the tutorial; the hidden menu's quit dialog stays shut
    game.stage.advance(1.f);
    ASSERT_NE(s->getMenuShown(), nullptr);
    EXPECT_TRUE(s->getMenuShown()->isVisible());
    EXPECT_EQ(s->getTutorialShown(), nullptr);
    EXPECT_EQ(coinsColour(s), kDark);
    // Assembling again repeats the entrance, so the second that has passed is needed for play to
    // be back at 1920 x 0.3 = 576.
    EXPECT_NEAR(s->getMenuShown()->getButtonPlay()->getPositionY(), 1920.f * 0.3f, 0.01f);
}

TEST_F(MainSceneTest, LosingShowsGameOverAndRaisesTheBestOnlyWhenBeaten) {
    const struct {
        int best, score;
        // One case above the old best, one equal to it and one below. The tie matters: 9 against 9
        // is not a new best.
        bool newBest;
    } cases[] = {{4, 9, true}, {9, 9, false}, {12, 9, false}};
    for (const auto& c : cases) {
        game.data()->setInt("score_best", c.best);
        SceneMain* s = lost(c.score);
        EXPECT_FALSE(s->getGameplay()->getInput()->getButtonEnabled());
        EXPECT_EQ(coinsColour(s), kWhite);
        LayerGameOver* over = s->getGameOverShown();
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->getLocalZOrder(), 10);
        eng::Node* best = over->getContent()->getChildByTag(LayerGameOver::kBestTag);
        // The node under the best tag is a text label for an ordinary result and some other kind
        // of node for a new best, so its type shows which variant was built.
        EXPECT_EQ(dynamic_cast<eng::Label*>(best) == nullptr, c.newBest) << c.best;
        EXPECT_EQ(game.data()->getInt("score_best"), std::max(c.best, c.score));
        // The best is also read back from the save, because a loss must store it at once and not
        // wait for a later save.
        EXPECT_EQ(SavedGameData().getInt("score_best"), std::max(c.best, c.score));
    }
}

TEST_F(MainSceneTest, RestartBuildsAFreshRunWithoutMenu) {
    SceneMain* s = lost(3);
    tapAndSettle(s->getGameOverShown()->getButton(B::Main));
    SceneMain* next = running();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, s);
    EXPECT_EQ(next->getMenuShown(), nullptr);
    EXPECT_EQ(next->getGameOverShown(), nullptr);
    EXPECT_TRUE(next->getGameplay()->getInput()->getButtonEnabled());
}

TEST_F(MainSceneTest, HomeAndTheBackKeyLeaveForOneNewMenuScene) {
    for (bool byKey : {false, true}) {
        SceneMain* s = lost(3);
        // Empties the log for each pass of the loop, so the count below covers this departure
        // alone.
        game.stage.clearLog();
        if (byKey) {
            game.stage.key(Key::KEY_BACK);
        } else {
            tapNode(game.stage, s->getGameOverShown()->getButton(B::Home));
        }
        // One frame puts the transition on stage; until the fade ends, it is the current scene and
        // the new main scene waits inside it.
        game.stage.step();
        auto* fade = dynamic_cast<eng::TransitionScene*>(game.stage.scene());
        ASSERT_NE(fade, nullptr);
        // Held, so a scene built later cannot reuse its address.
        eng::RefPtr<eng::Scene> target(fade->getInScene());
        // Into the fade: the old scene still listens for keys.
        game.stage.advance(0.1f);
        // The fade lasts 0.4 s, so these presses at about 0.1 s and 0.2 s both fall inside it. The
        // old scene must ignore them.
        game.stage.key(Key::KEY_BACK);
        game.stage.advance(0.1f);
        game.stage.key(Key::KEY_BACK);
        game.stage.advance(1.f);
        // Had a later key press started another change, a different scene would be on stage now.
        // Comparing with the held target shows it is the one the first press asked for.
        EXPECT_EQ(game.stage.scene(), target.get());
        int presses = 0;
        // The button and the back key write the same log line, so one count serves both ways home.
        for (const std::string& line : game.stage.log())
            presses += line.find("button press gameover home") != std::string::npos;
        EXPECT_EQ(presses, 1) << "a second scene change was asked for";
        SceneMain* next = running();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, s);
        EXPECT_NE(next->getMenuShown(), nullptr) << byKey;
    }
}

TEST_F(MainSceneTest, EarnedBonusOpensTheTimedFieldGoalGame) {
    // The run's 2 points are added to the 8 collected earlier, and 8 + 2 = 10 just meets the
    // target, so reaching it exactly is enough.
    game.data()->setInt("score_bonus", 10);
    game.data()->setInt("score_bonus_current", 8);
    SceneMain* s = lost(2);
    ASSERT_TRUE(s->getGameOverShown()->getBonus().earned());
    tapAndSettle(s->getGameOverShown()->getButton(B::Main));
    SceneBonus* bonus = runningAs<SceneBonus>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(bonus), nullptr);
}

TEST_F(MainSceneTest, LeaderboardsOnTheMenuOpensTheUntimedGame) {
    SceneMain* s = home();
    tapAndSettle(s->getMenuShown()->getButtonLeaderboard());
    // On the menu this button opens a game, while the button of that name on the game-over screen
    // leaves the scene as it is.
    EXPECT_NE(runningAs<SceneBonusNoTimer>(), nullptr);
}

TEST_F(MainSceneTest, GameOverButtonsThatOnlyReachTheDelegateChangeNothing) {
    SceneMain* s = lost(3);
    eng::Scene* scene = game.stage.scene();
    const int coins = game.data()->getInt("coins");
    LayerGameOver* over = s->getGameOverShown();
    // One scene and one game-over layer serve all five taps, so a button that closed or replaced
    // anything would also upset the taps after it.
    for (B b : {B::Share, B::Social, B::Leaderboard, B::Shop, B::Video})
        tapAndSettle(over->getButton(b), 0.6f);
    EXPECT_EQ(game.stage.scene(), scene);
    EXPECT_EQ(s->getGameOverShown(), over);
    EXPECT_EQ(game.data()->getInt("coins"), coins);
}

TEST_F(MainSceneTest, ComingBackFromAPushedSceneAssemblesMenuAndCoinsAgain) {
    SceneMain* s = home();
    // A pushed scene covers the main scene without destroying it, so the same object returns after
    // the pop and has to refresh what it shows.
    eng::Director::getInstance()->pushScene(eng::Scene::create());
    game.stage.advance(0.2f);
    // Bought something: the balance changed while the main scene was away.
    game.data()->setInt("coins", 42);
    eng::Director::getInstance()->popScene();
    game.stage.advance(1.f);
    ASSERT_EQ(running(), s);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "42");
    LayerMenu* menu = s->getMenuShown();
    ASSERT_NE(menu, nullptr);
    // The menu is assembled a second time on the same object, so old nodes must be gone: one logo,
    // one gradient and four buttons, not twice as many.
    int logos = 0, gradients = 0, buttons = 0;
    for (eng::Node* child : menu->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        logos += sprite && showsImage(sprite, "menu/logo.png");
        gradients += sprite && showsImage(sprite, "menu/gradient.png");
        buttons += dynamic_cast<vrk::VRKNodeButton*>(child) != nullptr;
    }
    EXPECT_EQ(logos, 1);
    EXPECT_EQ(gradients, 1);
    EXPECT_EQ(buttons, 4);
    // Leaving the stage and returning must not cost the menu its key handling.
    game.stage.key(Key::KEY_BACK);
    EXPECT_NE(menu->getChildByTag(LayerMenu::kQuitTag), nullptr);
}

TEST_F(MainSceneTest, ACoinOfTheRunIsBookedAndSaved) {
    SceneMain* s = home();
    // Changed after the scene was built, so the label still shows the older balance. The callback
    // has to count from the data: 9 + 1 = 10 in memory, in the save and on the label.
    game.data()->setInt("coins", 9);
    s->onGameplayCoins();
    EXPECT_EQ(game.data()->getInt("coins"), 10);
    EXPECT_EQ(SavedGameData().getInt("coins"), 10);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "10");
}

}  // namespace
