// A test screen made only of the builders: a picture of it is kept in docs/kit_screen.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/scene/scene.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "support/stage.h"
#include "support/stage_pixels.h"

namespace {

const eng::Color3B kTeal(41, 79, 81);
const eng::Color3B kDarkTeal(2, 50, 52);
const eng::Color3B kGold(255, 218, 62);

// Puts the three builders together on one screen, then checks sizes, pixels and the release count
// while one button is held.
TEST(KitScreen, BuiltFromDescriptorsWithOneButtonHeldDown) {
    Stage stage{{1080.f, 1920.f}};
    eng::Scene* scene = eng::Scene::create();
    stage.run(scene);
    // Must equal the stage size above. Positions and sizes are fractions of these.
    const float W = 1080.f, H = 1920.f;

    vrk::vrk_sprite back;
    back.size = eng::Size(W, H);
    // Position stays at (0, 0), so the lower left anchor makes the sprite fill the screen; the
    // default centre anchor would leave it covering only a quarter.
    back.anchor = eng::Vec2(0.f, 0.f);
    back.color = kTeal;
    scene->addChild(vrk::cs(back), -1);

    vrk::vrk_sprite panel;
    // Spans 0.11 to 0.55 of the height, so the buttons and captions lie on it.
    panel.size = eng::Size(W * 0.8f, H * 0.44f);
    panel.position = eng::Vec2(W * 0.5f, H * 0.33f);
    panel.color = kDarkTeal;
    scene->addChild(vrk::cs(panel), 0);

    vrk::vrk_sprite logo;
    logo.file = "menu/logo.png";
    // Only the height is given, so the width follows in proportion.
    logo.height = H * 0.17f;
    logo.position = eng::Vec2(W * 0.5f, H * 0.82f);
    scene->addChild(vrk::cs(logo), 1);

    vrk::vrk_label title;
    title.text = "NODE KIT";
    title.font = "files/font_superstar.ttf";
    title.font_size = H * 0.045f;
    title.color = kGold;
    title.position = eng::Vec2(W * 0.5f, H * 0.66f);
    scene->addChild(vrk::cl(title), 1);

    int released = 0;
    auto button = [&](const char* file, float height, eng::Vec2 at) {
        vrk::vrk_button d;
        d.file = file;
        d.height = height;
        d.position = at;
        // One counter is shared by the three buttons, so a final count of 1 also rules out a
        // release from play or home.
        d.rl = [&](vrk::VRKNodeButton*) { ++released; };
        vrk::VRKNodeButton* b = vrk::cb(d);
        scene->addChild(b, 2);
        return b;
    };
    vrk::VRKNodeButton* play = button("buttons/button_play.png", H * 0.16f, {W * 0.5f, H * 0.42f});
    vrk::VRKNodeButton* shop = button("buttons/button_shop.png", H * 0.08f, {W * 0.3f, H * 0.22f});
    vrk::VRKNodeButton* home = button("buttons/button_home.png", H * 0.08f, {W * 0.7f, H * 0.22f});

    // Captions under the small buttons (the label builder with the default centred alignment).
    for (auto caption : {std::make_pair("HELD", W * 0.3f), std::make_pair("RESTING", W * 0.7f)}) {
        vrk::vrk_label l;
        l.text = caption.first;
        l.font = "files/font_superstar.ttf";
        l.font_size = H * 0.022f;
        l.position = eng::Vec2(caption.second, H * 0.155f);
        scene->addChild(vrk::cl(l), 1);
    }

    // Shop is held down: it shows at 95% of its resting size.
    stage.touchDown(0, shop->getPosition());
    // The press animation takes 0.075 s, about 4.5 frames, so six are enough to finish it.
    stage.frames(6);
    // 1920 * 0.08 = 153.6 at rest and 145.92 when held.
    EXPECT_NEAR(shop->getBoundingBox().size.height, H * 0.08f * 0.95f, 0.01f);
    EXPECT_NEAR(home->getBoundingBox().size.height, H * 0.08f, 0.01f);
    EXPECT_NEAR(play->getBoundingBox().size.height, H * 0.16f, 0.01f);

    const std::string path = stage.screenshot("kit_screen.png");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));

    // What a player sees: teal background, dark panel, buttons drawn over them.
    EXPECT_EQ(stage.pixelAt(20.f, 20.f), eng::Color4B(kTeal, 255));
    // This point lies between the two small buttons and below play, where only the panel shows.
    EXPECT_EQ(stage.pixelAt(W * 0.5f, H * 0.2f), eng::Color4B(kDarkTeal, 255));
    for (vrk::VRKNodeButton* b : {play, shop, home}) {
        // Samples 30% of the displayed height above the centre, inside the button since its edge
        // is at 50%. The bounding box already includes shop's smaller held size.
        const eng::Color4B c =
            stage.pixelAt(b->getPositionX(), b->getPositionY() + b->getBoundingBox().size.height * 0.3f);
        EXPECT_NE(c, eng::Color4B(kDarkTeal, 255)) << "button not drawn at " << b->getPositionX();
    }
    // Shop is released only after the picture and pixel checks, which need it held.
    stage.touchUp(0, shop->getPosition());
    EXPECT_EQ(released, 1);
}

}  // namespace
