/*
 * Builds sprites, labels and buttons from plain description structs, so a caller fills in fields
 * instead of making a row of setter calls. Sprites and buttons share creator::set(), which settles
 * size, placement and colour and then runs the description's callback; labels apply the common
 * fields themselves. Several fields exist twice, as a scalar and as part of a pair, and the
 * helpers decide which one counts. Recentring comes last, after the callback.
 */
#include "kit/nodes/creator.h"

#include "engine/core/rect.h"
#include "kit/nodes/node_button.h"
#include "kit/util/log.h"

namespace vrk {

namespace {

// Compared exactly, so a width or height of 0 counts as given.
const float kNotGiven = -1.f;

// Decided per axis: a non-zero scalar wins, otherwise the pair is used. With x = 12 and position
// (40, 30) the result is (12, 30). A scalar 0 cannot override the pair.
eng::Vec2 resolvePosition(const vrk_node& d) {
    return {d.x != 0.f ? d.x : d.position.x, d.y != 0.f ? d.y : d.position.y};
}

// Here 0.5 marks an unset scalar, so the pair decides for that axis; a scalar of 0 does override
// it.
eng::Vec2 resolveAnchor(const vrk_node& d) {
    return {d.anchor_x != 0.5f ? d.anchor_x : d.anchor.x, d.anchor_y != 0.5f ? d.anchor_y : d.anchor.y};
}

// Keeps the low eight bits instead of clamping: 255 stays 255, 256 becomes 0 and -1 becomes 255.
uint8_t lowByte(int32_t opacity) {
    return uint8_t(uint32_t(opacity) & 0xFFu);
}

// A missing image leaves a 0 x 0 sprite; dividing by its size would give an infinite scale.
bool canScale(const eng::Size& content, const std::string& file) {
    if (content.width > 0.f && content.height > 0.f) return true;
    vrklog("VRK CREATOR :: Cannot scale an empty sprite for file " + file + ".", false);
    return false;
}

// Moves the anchor to the middle without moving the picture. An unscaled 100 x 50 sprite anchored
// (0, 0) at (10, 20) ends at (60, 45) with anchor (0.5, 0.5). The box must be read before either
// setter changes it.
void recentre(eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    node->setPosition(box.getMidX(), box.getMidY());
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
}

}  // namespace

namespace creator {

void set(vrk_sprite d, eng::Sprite* sprite) {
    const float w = d.size.width != kNotGiven ? d.size.width : d.width;
    const float h = d.size.height != kNotGiven ? d.size.height : d.height;
    const bool haveW = w != kNotGiven;
    const bool haveH = h != kNotGiven;

    if (!d.file.empty() || !haveW || !haveH) {
        // Without a file this stays an untextured 0 x 0 sprite; the game never asks for that.
        if (!d.file.empty()) sprite->setTexture(d.file);
        // Read after the texture is set, because the scale is derived from the image's own size.
        const eng::Size content = sprite->getContentSize();
        if ((haveW || haveH) && canScale(content, d.file)) {
            if (haveW && haveH) {
                sprite->setScale(w / content.width, h / content.height);
            } else if (haveW) {
                // One side given scales both axes alike and keeps the proportions: a 200 x 100
                // image with width 50 gets 0.25 and shows as 50 x 25.
                sprite->setScale(w / content.width);
            } else {
                sprite->setScale(h / content.height);
            }
        }
    } else {
        // No file but both sides given: the rectangle itself sets the size, so no scale is
        // involved.
        sprite->setTextureRect(eng::Rect(0.f, 0.f, w, h));
    }

    sprite->setPosition(resolvePosition(d));
    sprite->setAnchorPoint(resolveAnchor(d));
    sprite->setOpacity(lowByte(d.opacity));
    sprite->setColor(d.color);
    // Runs last, so the callback can override what was set above.
    d.callback(sprite);
}

}  // namespace creator

eng::Sprite* cs(vrk_sprite d, bool recentreFlag) {
    eng::Sprite* sprite = eng::Sprite::create();
    if (!sprite) return nullptr;
    creator::set(std::move(d), sprite);
    if (recentreFlag) recentre(sprite);
    return sprite;
}

eng::Label* cl(vrk_label d, bool systemFont) {
    eng::Label* label =
        systemFont ? eng::Label::createWithSystemFont(d.text, d.font, d.font_size, eng::Size::ZERO,
                                                      eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP)
                   : eng::Label::createWithTTF(d.text, d.font, d.font_size, eng::Size::ZERO,
                                               eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    // The description's callback is not run in this case, and the caller has to handle the null.
    if (!label) {
        vrklog("VRK CREATOR :: Label creation failed for font " + d.font + ".", false);
        return nullptr;
    }
    label->setColor(d.color);
    // Replaces the LEFT and TOP passed at creation. The number is cast to the enum without a range
    // check.
    label->setHorizontalAlignment(eng::TextHAlignment(d.h_alignment));
    label->setVerticalAlignment(eng::TextVAlignment(d.v_alignment));
    label->setPosition(resolvePosition(d));
    label->setAnchorPoint(resolveAnchor(d));
    label->setOpacity(lowByte(d.opacity));
    d.callback(label);
    return label;
}

VRKNodeButton* cb(vrk_button d, bool recentreFlag) {
    VRKNodeButton* button = VRKNodeButton::create();
    if (!button) return nullptr;
    button->setOnButtonPressed(d.pr);
    button->setOnButtonPressedOutside(d.po);
    button->setOnButtonPressedMove(d.pm);
    button->setOnButtonReleased(d.rl);
    // Passes a copy of the sprite part. The press handlers are already in place when the
    // description's callback runs in there, so it may replace them.
    creator::set(d, button);
    // Called once size, position and the callback's changes are applied, and before recentring.
    button->assemble();
    if (recentreFlag) recentre(button);
    return button;
}

}  // namespace vrk
