/*
 * Builds the modal panel in one pass, from back to front: dimmer, touch blocker, pop-up, then the
 * pop-up's own children. The two buttons look up OnLock and OnBack when they are released, so the
 * owner may set these callbacks after assemble(). Everything is measured from the layer's content
 * size, which must be right before assemble() runs.
 */
#include "shop/layer_scroll_social.h"

#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screenkit/screen_kit.h"

namespace {

const int kDimmerOpacity = 191;

}  // namespace

void LayerScrollSocial::assemble(int network) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    vrk::vrk_sprite dim;
    dim.size = eng::Size(w, h);
    dim.position = eng::Vec2(w * 0.5f, h * 0.5f);
    dim.color = screenkit::kTeal;
    dim.opacity = kDimmerOpacity;
    addChild(vrk::cs(dim, false));

    // A button with no callbacks: it swallows every touch that begins on it.
    vrk::vrk_button block;
    block.size = eng::Size(w, h);
    block.position = eng::Vec2(w * 0.5f, h * 0.5f);
    block.opacity = 0;
    // Added before the pop-up, so the pop-up's buttons lie above it.
    blocker = vrk::cb(block, false);
    addChild(blocker);

    vrk::vrk_sprite p;
    p.file = "shop/popup.png";
    p.height = h * 0.275f;
    p.position = eng::Vec2(w * 0.5f, h * 0.5f);
    popup = vrk::cs(p, false);
    addChild(popup);
    // Only the height was given, so the size is read back from the finished sprite; the children
    // below are placed in the pop-up's own coordinates.
    const float pw = popup->getContentSize().width;
    const float ph = popup->getContentSize().height;

    const bool known = network == NETWORK_FACEBOOK || network == NETWORK_TWITTER;
    const bool facebook = network == NETWORK_FACEBOOK;
    if (known) {
        vrk::vrk_sprite picture;
        picture.file = facebook ? "shop/locked_facebook.png" : "shop/locked_twitter.png";
        picture.height = ph * 0.325f;
        picture.position = eng::Vec2(pw * 0.5f, ph * 0.7f);
        popup->addChild(vrk::cs(picture, false));

        // The owner's callback removes this panel: call a copy, and touch nothing afterwards.
        vrk::vrk_button go;
        go.file = facebook ? "buttons/button_go_to_facebook.png" : "buttons/button_go_to_twitter.png";
        go.height = ph * 0.15f;
        go.position = eng::Vec2(pw * 0.5f, ph * 0.325f);
        go.rl = [this](vrk::VRKNodeButton*) {
            const Callback lock = OnLock;
            lock();
        };
        buttonGoTo = vrk::cb(go, false);
        popup->addChild(buttonGoTo);

        vrk::vrk_sprite caption;
        caption.file = facebook ? "shop/social_like.png" : "shop/social_follow.png";
        caption.height = ph * 0.075f;
        caption.position = eng::Vec2(pw * 0.5f, ph * 0.125f);
        popup->addChild(vrk::cs(caption, false));
    }

    vrk::vrk_button close;
    close.file = "buttons/button_close.png";
    close.height = ph * 0.15f;
    // The centre lies just inside the top right corner: with ph = 200 it is at 195, and the 30
    // high button reaches 210, 10 above the pop-up's edge.
    close.position = eng::Vec2(pw - ph * 0.025f, ph - ph * 0.025f);
    close.rl = [this](vrk::VRKNodeButton*) {
        // A copy again: the shop's handler removes the panel, which owns OnBack.
        const Callback back = OnBack;
        back();
    };
    buttonClose = vrk::cb(close, false);
    popup->addChild(buttonClose);
}
