/*
 * Keeps the coin row and the stored balance in step and animates each change. The icon, the number
 * and the "X" are built on first use from the layer's content size, so the layer needs its size
 * before that. A change runs through updateCoins: the new sum goes into coinsShown and the game
 * data, is saved, and then updateValue lays out the row again. Bubble and flying coins follow as
 * decoration placed against the icon's new position; they don't touch the balance.
 */
#include "gameplay/layer_coins.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "data/data_external_user.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/platform/random.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/actions.h"
#include "kit/util/log.h"
#include "kit/util/saturating.h"
#include "screenkit/screen_kit.h"

namespace {

const eng::Color3B kWhite{255, 255, 255};
const int kMaxFlyingCoins = 5;

}  // namespace

// Built on the first call and kept. The position given here is only a start: updateValue moves the
// icon to the left of the "X".
vrk::VRKNodeButton* LayerCoins::getButtonCoins() {
    if (!buttonCoins) {
        const eng::Size& size = getContentSize();
        vrk::vrk_button d;
        d.file = "coin.png";
        d.height = size.height * 0.048f;
        d.position = eng::Vec2(size.width - size.height * 0.048f, size.height * 0.952f);
        d.rl = [](vrk::VRKNodeButton*) {
            screenkit::playGameSound("sounds/button_click");
            vrk::vrklog("button press coin", true);
        };
        buttonCoins = vrk::cb(d, false);
        addChild(buttonCoins);
    }
    return buttonCoins;
}

// Creates the icon first, because the number takes over the icon's initial right edge as its own.
// That edge then stays put, since the label is anchored on its right side.
eng::Label* LayerCoins::getLabelCoins() {
    if (!labelCoins) {
        const eng::Size& size = getContentSize();
        const eng::Rect icon = getButtonCoins()->getBoundingBox();
        vrk::vrk_label d;
        d.font = screenkit::kFontDisplay;
        d.font_size = size.height * 0.04f;
        d.text = "000";
        d.position = eng::Vec2(icon.getMaxX(), icon.getMidY());
        d.anchor = eng::Vec2(1.f, 0.5f);
        d.color = screenkit::kDarkText;
        labelCoins = vrk::cl(d, false);
        addChild(labelCoins);

        // The "X" reuses the number's description, so it keeps the same font, right-hand anchor
        // and colour; only size, text and position change.
        const eng::Rect number = labelCoins->getBoundingBox();
        d.font_size = size.height * 0.02f;
        d.text = "X";
        d.position = eng::Vec2(number.getMinX() - size.height * 0.01f, number.getMidY());
        labelTimes = vrk::cl(d, false);
        addChild(labelTimes);
    }
    return labelCoins;
}

void LayerCoins::assemble() {
    coinsShown.setInt(DataExternalUser::getInstance()->getInt("coins"));
    updateValue();
}

// Lays the row out from right to left: number, then "X", then icon, each measured from the box of
// the one before. When 99 becomes 100 the number grows to the left and pushes the other two along,
// so this must run after every change of the text.
void LayerCoins::updateValue() {
    const float w = getContentSize().width;
    eng::Label* number = getLabelCoins();
    number->setString(std::to_string(coinsShown.getInt()));
    labelTimes->setPositionX(number->getBoundingBox().getMinX() - w * 0.01f);

    // Right edge against the "X", but anchored at the centre again so the press scales about it.
    vrk::VRKNodeButton* icon = getButtonCoins();
    icon->setPositionX(labelTimes->getBoundingBox().getMinX() - w * 0.01f);
    icon->setAnchorPoint(eng::Vec2(1.f, 0.5f));
    const eng::Rect box = icon->getBoundingBox();
    icon->setPosition(box.getMidX(), box.getMidY());
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
}

void LayerCoins::updateColor(int mode) {
    // Nothing is created here: a colour chosen before the row exists is dropped, so call this
    // after assemble().
    if (!labelCoins || !labelTimes) return;
    if (mode == 0) {
        labelCoins->setColor(screenkit::kDarkText);
        labelTimes->setColor(screenkit::kDarkText);
    } else if (mode == 1) {
        labelCoins->setColor(kWhite);
        labelTimes->setColor(kWhite);
    }
}

void LayerCoins::updateCoins(int delta, bool flyCoins) {
    if (delta > 0) screenkit::playGameSound("sounds/coin_plus");

    auto data = DataExternalUser::getInstance();
    // The sum starts from the stored balance, not the number on screen, so a display that is out
    // of date can't overwrite it. A plain int addition could overflow here.
    coinsShown.setInt(vrk::saturatingAdd(data->getInt("coins"), delta));
    data->setInt("coins", coinsShown.getInt());
    data->save();
    // Must come before the bubble, which is placed against the icon that this call may move.
    updateValue();

    removeChildByTag(kBubbleTag);
    const float h = getContentSize().height;
    const eng::Rect icon = getButtonCoins()->getBoundingBox();
    vrk::vrk_sprite b;
    b.file = "bubble.png";
    b.height = icon.size.height;
    b.position = eng::Vec2(icon.getMinX() - h * 0.01f, icon.getMidY());
    b.anchor = eng::Vec2(1.f, 0.5f);
    eng::Sprite* bubble = vrk::cs(b, false);
    addChild(bubble, 0, kBubbleTag);

    const float bubbleHeight = bubble->getContentSize().height;
    vrk::vrk_label t;
    t.font = screenkit::kFontDisplay;
    t.font_size = bubbleHeight * 0.4f;
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int. The sign is written separately: -250 gives "-250" and 0 gives "+0".
    t.text = std::string(delta >= 0 ? "+" : "-") + std::to_string(std::llabs(static_cast<long long>(delta)));
    t.position = eng::Vec2(bubbleHeight * 0.5f, bubbleHeight * 0.5f);
    t.color = screenkit::kDarkText;
    bubble->addChild(vrk::cl(t, false));

    // The scales are read before the width is flattened to zero, as they are the size to open to.
    // Only x is animated, so with its right-hand anchor the bubble unfolds to the left from the
    // icon and folds back the same way.
    const float sx = bubble->getScaleX();
    const float sy = bubble->getScaleY();
    bubble->setScaleX(0.f);
    bubble->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, sx, sy)), eng::DelayTime::create(0.75f),
        eng::EaseBackIn::create(eng::ScaleTo::create(0.25f, 0.f, sy)), eng::RemoveSelf::create()));

    if (delta > 0 && flyCoins) {
        // A gain of 3 sends three coins, at 0, 0.1 and 0.2 s; a gain of 50 sends five, the last at
        // 0.4 s.
        for (int i = 0; i < std::min(delta, kMaxFlyingCoins); ++i) {
            vrk::runDelayedCallback(
                this, [this] { flyCoin(); }, i * 0.1f, 0);
        }
    }
}

// Start and end are read when this coin takes off, not when the award was made, so a world point
// changed in between affects the coins still waiting.
void LayerCoins::flyCoin() {
    const eng::Size& size = getContentSize();
    const eng::Vec2 s = convertToNodeSpace(worldPoint);
    const eng::Vec2 e = getButtonCoins()->getPosition();

    vrk::vrk_sprite d;
    d.file = "coin.png";
    d.height = size.height * 0.04f;
    d.position = s;
    d.opacity = 0;
    eng::Sprite* coin = vrk::cs(d, false);
    // The highest z order keeps the coin above the row and the bubble.
    addChild(coin, INT_MAX);

    // Each coin takes its own curve, so several read as a little swarm.
    const float r1 = eng::random(0.6f, 1.f);
    const float r2 = eng::random(0.4f, 0.6f);
    const float r3 = eng::random(0.6f, 1.f);
    const float r4 = eng::random(0.4f, 0.6f);
    eng::BezierConfig path;
    path.endPosition = e;
    // The first control point lies right of the start and the second left of it, which bends the
    // path into an S. With a width of 400 each is 120 to 200 away sideways, at 40 to 60 percent of
    // the climb.
    path.controlPoint_1 = eng::Vec2(s.x + r1 * size.width * 0.5f, s.y + (e.y - s.y) * r2);
    path.controlPoint_2 = eng::Vec2(s.x - r3 * size.width * 0.5f, s.y + (e.y - s.y) * r4);

    const float scale = coin->getScale();
    coin->setScale(0.f);
    // All three run together. Growing and fading in end after 0.25 s, while removal waits for the
    // 0.75 s flight, so it cuts nothing short.
    coin->runAction(eng::Spawn::create(
        eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, scale)),
        eng::EaseSineOut::create(eng::FadeIn::create(0.25f)),
        eng::Sequence::create(eng::EaseSineInOut::create(eng::BezierTo::create(0.75f, path)),
                              eng::RemoveSelf::create())));
}

// The icon's position is in this layer's space, hence the layer's own conversion. The result
// shifts as the number gains or loses digits.
eng::Vec2 LayerCoins::getCoinsPosition() {
    return convertToWorldSpace(getButtonCoins()->getPosition());
}
