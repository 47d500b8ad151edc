// "QUIT THE GAME?" with yes and no, opened by the back key on the menu. Yes saves the game data and
// ends the process with status 0; no and the back key run on_back.
#pragma once

#include <functional>

#include "screens/layer_dialog.h"

class LayerQuit : public LayerDialog {
  public:
    // Ends the process with the status. Tests install one that only records.
    using ProcessExit = std::function<void(int status)>;

    ENG_CREATE_FUNC(LayerQuit)

    // Null restores the real exit (std::exit).
    static void setProcessExit(ProcessExit exit);

    // Once, after the owner has added the layer.
    void assemble();

    vrk::VRKNodeButton* getButtonYes() const { return yes; }
    vrk::VRKNodeButton* getButtonNo() const { return no; }

  protected:
    LayerQuit() = default;

    // The game data first: the sound switch, for one, is not saved until the next save.
    void quit();

    vrk::VRKNodeButton* yes = nullptr;
    vrk::VRKNodeButton* no = nullptr;
};
