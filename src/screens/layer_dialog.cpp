/*
 * Gives a dialog its dimmed backdrop, its touch blocker and its back key, all of which a subclass
 * requests while building itself.
 */
#include "screens/layer_dialog.h"

#include <climits>

#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screenkit/screen_kit.h"

vrk::VRKNodeButton* LayerDialog::assembleBackdrop() {
    // The dimmer and the blocker both copy the layer's size at this moment, so the layer needs its
    // final size before this call.
    const eng::Size& size = getContentSize();
    vrk::vrk_sprite dim;
    dim.size = size;
    dim.position = eng::Vec2(size.width * 0.5f, size.height * 0.5f);
    dim.color = screenkit::kTeal;
    dim.opacity = 191;
    addChild(vrk::cs(dim, false));

    vrk::vrk_button blocker;
    blocker.size = size;
    blocker.position = dim.position;
    blocker.opacity = 0;
    vrk::VRKNodeButton* button = vrk::cb(blocker, false);
    addChild(button, INT_MIN);
    return button;
}

void LayerDialog::assembleBackKey() {
    VRKInputKeyboard::assemble(this);
    setOnKeyboardPressed([this](KeyCode code) {
        if (code == KeyCode::KEY_BACK) back();
    });
}

void LayerDialog::back() {
    const BackCallback callback = on_back;
    callback();
}
