#include "fieldgoal/end_panel.h"

#include <climits>
#include <string>
#include <utility>

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screenkit/screen_kit.h"

namespace {

// Moves a node to startY, then back to where it was after delay, overshooting a little.
void flyIn(eng::Node* node, float startY, float delay) {
    const eng::Vec2 home = node->getPosition();
    node->setPositionY(startY);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseBackOut::create(eng::MoveTo::create(0.25f, home))));
}

void riseIn(eng::Node* node, float delay) {
    flyIn(node, -node->getBoundingBox().size.height, delay);
}

using screenkit::addDisplayText;

// The coins won, with a gold caption and two arrows nudging outwards beside the number.
void addCoinsCollected(eng::Node* panel, int coins, float w, float h) {
    eng::Label* value = addDisplayText(panel, std::to_string(coins), h * 0.15f, {w * 0.5f, h * 0.5f});
    eng::Label* caption =
        addDisplayText(panel, "COINS COLLECTED", h * 0.05f, {w * 0.5f, h * 0.6f}, screenkit::kGold);

    const eng::Rect box = value->getBoundingBox();
    const char* files[2] = {"gameover/triangle_l.png", "gameover/triangle_r.png"};
    eng::Sprite* arrows[2];
    for (int i = 0; i < 2; ++i) {
        vrk::vrk_sprite a;
        a.file = files[i];
        a.height = h * 0.025f;
        a.position = eng::Vec2(i == 0 ? box.getMinX() : box.getMaxX(), box.getMidY());
        a.anchor = i == 0 ? eng::Vec2(1.25f, 0.5f) : eng::Vec2(-0.25f, 0.5f);
        a.color = screenkit::kGold;
        arrows[i] = vrk::cs(a, false);
        panel->addChild(arrows[i]);
        const float out = (i == 0 ? -1.f : 1.f) * h * 0.025f;
        arrows[i]->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::EaseSineInOut::create(eng::MoveBy::create(0.75f, eng::Vec2(out, 0.f))),
            eng::EaseSineInOut::create(eng::MoveBy::create(0.75f, eng::Vec2(-out, 0.f))))));
    }
    riseIn(value, 0.225f);
    riseIn(caption, 0.175f);
    riseIn(arrows[0], 0.225f);
    riseIn(arrows[1], 0.225f);
}

}  // namespace

eng::Sprite* buildEndPanel(eng::Node* parent, const EndPanelResult& result, std::function<void()> onHome,
                           std::function<void()> onReplay) {
    const float w = parent->getContentSize().width;
    const float h = parent->getContentSize().height;

    vrk::vrk_sprite p;
    p.size = eng::Size(w, h);
    p.position = eng::Vec2(w * 0.5f, h * 0.5f);
    p.color = screenkit::kTeal;
    p.opacity = 191;
    eng::Sprite* panel = vrk::cs(p, false);
    parent->addChild(panel, INT_MAX);

    eng::Label* title = addDisplayText(panel, "TIME'S UP!", h * 0.1f, {w * 0.5f, h * 0.75f});

    vrk::vrk_sprite r;
    r.size = eng::Size(h * 0.475f, h * 0.002f);
    r.position = eng::Vec2(w * 0.5f, title->getBoundingBox().getMinY());
    r.anchor = eng::Vec2(0.5f, 1.75f);
    eng::Sprite* rule = vrk::cs(r, false);
    panel->addChild(rule);

    flyIn(title, h + title->getBoundingBox().size.height, 0.f);
    flyIn(rule, h + rule->getBoundingBox().size.height, 0.f);

    const bool scored = result.goals > 0;
    if (scored) {
        addCoinsCollected(panel, result.coins, w, h);
    } else {
        riseIn(addDisplayText(panel, "WHOOPS!\nLET'S TRY AGAIN!", h * 0.05f, {w * 0.5f, h * 0.5f}), 0.175f);
    }

    vrk::vrk_button b;
    b.file = scored ? "buttons/button_home_big.png" : "buttons/button_play.png";
    b.height = h * 0.172f;
    b.position = eng::Vec2(w * 0.5f, h * 0.266f);
    std::function<void()> action = scored ? std::move(onHome) : std::move(onReplay);
    b.rl = [action](vrk::VRKNodeButton*) { action(); };
    vrk::VRKNodeButton* button = vrk::cb(b, false);
    panel->addChild(button, 100);
    riseIn(button, 0.275f);
    return panel;
}
