// The shop: the field behind, the coin counter, the player in a large preview on a patch of grass,
// and under it two lists hanging from the centre line, outfits on the left and balls on the right.
// Choosing an item dresses the preview at once, buying one takes the price through the coin counter
// (which saves), the social entries open the social panel. The back button and the back key leave:
// a pushed shop pops back to the main scene below it, one that replaced the main scene builds a new
// one with its menu.
//
// The menu opens it with screenkit::pushShopScene(); screenkit::createShopScene() builds one that
// replaces the running scene.
#pragma once

#include <functional>

#include "engine/scene/layer.h"
#include "kit/input/input_keyboard.h"

namespace eng {
class Sprite;
}
namespace vrk {
class VRKNodeButton;
}

class LayerBackground;
class LayerCoins;
class LayerScrollBalls;
class LayerScrollClothes;
class LayerScrollSocial;
class ObjectPlayer;

class SceneShop : public eng::Layer, public vrk::VRKInputKeyboard {
  public:
    static constexpr int kBackgroundZ = -10;
    static constexpr int kPlayerZ = 5;
    static constexpr int kCoinsZ = 20;
    static constexpr int kSocialZ = 100;
    // Tag of the open social panel.
    static constexpr int kSocialTag = 4110;

    ENG_CREATE_FUNC(SceneShop)

    // Builds the whole screen once. pushed: the back button pops the scene; otherwise it replaces
    // it with a new main scene showing the menu.
    void assemble(bool pushed);
    void assembleVisuals();
    void assembleButtons(bool pushed);

    // Lazy getters: the first call creates the child and adds it at its z-order.
    LayerBackground* getBackground();
    LayerCoins* getCoins();
    LayerScrollBalls* getScrollBalls();
    LayerScrollClothes* getScrollClothes();
    ObjectPlayer* getPlayer();

    vrk::VRKNodeButton* getButtonBack() const { return buttonBack; }
    eng::Sprite* getGrass() const { return grass; }
    eng::Sprite* getLineTop() const { return lineTop; }
    eng::Sprite* getLineBottom() const { return lineBottom; }
    eng::Sprite* getDivider() const { return divider; }
    // The open social panel, or null.
    LayerScrollSocial* getSocialShown() const;

  protected:
    SceneShop() = default;

    // Sizes and places a list hanging from the top of the lists at anchor x (0 right of the centre
    // line, 1 left of it) and gives it the shop's callbacks.
    void placeList(eng::Layer* list, float anchorX);
    // Stands the preview on the grass, as large as the room above it allows.
    void placePreview(ObjectPlayer* p);
    void openSocial(int network, const std::function<void()>& unlock);
    void back(bool pushed);

    eng::Sprite* lineTop = nullptr;
    eng::Sprite* divider = nullptr;
    eng::Sprite* lineBottom = nullptr;
    eng::Sprite* grass = nullptr;
    vrk::VRKNodeButton* buttonBack = nullptr;
    LayerBackground* background = nullptr;
    LayerCoins* coins = nullptr;
    LayerScrollBalls* scrollBalls = nullptr;
    LayerScrollClothes* scrollClothes = nullptr;
    ObjectPlayer* player = nullptr;
    // Set by the first back: a second in the same frame (the key and a tap) must not pop the main
    // scene too or build two.
    bool leaving = false;
};
