// The one-page tutorial over the field: the picture and a "got it" button. The main scene opens it
// on the first run and from the help button; on_back (the button, or the back key) closes it.
#pragma once

#include "screens/layer_dialog.h"

class LayerTutorial : public LayerDialog {
  public:
    ENG_CREATE_FUNC(LayerTutorial)

    // Once, after the owner has added the layer.
    void assemble();

    vrk::VRKNodeButton* getButtonGotIt() const { return gotIt; }

  protected:
    LayerTutorial() = default;

    vrk::VRKNodeButton* gotIt = nullptr;
};
