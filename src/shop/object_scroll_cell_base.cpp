/*
 * Draws one shop entry from two values, its state and its index. updateContent() throws the old
 * tile away and builds a new one, adds the price tag for a buyable entry, and lets OnCellUpdate
 * draw the item picture through assembleItem(). unlock() instead changes the existing tile, so
 * that the particles can play over it. Both work on tileButton, which everything visible hangs
 * from.
 */
#include "shop/object_scroll_cell_base.h"

#include <cstdio>
#include <string>

#include "data/data_external_user.h"
#include "engine/core/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/nodes/node_spine.h"
#include "screenkit/screen_kit.h"
#include "skeleton/skeleton_animation.h"

const char* ObjectScrollCellBase::tileImage(int state) {
    switch (state) {
        case CELL_UNLOCKED:
            return "shop/tile_unlocked.png";
        case CELL_SELECTED:
            return "shop/tile_selected.png";
        case CELL_LOCKED:
            return "shop/tile_locked.png";
        case CELL_LOCKED_FACEBOOK:
            return "shop/tile_locked_facebook.png";
        case CELL_LOCKED_TWITTER:
            return "shop/tile_locked_twitter.png";
        default:
            return "";
    }
}

void ObjectScrollCellBase::updateContent() {
    removeAllChildrenWithCleanup(true);
    // The old button went with the children; the pointer must not outlive it.
    tileButton = nullptr;
    // The cell itself draws nothing; its tile does.
    setOpacity(0);
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    vrk::vrk_button t;
    t.size = eng::Size(w, h);
    t.position = eng::Vec2(w * 0.5f, h * 0.5f);
    t.opacity = 0;
    t.rl = [this](vrk::VRKNodeButton*) {
        // Selecting reloads the list, which removes this cell: keep it, and call a copy.
        eng::RefPtr<ObjectScrollCellBase> keep(this);
        screenkit::playGameSound("sounds/button_click");
        // The press handler reads the state at tap time, so a cell bought in place needs no new
        // handler.
        const Callback press = OnCellPress;
        press();
    };
    tileButton = vrk::cb(t, false);
    addChild(tileButton);
    // Scrolling needs the touch too, and a drag must not count as a tap.
    tileButton->setButtonSwallowEnabled(false);
    tileButton->setButtonMoveCancelEnabled(true);

    const float tw = tileButton->getContentSize().width;
    const float th = tileButton->getContentSize().height;
    vrk::vrk_sprite tile;
    tile.file = tileImage(CellState);
    tile.height = th * 0.75f;
    tile.position = eng::Vec2(tw * 0.5f, th * 0.5f);
    // A value that is no state gives an empty name, and the button stays without a tile picture.
    if (!tile.file.empty()) tileButton->addChild(vrk::cs(tile, false), 0, kTileTag);

    // The two social states get no tag, because they cost no coins.
    if (CellState == CELL_LOCKED) assemblePriceTag();

    // Last, because the hook draws onto the tile button made above, and the picture has to come
    // after the tile to lie over it.
    const Callback update = OnCellUpdate;
    update();
}

// Lays the tag out from left to right, each part starting where the bounding box of the one before
// ends. In a row 100 high the coin is 20 high, then come a gap of 1, the "X" at font size 8,
// another gap of 1 and the price at size 12. Needs an existing tileButton.
void ObjectScrollCellBase::assemblePriceTag() {
    const float h = getContentSize().height;
    const float tw = tileButton->getContentSize().width;
    const float th = tileButton->getContentSize().height;

    vrk::vrk_sprite c;
    c.file = "coin.png";
    c.height = th * 0.2f;
    // Both from the tile's width: the tag sits in the tile's lower band whatever the row height.
    c.position = eng::Vec2(tw * 0.375f, tw * 0.25f);
    eng::Sprite* coin = vrk::cs(c, false);
    tileButton->addChild(coin, 10, kPriceCoinTag);

    vrk::vrk_label l;
    l.font = screenkit::kFontDisplay;
    l.text = "X";
    l.font_size = th * 0.08f;
    // Anchored at the left middle, so the position is the text's left edge and the parts share one
    // centre line.
    l.anchor = eng::Vec2(0.f, 0.5f);
    const eng::Rect coinBox = coin->getBoundingBox();
    l.position = eng::Vec2(coinBox.getMaxX() + h * 0.01f, coinBox.getMidY());
    eng::Label* times = vrk::cl(l, false);
    tileButton->addChild(times, 10, kPriceTimesTag);

    // The same description is used again: font and anchor carry over, while text, size and
    // position change.
    l.text = std::to_string(DataExternalUser::getInstance()->getItemsInt("price"));
    l.font_size = th * 0.12f;
    const eng::Rect timesBox = times->getBoundingBox();
    l.position = eng::Vec2(timesBox.getMaxX() + h * 0.01f, timesBox.getMidY());
    tileButton->addChild(vrk::cl(l, false), 10, kPriceTag);
}

void ObjectScrollCellBase::assembleItem(const char* imageFormat) {
    // Relies on the numeric order of the states: 0 and 1 are owned, 2 to 4 locked. A new owned
    // state must not be numbered above CELL_SELECTED.
    if (CellState > CELL_SELECTED || !tileButton) return;
    const float tw = tileButton->getContentSize().width;
    const float th = tileButton->getContentSize().height;
    char file[64];
    // The format needs exactly one %d: index 3 turns "items/ball_%d.png" into "items/ball_3.png".
    std::snprintf(file, sizeof file, imageFormat, CellIndex);
    vrk::vrk_sprite item;
    item.file = file;
    item.height = th * 0.6f;
    item.position = eng::Vec2(tw * 0.5f, th * 0.5f);
    tileButton->addChild(vrk::cs(item, false));
}

// Changes the pictures but not CellState; the list's callback sets the state and draws the item.
// The callback also runs when no tile has been built yet.
void ObjectScrollCellBase::unlock(const Callback& callback) {
    if (tileButton) {
        if (auto* tile = dynamic_cast<eng::Sprite*>(tileButton->getChildByTag(kTileTag))) {
            tile->setTexture(tileImage(CELL_SELECTED));
        }
        for (int tag : {kPriceCoinTag, kPriceTimesTag, kPriceTag}) tileButton->removeChildByTag(tag, true);

        const float tw = tileButton->getContentSize().width;
        const float th = tileButton->getContentSize().height;
        vrk::VRKNodeSpine* particles = vrk::VRKNodeSpine::create();
        particles->setSpineJson("files/animations/unlock_particle.json");
        particles->setSpineAtlas("unlock_particle.atlas");
        particles->getSpine()->setAnimation(0, "unlock_particle", false);
        screenkit::scaleSideTo(particles, th * 0.75f);
        particles->setPosition(tw * 0.5f, th * 0.5f);
        // Depth 10 keeps the burst above the item picture, which the callback adds afterwards.
        tileButton->addChild(particles, 10, kParticlesTag);
    }
    if (callback) callback();
}
