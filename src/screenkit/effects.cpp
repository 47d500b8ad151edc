/*
 * Builds short-lived nodes, attaches them to the caller's parent and leaves them to remove
 * themselves. The hit burst goes when its skeleton animation completes, the reward when its action
 * sequence ends, so callers keep no pointer to either.
 */
#include "screenkit/effects.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_spine.h"
#include "screenkit/layout.h"
#include "screenkit/palette.h"
#include "skeleton/skeleton_animation.h"

namespace screenkit {

void showHitEffect(eng::Node* parent, const eng::Vec2& position, float height, int z) {
    vrk::VRKNodeSpine* effect = vrk::VRKNodeSpine::create();
    effect->setSpineJson("files/animations/catch.json");
    effect->setSpineAtlas("catch.atlas");
    skel::SkeletonAnimation* burst = effect->getSpine();
    burst->setAnimation(0, "hit", false);
    scaleSideTo(effect, height);
    effect->setPosition(position);
    parent->addChild(effect, z);
    // The burst ends invisible; drop it then, or every kick and catch would leave one behind. The
    // removal runs as an action, outside the skeleton's own advance.
    burst->setCompleteListener([effect](int, int) { effect->runAction(eng::RemoveSelf::create()); });
}

void showRewardText(eng::Node* parent, const std::string& text, const eng::Vec2& position, float h, int z) {
    vrk::vrk_label l;
    l.font = kFontDisplay;
    l.font_size = h * 0.04f;
    l.text = text;
    l.position = position;
    l.anchor = eng::Vec2(0.5f, 0.f);
    l.color = kDarkText;
    l.opacity = 0;
    eng::Label* label = vrk::cl(l, false);
    parent->addChild(label, z);

    // Measured while the label still has its full scale, because the loop below sets the scale to
    // 0 and the coin's place depends on the text's real width.
    const eng::Rect box = label->getBoundingBox();
    vrk::vrk_sprite c;
    c.file = "coin.png";
    c.height = h * 0.04f;
    c.position = eng::Vec2(box.getMaxX() + 0.1f * box.size.height, box.getMidY());
    c.anchor = eng::Vec2(0.f, 0.5f);
    c.opacity = 0;
    eng::Sprite* coin = vrk::cs(c, false);
    parent->addChild(coin, z);

    // Label and coin are siblings, so each runs its own sequence with the same timings and they
    // move as one for 0.825 s.
    for (eng::Node* node : {static_cast<eng::Node*>(label), static_cast<eng::Node*>(coin)}) {
        // The coin was sized by height, so its resting scale need not be 1; it is saved here as
        // the target of the pop-in.
        const float scale = node->getScale();
        node->setScale(0.f);
        node->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::EaseSineOut::create(eng::ScaleTo::create(0.075f, scale)),
                               eng::EaseSineOut::create(eng::FadeIn::create(0.075f))),
            eng::Spawn::create(eng::MoveBy::create(0.75f, eng::Vec2(0.f, h * 0.05f)),
                               eng::FadeOut::create(0.75f)),
            eng::RemoveSelf::create()));
    }
}

}  // namespace screenkit
