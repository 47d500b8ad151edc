/*
 * Places the button and the picture by fractions of the layer's size and leaves closing to the
 * owner's callback.
 */
#include "screens/layer_tutorial.h"

#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screenkit/screen_kit.h"

void LayerTutorial::assemble() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    assembleBackdrop();

    vrk::vrk_button b;
    b.file = "buttons/button_got_it.png";
    b.height = h * 0.048f;
    b.position = eng::Vec2(w * 0.5f, h * 0.2f);
    b.rl = [this](vrk::VRKNodeButton*) {
        // The click comes first because back() can lead the owner to remove this layer; nothing
        // captured is used after it.
        screenkit::playGameSound("sounds/button_click");
        back();
    };
    gotIt = vrk::cb(b, false);
    addChild(gotIt);

    vrk::vrk_sprite picture;
    picture.file = "tutorial.png";
    picture.height = h * 0.5f;
    picture.position = eng::Vec2(w * 0.5f, h * 0.575f);
    addChild(vrk::cs(picture, false));

    assembleBackKey();
}
