// The main scene: the main mode's run with the menu, game over, tutorial and coin counter around
// it. Each child layer is created the first time it is needed and reports here through its
// delegate; this scene decides every scene change that leaves it (restart, home, the field-goal
// games, the shop). It keeps no game state of its own: scores and coins live in the game data.
//
// Build it through screenkit::createHomeScene() (the menu over the idle field) or
// createRestartScene() (a run under way at once), or createScene() plus assemble(menu).
#pragma once

#include "engine/scene/layer.h"
#include "mainmode/layer_gameplay_delegate.h"
#include "screens/layer_game_over_delegate.h"
#include "screens/layer_menu_delegate.h"

namespace eng {
class Scene;
}

class LayerCoins;
class LayerGameOver;
class LayerGameplay;
class LayerMenu;
class LayerTutorial;

class SceneMain : public eng::Layer,
                  public LayerGameOverDelegate,
                  public LayerGameplayDelegate,
                  public LayerMenuDelegate {
  public:
    // Child z-orders: the run, the menu and game over above it, the tutorial, the coins on top.
    static const int kGameplayZ = 0;
    static const int kMenuZ = 10;
    static const int kGameOverZ = 10;
    static const int kTutorialZ = 15;
    static const int kCoinsZ = 20;

    ENG_CREATE_FUNC(SceneMain)
    // An engine scene holding a new SceneMain (tag screenkit::kContentTag), not yet assembled.
    static eng::Scene* createScene();

    // The first entry only clears the flag; coming back (the pushed shop popped) assembles the menu
    // and the coins again, so a new balance and new items show.
    void onEnter() override;

    // withMenu: the menu over the idle field, input off until play; otherwise the run starts now.
    void assemble(bool withMenu);

    // Lazy getters: the first call creates the layer and adds it at its z-order.
    LayerCoins* getCoins();
    LayerGameOver* getGameOver();
    LayerGameplay* getGameplay();
    LayerMenu* getMenu();
    LayerTutorial* getTutorial();
    // The same layers if they exist now, without creating them.
    LayerMenu* getMenuShown() const { return menu; }
    LayerTutorial* getTutorialShown() const { return tutorial; }
    LayerGameOver* getGameOverShown() const { return gameOver; }

    void onGameOverButtonPressBonus() override;
    void onGameOverButtonPressRestart() override;
    void onGameOverButtonPressHome() override;
    void onGameOverButtonPressTwitter() override {}
    void onGameOverButtonPressFacebook() override {}
    void onGameOverButtonPressRate() override {}
    void onGameOverButtonPressShare() override {}
    void onGameOverButtonPressLeaderboards() override {}
    void onGameOverButtonPressShop() override {}

    void onGameplayLose(int score) override;
    void onGameplayTutorial() override;
    void onGameplayCoins() override;

    void onMenuButtonPressPlay() override;
    void onMenuButtonPressShop() override;
    void onMenuButtonPressLeaderboards() override;

  protected:
    SceneMain() = default;

    void closeTutorial();

    bool firstEntry = true;
    LayerCoins* coins = nullptr;
    LayerGameOver* gameOver = nullptr;
    LayerGameplay* gameplay = nullptr;
    LayerMenu* menu = nullptr;
    LayerTutorial* tutorial = nullptr;
};
