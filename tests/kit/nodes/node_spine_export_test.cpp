// An artist's 4.x export on disk, shown through the skeleton node by the real renderer: sequence
// frames, a flash that shows until its fade key, a premultiplied page, skins switched on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "kit/nodes/node_spine.h"
#include "skeleton/skeleton_animation.h"
#include "support/stage.h"

namespace {

// Saturated colours, so any two differ by at least 255 in summed channels and a wrong square
// cannot pass for the right one.
const eng::Color4B kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kMagenta{255, 0, 255, 255}, kCyan{0, 255, 255, 255};

// The colour depends on the column only, so every row of the image is the same.
void writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int x)>& colorAt) {
    // RGBA32 names a byte order, so the four writes below land as r, g, b, a on any platform.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = colorAt(x);
            // Rows are stepped by pitch, which may be larger than 4 * w.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// fx.png: six 8 x 8 squares; glass.png: orange at half alpha, stored premultiplied.
const char* kAtlas =
    "fx.png\nsize:48,8\nfilter:Linear,Linear\n"
    "flash01\nbounds:0,0,8,8\nflash02\nbounds:8,0,8,8\nflash03\nbounds:16,0,8,8\n"
    "shirt_day\nbounds:24,0,8,8\nshirt_night\nbounds:32,0,8,8\ncape\nbounds:40,0,8,8\n"
    "\nglass.png\nsize:8,8\npma:true\nglass\nbounds:0,0,8,8\n";

// Bones sit 60 apart from the root and attachments are 40 wide, so no square covers another's
// centre. Sequence count 3 with 2 digits picks flash01 to flash03. The root key at 1 s changes
// nothing visible but makes the animation last 1 s, so it does not loop during the test.
const char* kSkeleton = R"({"skeleton": {"spine": "4.2.11"},
  "bones": [{"name": "root"}, {"name": "gun", "parent": "root", "x": -60},
            {"name": "cape", "parent": "root", "x": 60, "skin": true}, {"name": "lamp", "parent": "root", "y": 60}],
  "slots": [{"name": "muzzle", "bone": "gun", "attachment": "flash"},
            {"name": "shirt", "bone": "root", "attachment": "shirt"},
            {"name": "cape", "bone": "cape", "attachment": "cape"},
            {"name": "glass", "bone": "lamp", "attachment": "glass"}],
  "skins": [
    {"name": "default", "attachments": {
      "muzzle": {"flash": {"width": 40, "height": 40, "sequence": {"count": 3, "digits": 2}}},
      "cape": {"cape": {"width": 40, "height": 40}},
      "glass": {"glass": {"width": 40, "height": 40}}}},
    {"name": "day", "bones": ["cape"],
     "attachments": {"shirt": {"shirt": {"path": "shirt_day", "width": 40, "height": 40}}}},
    {"name": "night", "attachments": {"shirt": {"shirt": {"path": "shirt_night", "width": 40, "height": 40}}}}],
  "animations": {"fire": {
    "bones": {"root": {"translate": [{"time": 1}]}},
    "slots": {"muzzle": {"alpha": [{"time": 0.37, "value": 0}]}},
    "attachments": {"default": {"muzzle": {"flash": {"sequence": [{"mode": "loop", "delay": 0.1}]}}}}}}})";

// Sum of the red, green and blue differences; alpha is ignored.
int distance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

// One continuous run: the skin and animation time carry over from step to step, so the checks
// depend on their order.
TEST(NodeSpineExport, SequencesFadesPremultipliedPagesAndSkinsDrawAsTheEditorShowsThem) {
    Stage stage;
    const std::string dir = stage.writablePath();
    const eng::Color4B squares[] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
    // Columns 0 to 47 divided by 8 give squares 0 to 5, matching the atlas bounds.
    writePng(dir + "fx.png", 48, 8, [&](int x) { return squares[x / 8]; });
    // Already multiplied by its alpha. Over white each channel gains 255 - 128 = 127, giving (255,
    // 191, 127).
    writePng(dir + "glass.png", 8, 8, [](int) { return eng::Color4B(128, 64, 0, 128); });
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // node loads it.
    std::ofstream(dir + "fx.atlas") << kAtlas;
    std::ofstream(dir + "fx.json") << kSkeleton;

    eng::Scene* scene = eng::Scene::create();
    // A white backdrop makes anything hidden or faded out read as white.
    scene->addChild(eng::LayerColor::create(kWhite, 1080, 1920));
    vrk::VRKNodeSpine* wrapper = vrk::VRKNodeSpine::create();
    wrapper->setSpineJson(dir + "fx.json");
    wrapper->setSpineAtlas(dir + "fx.atlas");
    wrapper->setPosition(540, 960);
    scene->addChild(wrapper);
    stage.run(scene);
    skel::SkeletonAnimation* spine = wrapper->getSpine();
    ASSERT_FALSE(spine->isEmpty());
    // The message is evaluated only on failure, when the log has a first entry.
    EXPECT_TRUE(stage.log().empty()) << stage.log().front();
    auto seen = [&](const char* bone) {
        skel::Bone* b = spine->findBone(bone);
        // Bone positions are in skeleton space and must be converted before a screen pixel can be
        // read.
        const eng::Vec2 at = spine->convertToWorldSpace(eng::Vec2(b->getWorldX(), b->getWorldY()));
        return stage.pixelAt(at.x, at.y);
    };
    auto expectSeen = [&](const char* bone, eng::Color4B colour, const char* when) {
        const eng::Color4B c = seen(bone);
        // Leaves a little room for rounding and filtering; the closest pair compared here, lamp
        // and white, is 192 apart.
        EXPECT_LT(distance(c, colour), 12)
            << bone << " " << when << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    };

    stage.step();
    expectSeen("gun", kRed, "setup frame");
    expectSeen("cape", kWhite, "no skin lists the cape bone");
    // Straight orange at half alpha over white; drawn as if straight, the premultiplied pixel
    // would come out as (191, 159, 127).
    expectSeen("lamp", eng::Color4B(255, 191, 127, 255), "premultiplied page");

    ASSERT_TRUE(spine->setSkin("day"));
    stage.step();
    // Bounds x = 24 is square 3, yellow; the cape at x = 40 is square 5, cyan.
    expectSeen("root", kYellow, "day skin");
    expectSeen("cape", kCyan, "day skin");

    spine->setAnimation(0, "fire", true);
    stage.advance(0.15f);
    // 0.15 s at 0.1 s a frame is index 1, flash02.
    expectSeen("gun", kGreen, "second frame");
    stage.advance(0.1f);
    // 0.25 s is index 2. The only alpha key lies at 0.37 s, and before it the slot keeps its setup
    // alpha.
    expectSeen("gun", kBlue, "third frame, before the fade key");
    stage.advance(0.15f);
    // At 0.4 s the loop has gone back to a coloured frame, so white can only come from the alpha
    // key.
    expectSeen("gun", kWhite, "faded at 0.37 s");

    ASSERT_TRUE(spine->setSkin("night"));
    stage.step();
    expectSeen("root", kMagenta, "night skin");
    // The cape attachment is in the default skin and still available; it vanishes because its bone
    // is active only under a skin that lists it.
    expectSeen("cape", kWhite, "night skin does not list the cape bone");
}
