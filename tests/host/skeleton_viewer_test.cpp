#include "host/skeleton_viewer.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_animation.h"
#include "support/stage.h"

namespace fs = std::filesystem;

namespace {

const std::string kAnimations = std::string(GP_PACKAGE_DIR) + "/files/animations/";

skel::SkeletonAnimation* skeletonOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* s = dynamic_cast<skel::SkeletonAnimation*>(child)) return s;
    }
    return nullptr;
}

eng::Label* captionOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child)) return l;
    }
    return nullptr;
}

// Gold pixels of a picture inside a box given in world points (origin bottom left).
int goldPixelsIn(const std::string& png, const eng::Rect& box) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int count = 0;
    for (int y = int(rgba->h - box.getMaxY()); y < int(rgba->h - box.getMinY()); ++y) {
        for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
            if (x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) continue;
            const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            if (p[0] > 200 && p[1] > 160 && p[2] < 140) ++count;
        }
    }
    SDL_FreeSurface(rgba);
    return count;
}

}  // namespace

TEST(SkeletonViewer, AnExportFromAnyFolderIsCentredAndFitted) {
    Stage stage{{540.f, 960.f}, "M"};
    // An artist's folder: the skeleton, its atlas and page side by side, nowhere near the package.
    const std::string folder = stage.writablePath() + "export/";
    fs::create_directories(folder);
    fs::copy_file(kAnimations + "player.json", folder + "kicker.json");
    fs::copy_file(kAnimations + "0.5/player.atlas", folder + "player.atlas");
    fs::copy_file(kAnimations + "0.5/player.png", folder + "player.png");

    host::Options o;
    o.skeletonJson = folder + "kicker.json";
    o.skeletonAtlas = folder + "player.atlas";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    stage.advance(0.5f);

    skel::SkeletonAnimation* node = skeletonOf(scene);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getCurrent(0), nullptr);  // the first animation plays, looping
    EXPECT_TRUE(node->getCurrent(0)->loop);
    const eng::Rect box = node->getBoundingBox();
    EXPECT_GT(box.size.height, 0.5f * 960.f);  // fitted, not left at its export size
    EXPECT_GE(box.getMinX(), 0.f);
    EXPECT_LE(box.getMaxX(), 540.f);
    EXPECT_GE(box.getMinY(), 0.f);
    EXPECT_LE(box.getMaxY(), 960.f);
    EXPECT_NEAR(box.getMidX(), 270.f, 0.15f * 540.f);
    EXPECT_NEAR(box.getMidY(), 480.f, 0.15f * 960.f);
    const eng::Color4B centre = stage.pixelAt(box.getMidX(), box.getMidY());
    EXPECT_FALSE(centre.r == 2 && centre.g == 50 && centre.b == 52) << "nothing drawn over the background";
}

TEST(SkeletonViewer, ANamedAnimationPlaysAndBadRequestsSayWhy) {
    Stage stage{{540.f, 960.f}, "M"};
    host::Options o;
    o.skeletonJson = kAnimations + "player.json";
    o.skeletonAtlas = kAnimations + "0.5/player.atlas";
    o.skeletonAnimation = "kick";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    EXPECT_EQ(skeletonOf(scene)->getCurrent(0)->animation->name, "kick");

    struct Case {
        std::string json, atlas, animation;
        const char* message;
    };
    const Case cases[] = {
        {kAnimations + "player.json", kAnimations + "0.5/player.atlas", "moonwalk",
         "no animation 'moonwalk'"},
        {kAnimations + "missing.json", kAnimations + "0.5/player.atlas", "", "cannot read the skeleton file"},
        {kAnimations + "player.json", kAnimations + "missing.atlas", "", "cannot read the atlas file"},
        {kAnimations + "0.5/player.atlas", kAnimations + "0.5/player.atlas", "", "cannot show"},
    };
    for (const auto& c : cases) {
        o.skeletonJson = c.json;
        o.skeletonAtlas = c.atlas;
        o.skeletonAnimation = c.animation;
        EXPECT_EQ(host::createSkeletonScene(o, error), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SkeletonViewer, TheCaptionShowsTheNamesExactlyAsTyped) {
    Stage stage{{540.f, 960.f}, "M"};
    host::Options o;
    o.skeletonJson = kAnimations + "player.json";
    o.skeletonAtlas = kAnimations + "0.5/player.atlas";
    o.skeletonAnimation = "idle_with_ball_0";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    eng::Label* caption = captionOf(scene);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "player.json  idle_with_ball_0");

    // The underscores are drawn: the caption's lowest band holds more gold than the same caption
    // with spaces in their place (only the descenders of "player.json" are there then).
    const eng::Rect box = caption->getBoundingBox();
    const eng::Rect band(box.getMinX(), box.getMinY(), box.size.width, box.size.height * 0.35f);
    const int withUnderscores = goldPixelsIn(stage.screenshot(stage.writablePath() + "a.png"), band);
    caption->setString("player.json  idle with ball 0");
    const int withSpaces = goldPixelsIn(stage.screenshot(stage.writablePath() + "b.png"), band);
    EXPECT_GT(withUnderscores, withSpaces + 20) << withUnderscores << " against " << withSpaces;
}
