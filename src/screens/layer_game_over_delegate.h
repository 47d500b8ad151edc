// What the game-over screen reports to its owner, the main scene: one call per button. Held as a
// non-owning pointer; the protected destructor keeps anyone from deleting an owner through it.
#pragma once

class LayerGameOverDelegate {
  public:
    virtual void onGameOverButtonPressBonus() = 0;
    virtual void onGameOverButtonPressRestart() = 0;
    virtual void onGameOverButtonPressHome() = 0;
    virtual void onGameOverButtonPressTwitter() = 0;
    virtual void onGameOverButtonPressFacebook() = 0;
    virtual void onGameOverButtonPressRate() = 0;
    virtual void onGameOverButtonPressShare() = 0;
    virtual void onGameOverButtonPressLeaderboards() = 0;
    virtual void onGameOverButtonPressShop() = 0;

  protected:
    ~LayerGameOverDelegate() = default;
};
