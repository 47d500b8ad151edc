// A small engine scene (turned sprite, labels, a clipped list) drawn at 540 x 960 through the
// stage's screenshot, the picture kept in docs/engine_scene.png.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "clip_node.h"
#include "engine/engine.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

const Color3B kTeal(41, 79, 81), kDarkTeal(2, 50, 52), kGold(255, 218, 62);

// A brown ball with white laces, drawn pixel by pixel.
std::string writeBall(const std::string& dir) {
    const int w = 160, h = 96;
    const std::string path = dir + "ball.png";
    support::writePng(path, w, h, [&](int x, int y) {
        float dx = (x + 0.5f - w / 2.f) / (w / 2.f), dy = (y + 0.5f - h / 2.f) / (h / 2.f);
        bool inside = dx * dx + dy * dy <= 1.f;
        bool lace = std::fabs(dy) < 0.08f && std::fabs(dx) < 0.45f;
        lace = lace || (std::fabs(dy) < 0.3f && std::fmod(std::fabs(dx) + 0.05f, 0.15f) < 0.04f &&
                        std::fabs(dx) < 0.4f);
        bool band = std::fabs(std::fabs(dx) - 0.72f) < 0.05f;
        uint8_t r = 122, g = 62, b = 28;
        if (lace || band) r = g = b = 245;
        return Color4B(r, g, b, inside ? 255 : 0);
    });
    return path;
}

using support::colouredBox;

}  // namespace

TEST(EngineScene, ScreenshotShowsTurnedSpriteLabelsAndClippedList) {
    Stage stage{{540, 960}};
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(kTeal), 540, 960));

    Label* title = Label::createWithSystemFont("ENGINE TEST SCENE", "DejaVu Sans:bold", 38);
    title->setTextColor(Color4B(kGold));
    title->setPosition(270, 890);
    scene->addChild(title);

    Sprite* ball = Sprite::create(writeBall(stage.writablePath()));
    ball->setPosition(270, 720);
    ball->setRotation(-30.f);
    ball->setScale(1.3f);
    scene->addChild(ball);

    Label* hint = Label::createWithSystemFont("TAP AND HOLD\nTO AIM", "DejaVu Sans:bold", 44, Size::ZERO,
                                              TextHAlignment::CENTER);
    hint->setPosition(270, 545);
    scene->addChild(hint);

    // A list of rows taller than its panel, scrolled part way: only the panel shows rows.
    const Rect panel(70, 80, 400, 340);
    scene->addChild(colouredBox(panel.origin.x - 6, panel.origin.y - 6, panel.size.width + 12,
                                panel.size.height + 12, kGold));
    scene->addChild(
        colouredBox(panel.origin.x, panel.origin.y, panel.size.width, panel.size.height, kDarkTeal));
    ClipNode* list = ClipNode::create(panel);
    for (int i = 0; i < 7; ++i) {
        float y = panel.getMaxY() + 35 - 80.f * float(i + 1);  // the first row sticks out at the top
        Sprite* row = colouredBox(panel.origin.x - 40, y, panel.size.width + 80, 70,
                                  i % 2 ? Color3B(60, 110, 112) : Color3B(80, 140, 142));
        Label* text = Label::createWithSystemFont("Play " + std::to_string(i + 1), "DejaVu Sans", 30);
        text->setAnchorPoint(Vec2(0.f, 0.5f));
        text->setPosition(60, 35);
        row->addChild(text);
        list->addChild(row);
    }
    scene->addChild(list);
    stage.run(scene);
    stage.step();

    std::string path = stage.screenshot("engine_scene.png");
    ASSERT_FALSE(path.empty());
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    SDL_FreeSurface(shot);

    // Rows stop at the panel's edges, though they are wider and the first one is higher.
    EXPECT_EQ(stage.pixelAt(66, 200), Color4B(kGold));  // the frame, where a row would be
    EXPECT_EQ(stage.pixelAt(50, 200), Color4B(kTeal));  // beyond the frame
    EXPECT_EQ(stage.pixelAt(300, panel.getMaxY() + 20), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(75, panel.getMaxY() - 10), Color4B(80, 140, 142, 255));  // first row, cut
    EXPECT_EQ(stage.pixelAt(270, 720), Color4B(245, 245, 245, 255));                 // the ball's laces
}
