// The title screen over the idle field of the main scene: gradient, logo, the big play button and a
// row of shop, sound and leaderboard buttons that fly in from below. Every button but the sound
// switch goes to the delegate; the back key opens the quit dialog.
#pragma once

#include "engine/scene/layer.h"
#include "kit/input/input_keyboard.h"

namespace eng {
class Sprite;
}
namespace vrk {
class VRKNodeButton;
}

class LayerMenuDelegate;

class LayerMenu : public eng::Layer, public vrk::VRKInputKeyboard {
  public:
    // Tag of the open quit dialog; z-order above everything.
    static const int kQuitTag = 88254;

    ENG_CREATE_FUNC(LayerMenu)

    virtual void setLayerMenuDelegate(LayerMenuDelegate* delegate) { layerMenuDelegate = delegate; }
    virtual LayerMenuDelegate* getLayerMenuDelegate() { return layerMenuDelegate; }

    // Builds or rebuilds the screen: a fresh logo and buttons each time, the gradient and the back
    // key once.
    void assemble();
    // Replaces the four buttons; with flyIn they rise from below the screen one after another.
    void assembleButtons(bool flyIn);

    vrk::VRKNodeButton* getButtonPlay() const { return buttonPlay; }
    vrk::VRKNodeButton* getButtonShop() const { return buttonShop; }
    vrk::VRKNodeButton* getButtonSound() const { return buttonSound; }
    vrk::VRKNodeButton* getButtonLeaderboard() const { return buttonLeaderboard; }
    eng::Sprite* getLogo() const { return logo; }

  protected:
    LayerMenu() = default;

    void onPlay();
    void onShop();
    void onSound();
    void onLeaderboards();
    void openQuit();

    vrk::VRKNodeButton* buttonPlay = nullptr;
    vrk::VRKNodeButton* buttonShop = nullptr;
    vrk::VRKNodeButton* buttonSound = nullptr;
    vrk::VRKNodeButton* buttonLeaderboard = nullptr;
    eng::Sprite* logo = nullptr;
    LayerMenuDelegate* layerMenuDelegate = nullptr;
    bool assembled = false;
};
