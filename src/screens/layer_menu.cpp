/*
 * Builds the title screen from fractions of the layer's own size and routes each press through one
 * handler. assemble() may run again on the same object: it replaces the logo and the buttons,
 * while the assembled flag holds back the gradient and the key handler after the first pass. The
 * button fields are shared state, since assembleButtons() removes whatever they hold and the sound
 * handler repaints its button through them. Play, shop and leaderboards click, call the delegate
 * if one is set, then log; the sound switch is settled here without the delegate.
 */
#include "screens/layer_menu.h"

#include <climits>

#include "data/data_external_user.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/log.h"
#include "kit/util/sound.h"
#include "screenkit/screen_kit.h"
#include "screens/fly_in.h"
#include "screens/layer_menu_delegate.h"
#include "screens/layer_quit.h"

namespace {

const char* const kSoundOn = "buttons/button_sound_on.png";
const char* const kSoundOff = "buttons/button_sound_off.png";

void click() {
    screenkit::playGameSound("sounds/button_click");
}

}  // namespace

void LayerMenu::assemble() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    // Without this removal each rebuild would stack another logo, because the field remembers only
    // the newest one.
    if (logo) logo->removeFromParent();
    vrk::vrk_sprite l;
    l.file = "menu/logo.png";
    l.height = h * 0.175f;
    l.position = eng::Vec2(w * 0.5f, h * 0.825f);
    logo = vrk::cs(l, false);
    addChild(logo);

    if (!assembled) {
        vrk::vrk_sprite g;
        g.file = "menu/gradient.png";
        g.size = eng::Size(w, h);
        g.position = eng::Vec2(w * 0.5f, h * 0.5f);
        addChild(vrk::cs(g, false), -100);
    }

    assembleButtons(true);

    if (!assembled) {
        // The handler captures only this, so it stays valid across rebuilds and needs no second
        // registration.
        VRKInputKeyboard::assemble(this);
        setOnKeyboardPressed([this](KeyCode code) {
            if (code == KeyCode::KEY_BACK) openQuit();
        });
    }
    assembled = true;
}

void LayerMenu::assembleButtons(bool flyIn) {
    // All four fields are null on the first call and skipped. Later they hold the old buttons
    // until the new ones are assigned below.
    for (vrk::VRKNodeButton* b : {buttonPlay, buttonShop, buttonSound, buttonLeaderboard}) {
        if (b) b->removeFromParent();
    }
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // 40% of the play button's height: on a layer 1000 high, play is 175 and the small buttons are
    // 70.
    const float s = 0.4f * 0.175f * h;

    vrk::vrk_button d;
    d.file = "buttons/button_play.png";
    d.height = h * 0.175f;
    d.position = eng::Vec2(w * 0.5f, h * 0.3f);
    d.rl = [this](vrk::VRKNodeButton*) { onPlay(); };
    buttonPlay = vrk::cb(d, false);
    addChild(buttonPlay);

    // The row hangs under the play button; each button is placed from the one before it.
    const eng::Rect play = buttonPlay->getBoundingBox();
    d.file = "buttons/button_shop.png";
    d.height = s;
    // The row starts 1.875 s left of the play button's middle and 0.75 s under its lower edge, so
    // 131.25 and 52.5 for s = 70.
    d.position = eng::Vec2(play.getMidX() - 0.75f * s * 2.5f, play.getMinY() - 0.75f * s);
    d.rl = [this](vrk::VRKNodeButton*) { onShop(); };
    buttonShop = vrk::cb(d, false);
    addChild(buttonShop);

    d.file = screenkit::soundOn() ? kSoundOn : kSoundOff;
    // Only x changes from here on: the height and y set for the shop button carry over in d, which
    // keeps the row level.
    d.position.x = buttonShop->getBoundingBox().getMaxX() + 0.75f * s;
    d.rl = [this](vrk::VRKNodeButton*) { onSound(); };
    buttonSound = vrk::cb(d, false);
    addChild(buttonSound);

    d.file = "buttons/button_leaderboard.png";
    d.position.x = buttonSound->getBoundingBox().getMaxX() + 0.75f * s;
    d.rl = [this](vrk::VRKNodeButton*) { onLeaderboards(); };
    buttonLeaderboard = vrk::cb(d, false);
    addChild(buttonLeaderboard);

    if (!flyIn) return;
    // Matched by index with the buttons below; the gaps shrink from 0.2 to 0.1 to 0.05, so play
    // leads and the row follows closely.
    const float delays[4] = {0.075f, 0.275f, 0.375f, 0.425f};
    vrk::VRKNodeButton* buttons[4] = {buttonPlay, buttonShop, buttonSound, buttonLeaderboard};
    for (int i = 0; i < 4; ++i) screens::riseIn(buttons[i], delays[i]);
}

// The delegate may remove this menu: nothing of it is used after the call.
void LayerMenu::onPlay() {
    click();
    if (LayerMenuDelegate* d = layerMenuDelegate) d->onMenuButtonPressPlay();
    vrk::vrklog("button press menu play", true);
}

void LayerMenu::onShop() {
    click();
    if (LayerMenuDelegate* d = layerMenuDelegate) d->onMenuButtonPressShop();
    vrk::vrklog("button press menu shop", true);
}

void LayerMenu::onSound() {
    // Judged before the change: switching sound on is silent, switching it off clicks.
    click();
    auto data = DataExternalUser::getInstance();
    const bool on = !data->getBool("sounds");
    data->setBool("sounds", on);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (on) {
        // The picture is swapped on the existing button, so the row is not rebuilt and does not
        // fly in again.
        buttonSound->setTexture(kSoundOn);
        vrk::playSoundBackground("sounds/crowd_idle", true);
    } else {
        buttonSound->setTexture(kSoundOff);
        audio->stopAllEffects();
        audio->stopBackgroundMusic();
    }
    vrk::vrklog("button press menu sounds", true);
}

void LayerMenu::onLeaderboards() {
    click();
    if (LayerMenuDelegate* d = layerMenuDelegate) d->onMenuButtonPressLeaderboards();
    vrk::vrklog("button press menu leaderboards", true);
}

void LayerMenu::openQuit() {
    // A second back key replaces the open dialog rather than stacking another.
    removeChildByTag(kQuitTag, true);
    LayerQuit* quit = LayerQuit::create();
    addChild(quit, INT_MAX, kQuitTag);
    quit->assemble();
    // Set on each new dialog, as the callback goes away with the dialog it belongs to.
    quit->setOnBackPress([this] { removeChildByTag(kQuitTag, true); });
}
