/*
 * Coordinates the layers of one run: field, coin counter, menu, tutorial and game-over screen.
 * Each is created by its getter on first use and stacked by a z constant, so the order of creation
 * does not decide what covers what. The layers report back through delegate calls and callbacks,
 * which switch input, recolour the coins or change the scene. A null field means that the layer
 * does not exist, and the code relies on this for the menu and the tutorial, which are removed
 * while the scene lives on.
 */
#include "screens/scene_main.h"

#include "data/data_external_user.h"
#include "engine/scene/scene.h"
#include "gameplay/layer_coins.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "screenkit/screen_kit.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_tutorial.h"

namespace {

// The coin counter's two text colours: dark on the field, white over the dimmed screens.
const int kCoinsDark = 0;
const int kCoinsWhite = 1;

}  // namespace

eng::Scene* SceneMain::createScene() {
    return screenkit::wrapContent(SceneMain::create());
}

eng::Scene* screenkit::createHomeScene() {
    return makeContentScene<SceneMain>(true);
}

eng::Scene* screenkit::createRestartScene() {
    return makeContentScene<SceneMain>(false);
}

void SceneMain::onEnter() {
    eng::Layer::onEnter();
    // The first entry is left to assemble(). Later ones come when a scene pushed over this one,
    // such as the shop, is popped; the menu and the coin counter are then rebuilt to show current
    // data.
    if (firstEntry) {
        firstEntry = false;
        return;
    }
    getMenu()->assemble();
    getCoins()->assemble();
}

void SceneMain::assemble(bool withMenu) {
    getCoins()->assemble();
    getGameplay()->assemble(withMenu);
    if (withMenu) {
        // The field is already assembled and visible behind the menu, so its input is switched off
        // to keep touches from playing it.
        getGameplay()->getInput()->setButtonEnabled(false);
        getMenu()->assemble();
    }
}

LayerCoins* SceneMain::getCoins() {
    // The field alone decides whether a layer is created, so code that removes a layer must also
    // null its field, or the getter would hand out the removed one.
    if (!coins) {
        coins = LayerCoins::create();
        addChild(coins, kCoinsZ);
    }
    return coins;
}

LayerGameOver* SceneMain::getGameOver() {
    if (!gameOver) {
        gameOver = LayerGameOver::create();
        gameOver->setLayerGameOverDelegate(this);
        addChild(gameOver, kGameOverZ);
    }
    return gameOver;
}

LayerGameplay* SceneMain::getGameplay() {
    if (!gameplay) {
        gameplay = LayerGameplay::create();
        gameplay->setLayerGameplayDelegate(this);
        addChild(gameplay, kGameplayZ);
    }
    return gameplay;
}

LayerMenu* SceneMain::getMenu() {
    if (!menu) {
        menu = LayerMenu::create();
        menu->setLayerMenuDelegate(this);
        addChild(menu, kMenuZ);
    }
    return menu;
}

LayerTutorial* SceneMain::getTutorial() {
    if (!tutorial) {
        tutorial = LayerTutorial::create();
        addChild(tutorial, kTutorialZ);
    }
    return tutorial;
}

// ---------------------------------------------------------------------------------------------
// Menu

void SceneMain::onMenuButtonPressPlay() {
    // zoomout() may open the tutorial (the first run), which hides the menu; it goes for good here.
    getGameplay()->zoomout();
    // Comes after zoomout(), which may already have hidden the menu for the tutorial. With the
    // field null, closeTutorial() later skips the menu instead of bringing it back.
    if (menu) {
        menu->removeFromParent();
        menu = nullptr;
    }
}

void SceneMain::onMenuButtonPressShop() {
    // Pushed, not replaced: this scene stays alive underneath and onEnter() runs again on return.
    screenkit::pushShopScene();
}

void SceneMain::onMenuButtonPressLeaderboards() {
    screenkit::replaceSceneWithFade(screenkit::createBonusNoTimerScene());
}

// ---------------------------------------------------------------------------------------------
// Game over

void SceneMain::onGameOverButtonPressBonus() {
    screenkit::replaceSceneWithFade(screenkit::createBonusScene());
}

void SceneMain::onGameOverButtonPressRestart() {
    // A restart builds a whole new SceneMain, so no layer of the finished run has to be reset.
    screenkit::replaceSceneWithFade(screenkit::createRestartScene());
}

void SceneMain::onGameOverButtonPressHome() {
    screenkit::replaceSceneWithFade(screenkit::createHomeScene());
}

// ---------------------------------------------------------------------------------------------
// The run

void SceneMain::onGameplayLose(int score) {
    getGameplay()->getInput()->setButtonEnabled(false);
    getCoins()->updateColor(kCoinsWhite);
    auto data = DataExternalUser::getInstance();
    // Only a greater score is a new best; an equal one leaves the file alone.
    const bool newBest = score > data->getInt("score_best");
    // Stored before the game-over screen is assembled, because assembling saves the game data and
    // the new best goes into that same save. With a best of 30, a score of 31 is stored and passed
    // on as a new best.
    if (newBest) data->setInt("score_best", score);
    getGameOver()->assemble(score, newBest);
}

void SceneMain::onGameplayTutorial() {
    // Hidden rather than removed, so closeTutorial() can show it again; there is no menu when the
    // tutorial opens during a run.
    if (menu) menu->setVisible(false);
    getCoins()->updateColor(kCoinsWhite);
    getTutorial()->assemble();
    tutorial->setOnBackPress([this] { closeTutorial(); });
}

void SceneMain::closeTutorial() {
    if (menu) {
        menu->setVisible(true);
        // Rebuilding gives the menu fresh buttons, which fly in again.
        menu->assemble();
    }
    getCoins()->updateColor(kCoinsDark);
    if (tutorial) {
        // Kept for last, since this runs inside the tutorial's own callback and removal may
        // destroy that layer. Nulling the field makes the next opening start with a new layer, as
        // its assemble() is meant to run once.
        tutorial->removeFromParent();
        tutorial = nullptr;
    }
}

void SceneMain::onGameplayCoins() {
    getCoins()->updateCoins(1, false);
}
