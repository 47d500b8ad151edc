// What the game's two modal dialogs (tutorial, quit) share: the dimmed backdrop that swallows every
// touch their own buttons do not take, the back key, and on_back, the owner's idea of closing.
#pragma once

#include <functional>

#include "engine/scene/layer.h"
#include "kit/input/input_keyboard.h"

namespace vrk {
class VRKNodeButton;
}

class LayerDialog : public eng::Layer, public vrk::VRKInputKeyboard {
  public:
    using BackCallback = std::function<void()>;

    // Store and return a copy. The owner's function usually removes the dialog.
    virtual void setOnBackPress(const BackCallback& callback) { on_back = callback; }
    virtual BackCallback getOnBackPress() { return on_back; }

    // The dimmer and the invisible full-screen touch blocker below every other child.
    vrk::VRKNodeButton* assembleBackdrop();
    // The back key (code 6) runs on_back; other keys do nothing. Once, while building.
    void assembleBackKey();

  protected:
    LayerDialog() = default;

    // Runs a copy: on_back may remove this dialog, and with it the function being run.
    void back();

    BackCallback on_back = [] {};
};
