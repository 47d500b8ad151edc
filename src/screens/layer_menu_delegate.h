// What the menu reports to its owner, the main scene. Held as a non-owning pointer; the protected
// destructor keeps anyone from deleting an owner through it.
#pragma once

class LayerMenuDelegate {
  public:
    virtual void onMenuButtonPressPlay() = 0;
    virtual void onMenuButtonPressShop() = 0;
    virtual void onMenuButtonPressLeaderboards() = 0;

  protected:
    ~LayerMenuDelegate() = default;
};
