/*
 * Runs the shop screen: outfits left of the centre line, balls right of it, and above them a
 * player on the grass wearing the current selection. Children are created on first use. The lists
 * report through callbacks: a paid unlock takes the price from the coins, a changed selection
 * dresses the preview, and a socially locked entry opens a panel over the shop. Leaving either
 * pops the scene or fades to a new home scene, depending on how the shop was opened.
 */
#include "shop/scene_shop.h"

#include <algorithm>

#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "gameplay/layer_background.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_player.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/log.h"
#include "screenkit/screen_kit.h"
#include "shop/layer_scroll_balls.h"
#include "shop/layer_scroll_clothes.h"
#include "shop/layer_scroll_social.h"
#include "ui/sp_collection_view.h"

namespace {

// The lists: 0.2 H wide each, 0.7 H tall, their tops at 0.785 H.
const float kListWidth = 0.2f;
const float kListHeight = 0.7f;
// With the height above, the lists end at 0.785 - 0.7 = 0.085 H.
const float kListTop = 0.785f;
// The preview is 1.75 times a player of the field, as far as the room above the grass allows.
const float kPreviewScale = 1.75f;
// The highest the preview's head may reach.
const float kPreviewRoomTop = 0.99f;

}  // namespace

void screenkit::pushShopScene() {
    SceneShop* shop = SceneShop::create();
    eng::Scene* scene = wrapContent(shop);
    // No fade: the main scene stays below and comes back when the shop pops.
    eng::Director::getInstance()->pushScene(scene);
    // true makes the back button pop this scene instead of building a new home scene.
    shop->assemble(true);
}

eng::Scene* screenkit::createShopScene() {
    return makeContentScene<SceneShop>(false);
}

// The order matters: placePreview() reads scrollBalls and grass directly, so the lists and
// assembleVisuals() come first, and the player is assembled before its size and scale are used.
void SceneShop::assemble(bool pushed) {
    LayerBackground* bg = getBackground();
    bg->setBackgroundState(0);
    bg->setBackgroundSkin(0);
    bg->assemble();
    getCoins()->assemble();
    getScrollBalls()->getView()->reloadData();
    getScrollClothes()->getView()->reloadData();
    assembleVisuals();
    assembleButtons(pushed);

    ObjectPlayer* p = getPlayer();
    p->assemble();
    placePreview(p);
    p->assembleSkin();
    p->assembleIdle(true, true);

    VRKInputKeyboard::assemble(this);
    setOnKeyboardPressed([this](KeyCode code) {
        // Exactly as a tap on the back button.
        if (code != KeyCode::KEY_BACK || !buttonBack) return;
        // Going through the button's own handler gives key and tap the same path, including the
        // check against leaving twice.
        const vrk::ButtonCallback released = buttonBack->getOnButtonReleased();
        released(buttonBack);
    });
}

// Example with H = 1000, grass 100 high and a player 200 tall at scale 0.5: the feet are at 785 +
// 47.5 = 832.5. The wanted scale is 0.875, but the room allows (990 - 832.5) / 200 = 0.7875, which
// wins. The centre goes to 832.5 + 78.75 = 911.25, and the head ends at 990.
void SceneShop::placePreview(ObjectPlayer* p) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The feet stand in the middle of the grass. The figure is centred in the player's box, so the
    // box's bottom goes there, and the figure is made smaller when it would leave the screen.
    const float feet = scrollBalls->getBoundingBox().getMaxY() + grass->getBoundingBox().size.height * 0.475f;
    const float tall = p->getContentSize().height;
    float scale = p->getScale() * kPreviewScale;
    // A player without height skips the limit, which would divide by zero.
    if (tall > 0.f) scale = std::min(scale, (h * kPreviewRoomTop - feet) / tall);
    p->setScale(scale);
    p->setPosition(w * 0.5f, feet + tall * scale * 0.5f);
}

void SceneShop::assembleVisuals() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const eng::Rect lists = getScrollBalls()->getBoundingBox();
    const float top = lists.getMaxY();
    const float bottom = lists.getMinY();

    vrk::vrk_sprite line;
    // Longer than the two lists together (0.4 H), so it sticks out 0.0375 H on each side.
    line.size = eng::Size(h * 0.475f, h * 0.002f);
    line.position = eng::Vec2(w * 0.5f, top);
    line.color = screenkit::kTeal;
    lineTop = vrk::cs(line, false);
    addChild(lineTop);

    line.position = eng::Vec2(w * 0.5f, bottom);
    lineBottom = vrk::cs(line, false);
    addChild(lineBottom);

    line.size = eng::Size(h * 0.002f, top - bottom);
    // The position is still that of the bottom line; anchored at its lower end, the divider grows
    // from there up to the top line.
    line.anchor = eng::Vec2(0.5f, 0.f);
    divider = vrk::cs(line, false);
    addChild(divider);

    vrk::vrk_sprite g;
    g.file = "shop/grass.png";
    g.width = h * 0.4f;
    g.position = eng::Vec2(w * 0.5f, top);
    // Anchored at the bottom, so the grass stands on the top line, as wide as both lists.
    g.anchor = eng::Vec2(0.5f, 0.f);
    grass = vrk::cs(g, false);
    addChild(grass);
}

void SceneShop::assembleButtons(bool pushed) {
    const float h = getContentSize().height;
    vrk::vrk_button b;
    b.file = "buttons/button_back.png";
    b.height = h * 0.048f;
    b.position = eng::Vec2(h * 0.048f, h * 0.952f);
    b.rl = [this, pushed](vrk::VRKNodeButton*) { back(pushed); };
    buttonBack = vrk::cb(b, false);
    addChild(buttonBack);
    // A small button near the corner: three times its size takes the tap.
    buttonBack->setButtonTouchScaleX(3.f);
    buttonBack->setButtonTouchScaleY(3.f);
}

void SceneShop::back(bool pushed) {
    // The flag is not reset, so a second tap or the back key during the fade cannot start another
    // scene change.
    if (leaving) return;
    leaving = true;
    screenkit::playGameSound("sounds/button_click");
    if (pushed) {
        eng::Director::getInstance()->popScene();
    } else {
        screenkit::replaceSceneWithFade(screenkit::createHomeScene());
    }
    vrk::vrklog("button press shop back", true);
}

// ---------------------------------------------------------------------------------------------
// Children

LayerBackground* SceneShop::getBackground() {
    if (!background) {
        background = LayerBackground::create();
        addChild(background, kBackgroundZ);
    }
    return background;
}

LayerCoins* SceneShop::getCoins() {
    if (!coins) {
        coins = LayerCoins::create();
        addChild(coins, kCoinsZ);
    }
    return coins;
}

// Sets the list's size before the first getView(), which takes the collection view's size from it.
// Both lists hang from the same point on the centre line: anchor 0 puts the balls to its right,
// anchor 1 the outfits to its left.
void SceneShop::placeList(eng::Layer* list, float anchorX) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    addChild(list);
    list->setIgnoreAnchorPointForPosition(false);
    list->setContentSize(eng::Size(h * kListWidth, h * kListHeight));
    list->setAnchorPoint(eng::Vec2(anchorX, 1.f));
    list->setPosition(w * 0.5f, h * kListTop);
}

LayerScrollBalls* SceneShop::getScrollBalls() {
    if (!scrollBalls) {
        scrollBalls = LayerScrollBalls::create();
        placeList(scrollBalls, 0.f);
        scrollBalls->setOnUnlock([this] {
            // A negative amount takes the price. The social entry skips this callback and so stays
            // free.
            getCoins()->updateCoins(-DataExternalUser::getInstance()->getItemsInt("price"), false);
        });
        scrollBalls->setOnChange([this] {
            getPlayer()->assembleSkin();
            getPlayer()->assembleOutfit(true);
        });
        scrollBalls->setOnSocial([this](const std::function<void()>& unlock) {
            openSocial(LayerScrollSocial::NETWORK_TWITTER, unlock);
        });
    }
    return scrollBalls;
}

LayerScrollClothes* SceneShop::getScrollClothes() {
    if (!scrollClothes) {
        scrollClothes = LayerScrollClothes::create();
        placeList(scrollClothes, 1.f);
        scrollClothes->setOnUnlock([this] {
            getCoins()->updateCoins(-DataExternalUser::getInstance()->getItemsInt("price"), false);
        });
        // Runs after a plain selection as well as after an unlock; the new index is already in the
        // game data by then.
        scrollClothes->setOnChange([this] {
            getPlayer()->assembleSkin();
            getPlayer()->assembleOutfit(false);
        });
        scrollClothes->setOnSocial([this](const std::function<void()>& unlock) {
            openSocial(LayerScrollSocial::NETWORK_FACEBOOK, unlock);
        });
    }
    return scrollClothes;
}

ObjectPlayer* SceneShop::getPlayer() {
    if (!player) {
        player = ObjectPlayer::create();
        addChild(player, kPlayerZ);
        // Set on creation, so it is in place before assemble() builds the figure.
        player->setPlayerFriendly(true);
    }
    return player;
}

// ---------------------------------------------------------------------------------------------
// The social panel

LayerScrollSocial* SceneShop::getSocialShown() const {
    // Looked up by tag instead of kept in a field: the panel removes itself, and no pointer is
    // left to clear. Null while no panel is open.
    return dynamic_cast<LayerScrollSocial*>(getChildByTag(kSocialTag));
}

void SceneShop::openSocial(int network, const std::function<void()>& unlock) {
    LayerScrollSocial* panel = LayerScrollSocial::create();
    addChild(panel, kSocialZ, kSocialTag);
    panel->assemble(network);
    // The panel owns this handler, so it captures a plain pointer; a counted reference would keep
    // the panel alive through itself.
    panel->setOnBack([panel] { panel->removeFromParent(); });
    panel->setOnLock([panel, unlock] {
        // The panel goes first, then the entry unlocks in the uncovered list. The button runs a
        // copy of this handler, so unlock is still valid once the panel is gone.
        panel->removeFromParent();
        unlock();
    });
}
