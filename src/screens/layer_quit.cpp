/*
 * Lays out a popup with two buttons and ends the process through a replaceable function. That
 * function lives in one static shared by all dialogs, so an installed replacement outlasts the
 * dialog that uses it.
 */
#include "screens/layer_quit.h"

#include <cstdlib>
#include <utility>

#include "data/data_external_user.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screenkit/screen_kit.h"

namespace {

const eng::Color3B kTitleColor{32, 80, 81};

LayerQuit::ProcessExit& processExit() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    // It starts empty, which selects std::exit in quit().
    static LayerQuit::ProcessExit exit;
    return exit;
}

}  // namespace

void LayerQuit::setProcessExit(ProcessExit exit) {
    processExit() = std::move(exit);
}

void LayerQuit::assemble() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    assembleBackdrop();

    vrk::vrk_sprite p;
    p.file = "shop/popup.png";
    p.height = h * 0.275f;
    p.position = eng::Vec2(w * 0.5f, h * 0.5f);
    eng::Sprite* popup = vrk::cs(p, false);
    addChild(popup);
    // The popup's own coordinates.
    const float pw = popup->getContentSize().width;
    // Title and buttons are children of the popup, so their places and sizes are fractions of its
    // content size rather than of the screen's.
    const float ph = popup->getContentSize().height;

    vrk::vrk_label t;
    t.font = screenkit::kFontDisplay;
    t.font_size = ph * 0.15f;
    t.text = "QUIT THE GAME?";
    t.position = eng::Vec2(pw * 0.5f, ph * 0.675f);
    t.color = kTitleColor;
    popup->addChild(vrk::cl(t, false));

    vrk::vrk_button b;
    b.file = "buttons/button_yes.png";
    b.height = ph * 0.375f;
    b.position = eng::Vec2(pw * 0.325f, ph * 0.3f);
    b.rl = [this](vrk::VRKNodeButton*) { quit(); };
    yes = vrk::cb(b, false);
    popup->addChild(yes);

    b.file = "buttons/button_no.png";
    b.position = eng::Vec2(pw * 0.675f, ph * 0.3f);
    b.rl = [this](vrk::VRKNodeButton*) { back(); };
    no = vrk::cb(b, false);
    popup->addChild(no);

    assembleBackKey();
}

void LayerQuit::quit() {
    DataExternalUser::getInstance()->save();
    // A copy, so a function that calls setProcessExit() while running does not destroy itself. If
    // it returns, the dialog is still open.
    const ProcessExit exit = processExit();
    if (exit) {
        exit(0);
    } else {
        std::exit(0);
    }
}
