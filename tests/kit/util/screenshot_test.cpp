/*
 * Saves one node as a PNG and reads the picture back, then checks that a node without a size is
 * refused. The first test swaps a drawing renderer into the director for the length of the call,
 * since the pixels matter there. Success arrives through the callback, failure through a log line.
 */
#include "kit/util/screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director/director.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "support/stage.h"

namespace {

TEST(ScreenShot, SavesTheNodeAsAPngOfItsContentSize) {
    Stage stage({200, 100});
    auto* scene = eng::Scene::create();
    stage.run(scene);
    // At 40 by 20 the panel is smaller than the 200 by 100 stage, so the image size shows that the
    // node was captured and not the screen.
    auto* panel = eng::LayerColor::create(eng::Color4B(200, 30, 40, 255), 40, 20);
    scene->addChild(panel);
    // Draw for real for once: the stage's headless renderer keeps no pixels.
    eng::Director::getInstance()->setRenderer(eng::SdlRenderer::createOffscreen(200, 100));

    // Stays empty if the callback does not run, so the path check below catches that too.
    std::string saved;
    vrk::createScreenShot(panel, "panel.png", [&](eng::RenderTexture* texture, const std::string& path) {
        EXPECT_NE(texture, nullptr);
        saved = path;
    });
    // The renderer is taken out before the first ASSERT, which could leave the test early and skip
    // this line.
    eng::Director::getInstance()->setRenderer(nullptr);

    ASSERT_EQ(saved, stage.writablePath() + "panel.png");
    SDL_Surface* image = IMG_Load(saved.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 40);
    EXPECT_EQ(image->h, 20);
    // The loaded image may have another pixel layout; converting fixes the byte order as red,
    // green, blue, alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    // Row 10, column 20, at 4 bytes a pixel. Rows are stepped by pitch because they may be padded
    // beyond 40 * 4 bytes.
    const auto* centre = static_cast<const uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 20 * 4;
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 30);
    EXPECT_EQ(centre[3], 255);
    SDL_FreeSurface(rgba);
    // Kept beside the stage's pictures for a look by eye.
    std::filesystem::create_directories(std::string(GP_BINARY_DIR) + "/screenshots");
    IMG_SavePNG(image, (std::string(GP_BINARY_DIR) + "/screenshots/kit_screenshot_panel.png").c_str());
    SDL_FreeSurface(image);
}

TEST(ScreenShot, NodeWithoutContentFailsWithALine) {
    Stage stage;
    bool called = false;
    // A plain node has a content size of zero, so there is nothing to capture.
    vrk::createScreenShot(eng::Node::create(), "none.png",
                          [&](eng::RenderTexture*, const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(stage.logContains("VRK UTILS :: Screenshot failed for file none.png."));
}

}  // namespace
