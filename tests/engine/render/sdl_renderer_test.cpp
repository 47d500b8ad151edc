// The real renderer drawing real scenes into the off-screen surface, checked pixel by pixel.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "clip_node.h"
#include "engine/engine.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);

using support::colouredBox;
// Within 2 per channel: filtering and blending round (two arguments, for EXPECT_PRED2).
bool near(const Color4B& a, const Color4B& b) {
    return support::near(a, b, 2);
}

// Writes a PNG of w x h filled by colorAt(x, y) (y from the top row) into dir and returns its path.
template <typename F>
std::string writePng(const std::string& dir, const std::string& name, int w, int h, F colorAt) {
    const std::string path = dir + name;
    EXPECT_TRUE(support::writePng(path, w, h, colorAt));
    return path;
}

// A stage whose director draws every frame with the real off-screen renderer.
struct Drawn {
    explicit Drawn(Size size = {200, 200}) : stage(size) {
        auto r = SdlRenderer::createOffscreen(int(size.width), int(size.height));
        sdl = r.get();
        stage.director()->setRenderer(std::move(r));
        scene = Scene::create();
        stage.run(scene);
    }
    Color4B at(float x, float y) { return sdl->pixelAt(x, y); }
    // Bounds of every pixel that differs from the background, in world pixels (x0, y0, x1, y1 inclusive).
    bool litBounds(int& x0, int& y0, int& x1, int& y1, const Color4B& background = kBlack) {
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        SDL_Surface* s = sdl->getSurface();
        for (int row = 0; row < s->h; ++row)
            for (int col = 0; col < s->w; ++col) {
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch + col * 4;
                if (Color4B(p[0], p[1], p[2], p[3]) == background) continue;
                int y = s->h - 1 - row;
                x0 = std::min(x0, col), x1 = std::max(x1, col), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        return x1 >= 0;
    }
    Stage stage;
    SdlRenderer* sdl = nullptr;
    Scene* scene = nullptr;
};

}  // namespace

TEST(SdlRenderer, FilledRectangleCoversExactlyItsPixels) {
    Drawn d;
    d.scene->addChild(colouredBox(20, 30, 40, 10, Color3B(255, 0, 0)));
    d.stage.step();
    EXPECT_EQ(d.at(20, 30), kRed);  // bottom-left pixel
    EXPECT_EQ(d.at(59, 39), kRed);  // top-right pixel
    EXPECT_EQ(d.at(19, 35), kBlack);
    EXPECT_EQ(d.at(60, 35), kBlack);
    EXPECT_EQ(d.at(40, 29), kBlack);
    EXPECT_EQ(d.at(40, 40), kBlack);
    int x0, y0, x1, y1;
    ASSERT_TRUE(d.litBounds(x0, y0, x1, y1));
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({20, 30, 59, 39}));
}

TEST(SdlRenderer, RotatedScaledTintedSpriteLandsWhereItsTransformSays) {
    Drawn d;
    // 20 x 10: left half white, right half blue.
    std::string png = writePng(d.stage.writablePath(), "halves.png", 20, 10,
                               [](int x, int) { return x < 10 ? Color4B(255, 255, 255, 255) : kBlue; });
    Sprite* s = Sprite::create(png);
    ASSERT_EQ(s->getContentSize(), Size(20, 10));
    s->setAnchorPoint(Vec2(0.25f, 0.5f));  // (5, 5) in the image
    s->setPosition(100, 100);
    s->setScale(2.f, 3.f);
    s->setRotation(90.f);  // clockwise: the image's left edge ends up on top
    s->setColor(Color3B(128, 255, 255));
    d.scene->addChild(s);
    d.stage.step();
    // Image x maps to world y = 100 - 2 (x - 5), image y to world x = 100 + 3 (y - 5):
    // x 85..115, y 70..110, the white half above y = 90.
    EXPECT_PRED2(near, d.at(100.5f, 100.5f), Color4B(128, 255, 255, 255));  // white, tinted
    EXPECT_PRED2(near, d.at(86.5f, 108.5f), Color4B(128, 255, 255, 255));
    EXPECT_PRED2(near, d.at(100.5f, 80.5f), kBlue);  // blue stays blue under this tint
    EXPECT_PRED2(near, d.at(113.5f, 71.5f), kBlue);
    for (auto p : {Vec2(83.5f, 90.f), Vec2(116.5f, 90.f), Vec2(100.f, 68.5f), Vec2(100.f, 111.5f)})
        EXPECT_EQ(d.at(p.x, p.y), kBlack) << p.x << ", " << p.y;
    int x0, y0, x1, y1;
    ASSERT_TRUE(d.litBounds(x0, y0, x1, y1));
    EXPECT_NEAR(x0, 85, 1);
    EXPECT_NEAR(x1, 114, 1);
    EXPECT_NEAR(y0, 70, 1);
    EXPECT_NEAR(y1, 109, 1);
    // The bounding box the game reads agrees with the pixels.
    EXPECT_EQ(s->getBoundingBox(), Rect(85, 70, 30, 40));
}

TEST(SdlRenderer, FlippedAndHalfTurnedSpritesMirrorTheImage) {
    struct Case {
        bool flipX;
        float rotation;
        bool whiteOnLeft;
    };
    const Case cases[] = {{false, 0.f, true}, {true, 0.f, false}, {false, 180.f, false}, {true, 180.f, true}};
    for (const Case& c : cases) {
        Drawn d;
        std::string png = writePng(d.stage.writablePath(), "halves.png", 20, 10,
                                   [](int x, int) { return x < 10 ? Color4B(255, 255, 255, 255) : kBlue; });
        Sprite* s = Sprite::create(png);
        s->setPosition(100, 100);
        s->setFlippedX(c.flipX);
        s->setRotation(c.rotation);
        d.scene->addChild(s);
        d.stage.step();
        Color4B white(255, 255, 255, 255);
        EXPECT_PRED2(near, d.at(92.5f, 100.5f), c.whiteOnLeft ? white : kBlue)
            << c.flipX << " " << c.rotation;
        EXPECT_PRED2(near, d.at(107.5f, 100.5f), c.whiteOnLeft ? kBlue : white)
            << c.flipX << " " << c.rotation;
    }
}

TEST(SdlRenderer, OpacityBlendsOverWhatIsBelow) {
    Drawn d;
    d.scene->addChild(colouredBox(0, 0, 50, 50, Color3B(0, 0, 255)));
    Sprite* top = colouredBox(0, 0, 50, 50, Color3B(255, 0, 0));
    top->setOpacity(128);
    d.scene->addChild(top);
    d.stage.step();
    EXPECT_PRED2(near, d.at(25, 25), Color4B(128, 0, 127, 255));
}

TEST(SdlRenderer, LabelInkStaysInsideItsBoundingBox) {
    struct Case {
        const char* text;
        TextHAlignment align;
        Vec2 anchor;
        float rotation;
    };
    const Case cases[] = {
        {"HELLO", TextHAlignment::LEFT, Vec2(0.5f, 0.5f), 0.f},
        {"TAP AND HOLD\nTO AIM", TextHAlignment::CENTER, Vec2(0.f, 0.f), 0.f},
        {"Wide line\nx", TextHAlignment::RIGHT, Vec2(1.f, 1.f), 0.f},
        {"TURNED", TextHAlignment::LEFT, Vec2(0.5f, 0.5f), 90.f},
    };
    for (const Case& c : cases) {
        Drawn d{{300, 300}};
        Label* l = Label::createWithSystemFont(c.text, "DejaVu Sans", 24);
        l->setAlignment(c.align);
        l->setAnchorPoint(c.anchor);
        l->setPosition(150, 150);
        l->setRotation(c.rotation);
        d.scene->addChild(l);
        d.stage.step();
        Rect bb = l->getBoundingBox();
        int x0, y0, x1, y1;
        ASSERT_TRUE(d.litBounds(x0, y0, x1, y1)) << c.text;
        EXPECT_GE(x0, int(bb.getMinX()) - 1) << c.text;
        EXPECT_LE(x1, int(bb.getMaxX()) + 1) << c.text;
        EXPECT_GE(y0, int(bb.getMinY()) - 1) << c.text;
        EXPECT_LE(y1, int(bb.getMaxY()) + 1) << c.text;
        // The ink fills most of the box's long side (the text is not drawn at a wrong size).
        float longSide = std::max(bb.size.width, bb.size.height);
        EXPECT_GT(float(std::max(x1 - x0, y1 - y0)), 0.8f * longSide) << c.text;
    }
}

TEST(SdlRenderer, CenteredLinesShareAMiddle) {
    Drawn d{{300, 200}};
    Label* l = Label::createWithSystemFont("WWWWWWWW\nI", "DejaVu Sans", 24);
    l->setAlignment(TextHAlignment::CENTER);
    l->setAnchorPoint(Vec2::ZERO);
    l->setPosition(10, 10);
    d.scene->addChild(l);
    d.stage.step();
    // The short second line's ink sits around the box's middle, not at its left edge.
    float line = l->getLineHeight();
    SDL_Surface* s = d.sdl->getSurface();
    int minX = 1 << 30, maxX = -1;
    for (int y = 10 + 2; y < int(10 + line) - 2; ++y)
        for (int x = 0; x < s->w; ++x)
            if (d.at(float(x), float(y)) != kBlack) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, 0);
    float mid = 10 + l->getContentSize().width / 2;
    EXPECT_NEAR((minX + maxX) / 2.f, mid, 3.f);
}

TEST(SdlRenderer, TextSitsInAFixedBoxByItsVerticalAlignment) {
    // A box 150 x 180 at (20, 10): the one line's ink lies half a line from the top, in the
    // middle, or half a line from the bottom.
    const TextVAlignment aligns[] = {TextVAlignment::TOP, TextVAlignment::CENTER, TextVAlignment::BOTTOM};
    for (TextVAlignment align : aligns) {
        Drawn d;
        Label* l = Label::createWithSystemFont("HI", "DejaVu Sans", 24, Size(150, 180),
                                               TextHAlignment::CENTER, align);
        l->setAnchorPoint(Vec2::ZERO);
        l->setPosition(20, 10);
        d.scene->addChild(l);
        d.stage.step();
        float line = l->getLineHeight();
        float expected = align == TextVAlignment::TOP      ? 190.f - line / 2
                         : align == TextVAlignment::CENTER ? 100.f
                                                           : 10.f + line / 2;
        int x0, y0, x1, y1;
        ASSERT_TRUE(d.litBounds(x0, y0, x1, y1));
        EXPECT_NEAR((y0 + y1) / 2.f, expected, 0.35f * line) << int(align);
        EXPECT_NEAR((x0 + x1) / 2.f, 20.f + 75.f, 3.f) << int(align);
    }
}

TEST(SdlRenderer, OutlinedTextShowsFillAndOutline) {
    Drawn d;
    Label* l = Label::createWithSystemFont("OK", "DejaVu Sans:bold", 40);
    l->setTextColor(Color4B(255, 255, 255, 255));
    l->enableOutline(Color4B(255, 0, 0, 255), 3);
    l->setPosition(100, 100);
    d.scene->addChild(l);
    d.stage.step();
    int white = 0, red = 0;
    for (int y = 50; y < 150; ++y)
        for (int x = 50; x < 150; ++x) {
            Color4B c = d.at(float(x), float(y));
            white += c == Color4B(255, 255, 255, 255);
            red += c == kRed;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(red, 100);
}

TEST(SdlRenderer, ClippedChildDrawsNothingOutsideItsScissor) {
    Drawn d;
    ClipNode* outer = ClipNode::create(Rect(50, 50, 100, 100));
    outer->addChild(colouredBox(0, 0, 200, 200, Color3B(255, 0, 0)));
    ClipNode* inner = ClipNode::create(Rect(120, 120, 60, 60));  // intersects to 120..150
    inner->addChild(colouredBox(0, 0, 200, 200, Color3B(0, 0, 255)));
    outer->addChild(inner);
    d.scene->addChild(outer);
    d.scene->addChild(colouredBox(0, 0, 10, 10, Color3B(0, 255, 0)));  // after both: no clip left over
    d.stage.step();
    int x0, y0, x1, y1;
    ASSERT_TRUE(d.litBounds(x0, y0, x1, y1, kBlack));
    EXPECT_EQ(d.at(50, 50), kRed);
    EXPECT_EQ(d.at(149, 119), kRed);
    EXPECT_EQ(d.at(49, 100), kBlack);
    EXPECT_EQ(d.at(150, 100), kBlack);
    EXPECT_EQ(d.at(100, 150), kBlack);
    EXPECT_EQ(d.at(120, 120), kBlue);
    EXPECT_EQ(d.at(149, 149), kBlue);
    EXPECT_EQ(d.at(160, 160), kBlack);  // inside the inner clip, outside the outer one
    EXPECT_EQ(d.at(5, 5), kGreen);
}

TEST(SdlRenderer, ZOrderAndArrivalDecideWhatIsOnTop) {
    Drawn d;
    // Higher z wins over arrival.
    Node* a = Node::create();
    Sprite* aRed = colouredBox(0, 0, 40, 40, Color3B(255, 0, 0));
    a->addChild(aRed, 1);
    a->addChild(colouredBox(0, 0, 40, 40, Color3B(0, 0, 255)), 0);
    // Equal z: the later one is on top.
    Node* b = Node::create();
    b->addChild(colouredBox(50, 0, 40, 40, Color3B(255, 0, 0)));
    b->addChild(colouredBox(50, 0, 40, 40, Color3B(0, 0, 255)));
    // A negative-z child draws before its parent.
    Sprite* parent = colouredBox(100, 0, 40, 40, Color3B(255, 0, 0));
    parent->addChild(colouredBox(0, 0, 40, 40, Color3B(0, 0, 255)), -1);
    d.scene->addChild(a);
    d.scene->addChild(b);
    d.scene->addChild(parent);
    d.stage.step();
    EXPECT_EQ(d.at(20, 20), kRed);
    EXPECT_EQ(d.at(70, 20), kBlue);
    EXPECT_EQ(d.at(120, 20), kRed);
    // Reordering takes effect on the next frame.
    aRed->setLocalZOrder(-5);
    d.stage.step();
    EXPECT_EQ(d.at(20, 20), kBlue);
}

TEST(SdlRenderer, ConsecutiveQuadsOfOneTextureAndBlendAreOneBatch) {
    Drawn d;
    std::string a = writePng(d.stage.writablePath(), "a.png", 8, 8, [](int, int) { return kRed; });
    std::string b = writePng(d.stage.writablePath(), "b.png", 8, 8, [](int, int) { return kBlue; });
    auto frameWith = [&](const std::vector<std::pair<std::string, BlendMode>>& sprites) {
        d.scene->removeAllChildren();
        float x = 0;
        for (auto& s : sprites) {
            Sprite* sp = Sprite::create(s.first);
            sp->setPosition(x += 10, 50);
            sp->setBlendMode(s.second);
            d.scene->addChild(sp);
        }
        d.stage.step();
        return d.sdl->lastFrameStats().batches;
    };
    const auto N = BlendMode::Normal, A = BlendMode::Additive;
    EXPECT_EQ(frameWith({{a, N}, {a, N}, {a, N}, {a, N}}), 1);
    EXPECT_EQ(frameWith({{a, N}, {a, N}, {b, N}, {b, N}}), 2);
    EXPECT_EQ(frameWith({{a, N}, {b, N}, {a, N}, {b, N}}), 4);
    EXPECT_EQ(frameWith({{a, N}, {a, A}, {a, N}}), 3);
    // Images are uploaded once, not once per frame.
    d.stage.step();
    EXPECT_EQ(d.sdl->lastFrameStats().uploads, 0);
}

TEST(SdlRenderer, TextTexturesAreDroppedOnceNotDrawn) {
    Drawn d;
    Label* l = Label::createWithSystemFont("1", "DejaVu Sans", 20);
    d.scene->addChild(l);
    for (int i = 0; i < 30; ++i) {
        l->setString(std::to_string(i));
        d.stage.step();
    }
    EXPECT_EQ(d.sdl->textCacheSize(), 1u);
    d.stage.step();
    EXPECT_EQ(d.sdl->lastFrameStats().uploads, 0);  // the same text is not rendered again
    l->setVisible(false);
    d.stage.step();
    EXPECT_EQ(d.sdl->textCacheSize(), 0u);
}

TEST(SdlRenderer, RenderTextureSavesWhatWasDrawnWithAlpha) {
    Drawn d;
    RenderTexture* rt = RenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    rt->retain();
    Sprite* red = colouredBox(0, 0, 8, 16, Color3B(255, 0, 0));  // the left quarter
    red->retain();
    rt->beginWithClear(0, 0, 0, 0);
    red->visit();
    rt->end();
    ASSERT_TRUE(rt->saveToFile("rt.png"));
    SDL_Surface* loaded = IMG_Load((d.stage.writablePath() + "rt.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(px(2, 2), kRed);
    EXPECT_EQ(px(2, 14), kRed);
    EXPECT_EQ(px(20, 8).a, 0);
    SDL_FreeSurface(s);

    // Translucent drawing keeps its colour: half-transparent blue over nothing is blue at half
    // alpha, not a darker blue, and over the red it mixes as on screen.
    Sprite* glass = colouredBox(4, 0, 12, 16, Color3B(0, 0, 255));
    glass->setOpacity(128);
    glass->retain();
    rt->begin();
    glass->visit();
    rt->end();
    SDL_Surface* pixels = rt->getTexture()->getSurface();
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_PRED2(near, at(12, 8), Color4B(0, 0, 255, 128));
    EXPECT_PRED2(near, at(6, 8), Color4B(127, 0, 128, 255));
    EXPECT_EQ(at(2, 8), kRed);
    glass->release();

    // On screen its sprite shows the same pixels.
    rt->setPosition(100, 100);
    d.scene->addChild(rt);
    d.stage.step();
    EXPECT_EQ(d.at(102, 108), kRed);
    EXPECT_PRED2(near, d.at(112, 108), Color4B(0, 0, 128, 255));
    EXPECT_EQ(d.at(120, 108), kBlack);
    red->release();
    rt->release();
}

TEST(SdlRenderer, MissingImageDrawsNothingAndSaysWhich) {
    Drawn d;
    Sprite* s = Sprite::create("images/not_there.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    d.scene->addChild(s);
    d.stage.step();
    EXPECT_TRUE(d.stage.logContains("not_there.png"));
    int x0, y0, x1, y1;
    EXPECT_FALSE(d.litBounds(x0, y0, x1, y1));
}

TEST(StagePixels, ScreenshotAndProbeShowTheSceneWithoutDisturbingIt) {
    Stage stage{{120, 80}};
    Scene* scene = Scene::create();
    scene->addChild(colouredBox(10, 10, 20, 20, Color3B(0, 255, 0)));
    stage.run(scene);
    stage.step();
    const NullRenderer::Counts before = stage.renderer().lastFrame();
    EXPECT_EQ(stage.pixelAt(15, 15), kGreen);
    EXPECT_EQ(stage.pixelAt(50, 50), kBlack);
    std::string path = stage.screenshot(stage.writablePath() + "shot.png");
    ASSERT_FALSE(path.empty());
    SDL_Surface* img = IMG_Load(path.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 120);
    EXPECT_EQ(img->h, 80);
    SDL_FreeSurface(img);
    // The headless renderer and the scene are as they were; later frames still count.
    EXPECT_EQ(stage.renderer().lastFrame().frames, before.frames);
    EXPECT_EQ(stage.renderer().lastFrame().rects, before.rects);
    stage.step();
    EXPECT_EQ(stage.renderer().lastFrame().frames, before.frames + 1);
    // A change shows in the next probe without a frame in between.
    scene->removeAllChildren();
    EXPECT_EQ(stage.pixelAt(15, 15), kBlack);
}

TEST(SdlRenderer, FullWidthImageAtFullSizeDrawsWholeInEveryOrientation) {
    // Big quads over a big texture are where the software rasteriser used to crash or tear, and
    // which corner comes first depends on the turn and flips. Stripes of 40 px in both directions
    // show any texel landing in the wrong place.
    const int band = 40;
    auto stripes = [&](int x, int y) {
        return Color4B((x / band) % 2 ? 255 : 0, (y / band) % 2 ? 255 : 0, 128, 255);
    };
    struct Case {
        int w, h;  // the image
        float rotation;
        bool flipX, flipY;
        uint8_t opacity;  // translucent shows pieces drawn twice or not at all
        float centreY;
    };
    const Case cases[] = {
        {1080, 472, 0.f, false, false, 255, 236.f},    {1080, 472, 0.f, false, false, 128, 960.f},
        {1080, 472, 180.f, false, false, 255, 1600.f}, {1080, 472, 0.f, true, true, 255, 236.f},
        {1080, 472, 90.f, false, false, 128, 960.f},   {1080, 472, 270.f, true, false, 255, 960.f},
        {1080, 1920, 0.f, false, false, 255, 960.f},  // a whole-screen backdrop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " rotation " << c.rotation << " flips "
                                        << c.flipX << c.flipY << " opacity " << int(c.opacity));
        const int w = c.w, h = c.h;
        Drawn d({1080, 1920});
        std::string png = writePng(d.stage.writablePath(), "stripes.png", w, h, stripes);
        Sprite* s = Sprite::create(png);
        s->setPosition(540, c.centreY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setOpacity(c.opacity);
        d.scene->addChild(s);
        d.stage.step();

        // Every pixel of the image's footprint, mapped back into the image (rotation is clockwise).
        const float rad = c.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        const bool upright = c.rotation == 0.f || c.rotation == 180.f;
        const int halfW = (upright ? w : h) / 2, halfH = (upright ? h : w) / 2;
        int wrong = 0, checked = 0;
        std::string first;
        for (int py = int(c.centreY) - halfH; py < int(c.centreY) + halfH; ++py)
            for (int px = 540 - halfW; px < 540 + halfW; ++px) {
                float dx = px + 0.5f - 540.f, dy = py + 0.5f - c.centreY;
                float lx = dx * cs - dy * sn, ly = dx * sn + dy * cs;
                if (c.flipX) lx = -lx;
                if (c.flipY) ly = -ly;
                float ix = lx + w / 2.f, iy = h / 2.f - ly;  // image row counted from the top
                // Filtering blends across a stripe's edge and the rasteriser may sample a texel
                // off; judge only clear inside.
                auto inside = [&](float v, int size) {
                    float m = std::fmod(v, float(band));
                    return v > 2.5f && v < size - 2.5f && m > 2.5f && m < band - 2.5f;
                };
                if (!inside(ix, w) || !inside(iy, h)) continue;
                Color4B e = stripes(int(ix), int(iy));
                auto scaled = [&](uint8_t v) { return uint8_t((v * c.opacity + 127) / 255); };
                Color4B expected(scaled(e.r), scaled(e.g), scaled(e.b), 255);
                Color4B got = d.at(float(px), float(py));
                ++checked;
                if (std::abs(got.r - expected.r) > 8 || std::abs(got.g - expected.g) > 8 ||
                    std::abs(got.b - expected.b) > 8) {
                    if (wrong++ == 0)
                        first = "at " + std::to_string(px) + ", " + std::to_string(py) + " got " +
                                std::to_string(got.r) + "," + std::to_string(got.g) + "," +
                                std::to_string(got.b);
                }
            }
        EXPECT_GT(checked, w * h / 2);
        EXPECT_EQ(wrong, 0) << first;
    }
}

TEST(SdlRenderer, BandsOfRowsLeaveEveryPixelAsOnePieceDoes) {
    // An image with clear rows, opaque rows and a ragged edge between (as the ground is), drawn
    // over a busy backdrop so a skipped or un-blended pixel that mattered would show; every
    // placement must give the very same bytes with the bands as without.
    auto ground = [](int x, int y) {
        const int edge = 90 + int(12 * std::sin(x * 0.05f));
        if (y < edge - 6) return Color4B(200, 40, 40, 0);  // clear, with colour that must not leak
        if (y < edge) return Color4B(40, 200, 90, uint8_t(40 * (edge - y)));
        return Color4B(uint8_t(x * 7), uint8_t(y * 3), 120, 255);
    };
    struct Case {
        float x, y, scale;
        bool flipY;
        bool scissor;
    };
    const Case cases[] = {
        {0.f, 0.f, 1.f, false, false}, {13.4f, 7.6f, 0.63f, false, false}, {-40.f, 30.f, 1.7f, false, false},
        {0.f, 0.f, 1.f, true, false},  {5.f, 3.f, 1.f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y << " scale " << c.scale << " flipY "
                                        << c.flipY << " scissor " << c.scissor);
        std::vector<uint8_t> pictures[2];
        for (int banded = 0; banded < 2; ++banded) {
            Drawn d({300, 400});
            d.sdl->setRowBands(banded == 1, true);
            const std::string dir = d.stage.writablePath();
            Sprite* back = Sprite::create(writePng(dir, "back.png", 300, 400, [](int x, int y) {
                return Color4B(uint8_t(x ^ y), uint8_t(x * 2), uint8_t(y), 255);
            }));
            back->setAnchorPoint(Vec2::ZERO);
            d.scene->addChild(back);
            Sprite* s = Sprite::create(writePng(dir, "ground.png", 260, 240, ground));
            s->setAnchorPoint(Vec2::ZERO);
            s->setPosition(c.x, c.y);
            s->setScale(c.scale);
            s->setFlippedY(c.flipY);
            if (c.scissor) {
                auto* clip = ClipNode::create(Rect(20, 30, 200, 150));
                clip->addChild(s);
                d.scene->addChild(clip);
            } else {
                d.scene->addChild(s);
            }
            d.stage.step();
            EXPECT_EQ(d.sdl->lastFrameStats().batches > 2, banded == 1);
            SDL_Surface* out = d.sdl->getSurface();
            const auto* px = static_cast<const uint8_t*>(out->pixels);
            pictures[banded].assign(px, px + size_t(out->pitch) * size_t(out->h));
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST(Texture2D, RowCoverSaysWhichRowsAreClearOpaqueOrMixedAndFollowsChanges) {
    Stage stage;  // drains the texture's autorelease
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    auto alpha = [&](int x, int y) -> uint8_t& {
        return static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    const uint8_t rows[4][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 254, 255, 255}, {0, 0, 1, 0}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) alpha(x, y) = rows[y][x];
    Texture2D* t = Texture2D::createWithSurface(s, "");
    using C = Texture2D::RowCover;
    EXPECT_EQ(t->getRowCover(), (std::vector<C>{C::Clear, C::Opaque, C::Mixed, C::Mixed}));
    EXPECT_EQ(t->getOpaqueRowsAtBottom(), 0);
    static_cast<uint8_t*>(t->getSurface()->pixels)[3 * t->getSurface()->pitch + 2 * 4 + 3] = 0;
    t->markDirty();
    EXPECT_EQ(t->getRowCover().back(), C::Clear);
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            static_cast<uint8_t*>(t->getSurface()->pixels)[y * t->getSurface()->pitch + x * 4 + 3] = 255;
    t->markDirty();
    EXPECT_EQ(t->getOpaqueRowsAtBottom(), 3);
}
