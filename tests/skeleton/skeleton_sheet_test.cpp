// The player in its outfits and key poses, and the two effects, drawn by the real renderer. The
// picture lands in <build>/screenshots/skeleton_sheet.png (docs/skeleton_sheet.png is a copy).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_animation.h"
#include "support/stage.h"

namespace {

// Steps a new node to `time` in an animation and freezes it there, so the frames the stage runs
// later draw the same pose. A null animation leaves the setup pose. The step must come before the
// time scale goes to 0, or `time` would have no effect.
skel::SkeletonAnimation* posed(eng::Node* parent, const char* json, const char* atlas, const char* animation,
                               float time, eng::Vec2 at, float scale) {
    auto* node = skel::SkeletonAnimation::createWithJsonFile(json, atlas);
    node->setPosition(at);
    node->setScale(scale);
    parent->addChild(node);
    if (animation) node->setAnimation(0, animation, false);
    node->update(time);
    node->setTimeScale(0.f);  // hold the pose
    return node;
}

// Names are built as outfit, underscore, part: "gold" puts "gold_leg" on both leg slots. Both ball
// slots get the same ball, whichever of them the pose shows. Head and hands do not vary by outfit
// and are left alone.
void dress(skel::SkeletonAnimation* player, const std::string& outfit, int ball) {
    const char* parts[][2] = {
        {"images/helmet", "helmet"},       {"images/torso", "torso"},   {"images/sholder_l", "l_sholder"},
        {"images/sholder_r", "r_sholder"}, {"images/bottom", "bottom"}, {"images/leg-2", "leg"},
        {"images/leg-3", "leg"},           {"images/foot", "foot"},     {"images/foot2", "foot"}};
    for (auto& p : parts) player->setAttachment(p[0], outfit + "_" + p[1]);
    player->setAttachment("football", "ball_" + std::to_string(ball));
    player->setAttachment("football2", "ball_" + std::to_string(ball));
}

// Centre of the slot's quad, a fraction `up` of the way to its top edge, in world points.
eng::Vec2 onSlot(skel::SkeletonAnimation* node, const char* slot, float across, float up) {
    // The corners run bottom left, bottom right, top right, top left. Blending along the bottom
    // and top edges by `across`, then between them by `up`, follows the quad however it is turned:
    // for one from (0, 0) to (10, 20), 0.16 and 0.65 give (1.6, 13). The slot must exist and have
    // an attachment.
    float v[8];
    node->getSkeleton().computeWorldVertices(*node->findSlot(slot), v);
    float bx = v[0] + (v[2] - v[0]) * across, by = v[1] + (v[3] - v[1]) * across;
    float tx = v[6] + (v[4] - v[6]) * across, ty = v[7] + (v[5] - v[7]) * across;
    return node->convertToWorldSpace(eng::Vec2(bx + (tx - bx) * up, by + (ty - by) * up));
}

// Sum of the channel differences, with alpha left out. The limit of 40 used below is tighter than
// the gap between the two closest jerseys, teal and jungle: 5 + 31 + 29 = 65.
int distance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST(SkeletonSheet, RealRendererShowsEachOutfitWhereItsSlotsAre) {
    Stage stage({1600, 1000});
    eng::Scene* scene = eng::Scene::create();
    // This background is 66 away from the nearest colour checked below, the retro jersey, so bare
    // background at a sampled point cannot pass for an outfit.
    scene->addChild(eng::LayerColor::create(eng::Color4B(214, 232, 226, 255), 1600, 1000));
    const char* outfits[] = {"teal", "retro", "gold", "ruby", "night", "jungle", "enemy"};
    const eng::Color4B jerseys[] = {{41, 79, 81, 255},  {236, 224, 190, 255}, {255, 218, 62, 255},
                                    {155, 17, 72, 255}, {24, 30, 64, 255},    {46, 110, 52, 255},
                                    {200, 32, 38, 255}};
    std::vector<skel::SkeletonAnimation*> row;
    for (int i = 0; i < 7; ++i) {
        // Odd places start the first idle and even ones keep the setup pose, so the colour checks
        // cover both. The seventh figure wraps round to ball 0.
        auto* p = posed(scene, "files/animations/player.json", "player.atlas",
                        i % 2 ? "idle_with_ball_0" : nullptr, 0.f, eng::Vec2(110 + i * 200, 760), 0.85f);
        dress(p, outfits[i], i % 6);
        row.push_back(p);
    }
    const char* poses[][2] = {{"pass_ready", "0.3"}, {"pass_high", "0.15"},   {"catching_idle", "0.35"},
                              {"catch_2", "0.15"},   {"turn2", "0.4"},        {"kick_charging", "0.6"},
                              {"kick", "0.14"},      {"enemy_catch2", "0.45"}};
    for (int i = 0; i < 8; ++i) {
        auto* p = posed(scene, "files/animations/player.json", "player.atlas", poses[i][0],
                        float(std::atof(poses[i][1])), eng::Vec2(110 + i * 175, 290), 0.62f);
        // The last pose belongs to the enemy; the seventh wraps round to teal, since i % 6 stops
        // short of the enemy's index.
        dress(p, i == 7 ? "enemy" : outfits[i % 6], 0);
    }
    posed(scene, "files/animations/catch.json", "catch.atlas", "hit", 0.2f, eng::Vec2(1480, 560), 0.8f);
    posed(scene, "files/animations/unlock_particle.json", "unlock_particle.atlas", "unlock_particle", 0.3f,
          eng::Vec2(1480, 130), 0.8f);
    stage.run(scene);
    stage.step();
    ASSERT_FALSE(stage.screenshot("skeleton_sheet.png").empty());
    const eng::Color4B helmets[] = {{41, 79, 81, 255},  {140, 86, 48, 255}, {255, 218, 62, 255},
                                    {155, 17, 72, 255}, {20, 22, 30, 255},  {70, 89, 42, 255},
                                    {20, 20, 20, 255}};
    // Only the outfit row is sampled; the key poses and effects are drawn for the picture.
    for (int i = 0; i < 7; ++i) {
        // Slot order: the helmet draws over the head, so the head's centre shows the helmet shell.
        eng::Vec2 head = onSlot(row[i], "images/head", 0.5f, 0.5f);
        EXPECT_LT(distance(stage.pixelAt(head.x, head.y), helmets[i]), 40) << outfits[i];
        // The back of the jersey, clear of the near shoulder pad and of the number.
        eng::Vec2 at = onSlot(row[i], "images/torso", 0.16f, 0.65f);
        eng::Color4B seen = stage.pixelAt(at.x, at.y);
        EXPECT_LT(distance(seen, jerseys[i]), 40) << outfits[i] << " at " << at.x << "," << at.y << " saw "
                                                  << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
}
