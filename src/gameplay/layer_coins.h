// The coin balance in the top-right corner: coin icon, a small "X" and the number, right-aligned.
// It is the only writer of the game data's "coins": every award or purchase goes through
// updateCoins(), which saves the game data at once and pops a bubble with the change.
#pragma once

#include "engine/core/vec2.h"
#include "engine/scene/layer.h"
#include "kit/store/secure_data_type.h"

namespace eng {
class Label;
}
namespace vrk {
class VRKNodeButton;
}

class LayerCoins : public eng::Layer {
  public:
    // Tag of the change bubble; a new change replaces the old bubble.
    static const int kBubbleTag = 4777;

    ENG_CREATE_FUNC(LayerCoins)

    // World position flying coins start from.
    virtual void setWorldPoint(eng::Vec2 point) { worldPoint = point; }
    virtual eng::Vec2 getWorldPoint() { return worldPoint; }

    // Shows the game data's balance.
    void assemble();
    // Adds delta (negative for purchases) to "coins", saves, refreshes and pops the change bubble.
    // With flyCoins and a positive delta, up to 5 coins fly from the world point to the icon.
    void updateCoins(int delta, bool flyCoins);
    // The number and the row's layout from the shown balance.
    void updateValue();
    // 0 dark teal (the initial colour), 1 white; other modes change nothing.
    void updateColor(int mode);

    eng::Vec2 getCoinsPosition();
    vrk::VRKNodeButton* getButtonCoins();
    // Also creates the "X".
    eng::Label* getLabelCoins();
    eng::Label* getLabelTimes() const { return labelTimes; }
    int getCoinsShown() { return coinsShown.getInt(); }

  protected:
    LayerCoins() = default;

    void flyCoin();

    vrk::VRKSecureDataType coinsShown;
    vrk::VRKNodeButton* buttonCoins = nullptr;
    eng::Label* labelCoins = nullptr;
    eng::Label* labelTimes = nullptr;
    eng::Vec2 worldPoint;
};
