/*
 * Builds a pillar from its index, skin and opponent flag. colorsFor picks the colours, then
 * assemble sizes the column from the parent's height and hangs the decoration on it as tagged
 * children. The members must therefore be set, and the pillar added to its parent, before assemble
 * runs; later setter calls show only after another assemble.
 */
#include "gameplay/object_platform.h"

#include <string>

#include "data/data_external_user.h"
#include "engine/scene/label.h"
#include "kit/nodes/creator.h"
#include "screenkit/palette.h"

namespace {

const eng::Color3B kEnemyGrass{224, 74, 44};
const eng::Color3B kGold{255, 236, 128};

// The number shrinks as it gets longer so it stays inside the column.
float fontFactor(int index) {
    // Multiplies the column width: at 45 wide, 7 is drawn at size 54, 42 at 45, 500 at 27 and 1000
    // at 22.5.
    if (index <= 9) return 1.2f;
    if (index <= 99) return 1.0f;
    if (index <= 999) return 0.6f;
    return 0.5f;
}

}  // namespace

ObjectPlatform::Colors ObjectPlatform::colorsFor(int skin, int isEnemy) {
    Colors c;
    switch (skin) {
        case 1:
            c = {{16, 95, 66}, {20, 114, 127}, {66, 56, 56}};
            break;
        case 2:
            c = {{0, 99, 94}, {4, 159, 153}, {0, 63, 57}};
            break;
        case 3:
            c = {{121, 58, 43}, {124, 145, 48}, {74, 27, 29}};
            break;
        default:
            c = {{90, 94, 78}, {129, 157, 76}, {65, 57, 56}};
            break;
    }
    // The opponent's red replaces only the grass colour, after the skin is chosen, so body and
    // pattern still match the skin.
    if (isEnemy == 1) c.grass = kEnemyGrass;
    return c;
}

void ObjectPlatform::assemble(float heightFactor, bool /*firstPlatform*/) {
    const Colors colors = colorsFor(platformSkin, platformFriend);
    setColor(colors.body);

    // Without a parent every size becomes zero. With a parent 1000 high and a factor of 0.8, the
    // column is 45 wide and 500 high.
    const float parentHeight = getParent() ? getParent()->getContentSize().height : 0.f;
    const float width = parentHeight * 0.045f;
    const float height = parentHeight * 0.625f * heightFactor;
    setTextureRect(eng::Rect(0.f, 0.f, width, height));

    // A reused pillar still carries its old children; without this they would pile up, and an old
    // crown would stay.
    removeAllChildren();

    vrk::vrk_sprite d;
    d.file = "platforms/platform_grass.png";
    d.width = width * 1.15f;
    d.position = eng::Vec2(width * 0.5f, height);
    d.anchor = eng::Vec2(0.5f, 1.f);
    d.color = colors.grass;
    eng::Sprite* grass = vrk::cs(d, false);
    addChild(grass, 2, kGrassTag);
    const eng::Rect grassBox = grass->getBoundingBox();

    d = vrk::vrk_sprite();
    d.file = "platforms/platform_pattern.png";
    d.width = width;
    // The strip starts a fifth of the way up the grass band and hangs down from there. Its lower z
    // order tucks that overlap under the grass, so no gap shows between them.
    d.position = eng::Vec2(width * 0.5f, grassBox.getMinY() + grassBox.size.height * 0.2f);
    d.anchor = eng::Vec2(0.5f, 1.f);
    d.color = colors.pattern;
    addChild(vrk::cs(d, false), 1, kPatternTag);

    d = vrk::vrk_sprite();
    d.file = "platforms/platform_top.png";
    d.width = width * 1.15f;
    d.position = eng::Vec2(width * 0.5f, height);
    // Anchored at its bottom edge, the cap sits on top of the column and rises above the height
    // set earlier.
    d.anchor = eng::Vec2(0.5f, 0.f);
    d.color = colors.grass;
    addChild(vrk::cs(d, false), 2, kTopTag);

    vrk::vrk_label l;
    l.text = std::to_string(platformIndex);
    l.font = screenkit::kFontDisplay;
    l.font_size = width * fontFactor(platformIndex);
    l.position = eng::Vec2(grassBox.getMidX(), grassBox.getMidY());
    eng::Label* label = vrk::cl(l, false);
    addChild(label, 3, kLabelTag);

    const int best = DataExternalUser::getInstance()->getInt("score_best");
    // A best score of 0 counts as none yet, so no pillar gets gold or a crown. With a best of 12,
    // pillar 12 is crowned, 13 and up are only gold, and 11 stays plain.
    if (best != 0 && platformIndex == best) {
        label->setColor(kGold);
        // Lowered from the middle to 40 percent of the band to make room for the crown, so the
        // label's box must be read after this move.
        label->setPositionY(grassBox.getMinY() + grassBox.size.height * 0.4f);
        const eng::Rect labelBox = label->getBoundingBox();
        d = vrk::vrk_sprite();
        d.file = "crown.png";
        d.width = width * 0.5f;
        d.position = eng::Vec2(labelBox.getMidX(), labelBox.getMaxY());
        addChild(vrk::cs(d, false), 3, kCrownTag);
    } else if (best != 0 && platformIndex > best) {
        label->setColor(kGold);
    }
}
