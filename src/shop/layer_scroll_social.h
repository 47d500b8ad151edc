// The modal panel over the shop for the socially locked entries: the shop darkened, a pop-up with
// the locked picture, a go-to button, a caption and a close button. Go-to calls OnLock (the shop
// closes the panel and unlocks the entry for free), close calls OnBack. It opens no page and
// records nothing, and a full-screen blocker keeps every other touch from the shop below.
#pragma once

#include <functional>

#include "engine/scene/layer.h"

namespace eng {
class Sprite;
}
namespace vrk {
class VRKNodeButton;
}

class LayerScrollSocial : public eng::Layer {
  public:
    using Callback = std::function<void()>;

    static constexpr int NETWORK_FACEBOOK = 0;
    static constexpr int NETWORK_TWITTER = 1;

    ENG_CREATE_FUNC(LayerScrollSocial)

    virtual void setOnBack(const Callback& callback) { OnBack = callback; }
    virtual Callback getOnBack() { return OnBack; }
    virtual void setOnLock(const Callback& callback) { OnLock = callback; }
    virtual Callback getOnLock() { return OnLock; }

    // Builds the panel for a network; any other value leaves out the picture, go-to and caption.
    void assemble(int network);

    vrk::VRKNodeButton* getBlocker() const { return blocker; }
    eng::Sprite* getPopup() const { return popup; }
    // Null for an unknown network.
    vrk::VRKNodeButton* getButtonGoTo() const { return buttonGoTo; }
    vrk::VRKNodeButton* getButtonClose() const { return buttonClose; }

  protected:
    LayerScrollSocial() = default;

    Callback OnBack = [] {};
    Callback OnLock = [] {};
    vrk::VRKNodeButton* blocker = nullptr;
    eng::Sprite* popup = nullptr;
    vrk::VRKNodeButton* buttonGoTo = nullptr;
    vrk::VRKNodeButton* buttonClose = nullptr;
};
