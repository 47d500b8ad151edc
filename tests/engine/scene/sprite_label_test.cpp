// Images and text: sizes come from the real image and the real font metrics at build time.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/engine.h"
#include "engine/platform/write_failures.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Writes a w x h PNG filled with one colour into the stage's writable directory.
std::string writePng(const Stage& stage, const std::string& name, int w, int h, uint32_t rgba = 0xff0000ff) {
    // The colour is packed as 0xRRGGBBAA. The default 0xff0000ff unpacks to red 255, green 0, blue
    // 0, alpha 255: opaque red.
    const std::string path = stage.writablePath() + name;
    support::writeSolidPng(path, w, h,
                           Color4B(rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    return path;
}

// The text tests below need this font installed at exactly this path.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

TEST(Sprite, ContentSizeIsTheImageSizeAndANewImageKeepsTheScale) {
    Stage stage;
    std::string small = writePng(stage, "small.png", 40, 30);
    std::string big = writePng(stage, "big.png", 80, 10);
    Sprite* s = Sprite::create(small);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setScale(2);
    s->setTexture(big);
    // Content size is unscaled: with a scale of 2 it is still 80 x 10, not 160 x 20.
    EXPECT_EQ(s->getContentSize(), Size(80, 10));
    EXPECT_FLOAT_EQ(s->getScale(), 2.f);
    // Loaded once, shared.
    EXPECT_EQ(Sprite::create(small)->getTexture(), TextureCache::getInstance()->addImage(small));
}

TEST(Sprite, MissingOrCorruptImageLogsOneLineAndGivesAnEmptySprite) {
    Stage stage;
    Sprite* s = Sprite::create("no/such/image.png");
    // A failed load still gives a sprite, not null, so callers can go on using it; its size is
    // zero.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getBoundingBox().size, Size(0, 0));
    EXPECT_EQ(stage.log(),
              (std::vector<std::string>{"ENGINE :: Image not found for sprite: no/such/image.png"}));
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the sprite reads it.
    std::ofstream(stage.writablePath() + "bad.png") << "not a png at all";
    Sprite* bad = Sprite::create(stage.writablePath() + "bad.png");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    // One line from the missing file above and one from this corrupt file.
    EXPECT_EQ(stage.log().size(), 2u);
    stage.run(Scene::create());
    stage.scene()->addChild(bad);
    stage.step();  // draws nothing, does not crash
    EXPECT_EQ(stage.renderer().lastFrame().quads, 0);
}

// An image past the size limit is refused with one line, once, and before it is decoded when the
// file says its size up front (a PNG); a 20000 x 20000 picture would take gigabytes.
TEST(Sprite, ImagesPastTheSizeLimitAreRefusedWithOneLine) {
    Stage stage;
    const int limit = TextureCache::kMaxImageSide;
    // A side of exactly the limit is accepted; one pixel more, as in the next file, is refused.
    const std::string edge = writePng(stage, "edge.png", limit, 1);
    const std::string wide = writePng(stage, "wide.png", limit + 1, 1);
    // A small file whose header claims 20000 x 20000 (it could never be decoded in full).
    std::string huge = writePng(stage, "huge.png", 2, 2);
    {
        // Opening for both reading and writing keeps the rest of the file. With ios::out alone it
        // would be emptied.
        std::fstream f(huge, std::ios::in | std::ios::out | std::ios::binary);
        // PNG stores its sizes with the highest byte first: 0x4e20 is 78 * 256 + 32 = 20000.
        const unsigned char side[4] = {0x00, 0x00, 0x4e, 0x20};  // 20000
        // A PNG starts with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type,
        // so the width is at byte 16 and the height at byte 20. The second write lands on the
        // height because the first one moved the position by 4.
        f.seekp(16);
        f.write(reinterpret_cast<const char*>(side), 4);
        f.write(reinterpret_cast<const char*>(side), 4);
    }
    // Goes past the limit in height instead of width, and in a format other than PNG.
    SDL_Surface* tall = SDL_CreateRGBSurfaceWithFormat(0, 1, limit + 1, 32, SDL_PIXELFORMAT_RGBA32);
    const std::string bmp = stage.writablePath() + "tall.bmp";
    SDL_SaveBMP(tall, bmp.c_str());
    SDL_FreeSurface(tall);

    EXPECT_NE(TextureCache::getInstance()->addImage(edge), nullptr);
    struct Case {
        std::string path;
        std::string line;
    };
    const std::string past = " pixels is larger than 4096 x 4096";
    const Case cases[] = {
        {wide, "ENGINE :: Image refused for " + wide + ": 4097 x 1" + past},
        {huge, "ENGINE :: Image refused for " + huge + ": 20000 x 20000" + past},
        {bmp, "ENGINE :: Image refused for " + bmp + ": 1 x 4097" + past},
    };
    for (const auto& c : cases) {
        stage.clearLog();
        EXPECT_EQ(Sprite::create(c.path)->getContentSize(), Size(0, 0)) << c.path;
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.path), nullptr) << c.path;
        // Two attempts were made on the path, through the sprite and through the cache, yet one
        // line is expected: the second refusal is silent.
        EXPECT_EQ(stage.log(), std::vector<std::string>{c.line});
    }
}

TEST(Sprite, TextureRectGivesAFilledRectangleWithoutAnImage) {
    Stage stage;
    stage.run(Scene::create());
    Sprite* panel = Sprite::create();
    panel->setTextureRect(Rect(0, 0, 200, 40));
    panel->setColor(Color3B(69, 34, 79));
    stage.scene()->addChild(panel);
    EXPECT_EQ(panel->getContentSize(), Size(200, 40));
    // Keeps just the latest rectangle, which is enough because the panel is the only thing on the
    // scene.
    struct Spy : NullRenderer {
        FilledRect last;
        void drawFilledRect(const FilledRect& r) override { last = r; }
    };
    auto spy = std::make_unique<Spy>();
    // The raw pointer is taken before the move empties the unique_ptr. It stays valid as long as
    // the director keeps this renderer.
    Spy* seen = spy.get();
    Director::getInstance()->setRenderer(std::move(spy));
    // The anchor is the centre, so a 200 x 40 panel placed at (100, 20) covers (0, 0) to (200,
    // 40), the two opposite corners checked below.
    panel->setPosition(100, 20);
    stage.step();
    EXPECT_EQ(seen->last.color, Color4B(69, 34, 79, 255));
    EXPECT_EQ(seen->last.pos[0], Vec2(0, 0));
    EXPECT_EQ(seen->last.pos[2], Vec2(200, 40));
}

TEST(Sprite, TexturedQuadCarriesTheSubRectangleTintAndOpacity) {
    Stage stage;
    std::string sheet = writePng(stage, "sheet.png", 100, 50);
    stage.run(Scene::create());
    // The rectangle is in image pixels counted from the top left: x 50 to 100 and y 0 to 25 of a
    // 100 x 50 sheet.
    Sprite* s = Sprite::create(sheet, Rect(50, 0, 50, 25));  // top-right quarter
    // Puts the sprite's bottom-left corner on its position, the origin, so the opposite corner
    // equals the content size.
    s->setAnchorPoint(Vec2::ZERO);
    s->setOpacity(128);
    stage.scene()->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(50, 25));
    struct Spy : NullRenderer {
        TexturedQuad last;
        void drawTexturedQuad(const TexturedQuad& q) override { last = q; }
    };
    auto spy = std::make_unique<Spy>();
    Spy* seen = spy.get();
    Director::getInstance()->setRenderer(std::move(spy));
    stage.step();
    EXPECT_EQ(seen->last.texture, s->getTexture());
    EXPECT_EQ(seen->last.color.a, 128);
    EXPECT_EQ(seen->last.uv[3], Vec2(0.5f, 0.f));  // top-left corner of the quad = top of the image
    // Corners run from bottom left to bottom right, top right and top left. Corner 1 is the bottom
    // right: u = 100 / 100 = 1 and v = 25 / 50 = 0.5.
    EXPECT_EQ(seen->last.uv[1], Vec2(1.f, 0.5f));
    EXPECT_EQ(seen->last.pos[2], Vec2(50, 25));
}

TEST(Label, MeasuresWithTheRealFontAndAlignsLinesInTheWidest) {
    Stage stage;
    Label* one = Label::createWithTTF("Goal", kDejaVu, 40);
    ASSERT_NE(one, nullptr);
    Size s1 = one->getContentSize();
    EXPECT_GT(s1.width, 40.f);
    EXPECT_LT(s1.width, 160.f);
    EXPECT_GT(s1.height, 40.f);  // line height exceeds the size
    Label* two = Label::createWithTTF("Goal\nGoal Goal", kDejaVu, 40, Size::ZERO, TextHAlignment::CENTER);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * s1.height);
    // The second line holds the word twice and a space, so it is wider than two single words.
    EXPECT_GT(two->getContentSize().width, 2 * s1.width);
    // The label is as wide as its widest line, here the second one (index 1).
    EXPECT_FLOAT_EQ(two->getContentSize().width, two->getMetrics().lineWidths[1]);
    // Same text at twice the size is about twice as wide.
    Label* big = Label::createWithTTF("Goal", kDejaVu, 80);
    EXPECT_NEAR(big->getContentSize().width / s1.width, 2.f, 0.15f);
    // Changing the text re-measures at once.
    one->setString("Goal Goal");
    EXPECT_GT(one->getContentSize().width, s1.width);
    one->setString("");
    // Empty text measures zero in both directions; not even one line height is left.
    EXPECT_EQ(one->getContentSize(), Size(0, 0));
}

TEST(Label, FontFileResolvesThroughSearchPathsAndSystemNamesThroughFontconfig) {
    Stage stage;
    // A copy under a new name in the writable directory can be found by its bare file name only
    // through the search path added below.
    std::ifstream src(kDejaVu, std::ios::binary);
    std::ofstream(stage.writablePath() + "copy.ttf", std::ios::binary) << src.rdbuf();
    FileUtils::getInstance()->addSearchPath(stage.writablePath(), true);
    Label* viaSearch = Label::createWithTTF("x", "copy.ttf", 20);
    EXPECT_EQ(viaSearch->getResolvedFontPath(), stage.writablePath() + "copy.ttf");
    Label* system = Label::createWithSystemFont("x", "DejaVu Sans", 20);
    EXPECT_NE(system->getResolvedFontPath().find("DejaVuSans"), std::string::npos);
    EXPECT_TRUE(system->isSystemFont());
    EXPECT_GT(system->getContentSize().width, 0.f);
    // Checked before the missing font is tried: finding a font by search path or by system name
    // logs nothing.
    EXPECT_TRUE(stage.log().empty());
    // A missing font file logs and still shows text.
    Label* missing = Label::createWithTTF("x", "files/nope.ttf", 20);
    EXPECT_TRUE(stage.logContains("ENGINE :: Font not found for label: files/nope.ttf"));
    EXPECT_GT(missing->getContentSize().width, 0.f);
}

TEST(Label, FixedDimensionsAndAlignmentReachTheRenderer) {
    Stage stage;
    stage.run(Scene::create());
    Label* l = Label::createWithTTF("Hi", kDejaVu, 30, Size(300, 100), TextHAlignment::RIGHT,
                                    TextVAlignment::BOTTOM);
    l->setColor(Color3B(255, 0, 0));
    l->setTextColor(Color4B(255, 255, 255, 255));
    l->setOpacity(51);
    stage.scene()->addChild(l);
    // Fixed dimensions replace the measured size, however short the text is.
    EXPECT_EQ(l->getContentSize(), Size(300, 100));
    stage.step();
    ASSERT_EQ(stage.renderer().texts().size(), 1u);
    const TextDraw& t = stage.renderer().texts()[0];
    EXPECT_EQ(t.text, "Hi");
    EXPECT_EQ(t.hAlign, TextHAlignment::RIGHT);
    EXPECT_EQ(t.vAlign, TextVAlignment::BOTTOM);
    // The node colour and the text colour are multiplied: white text times red gives (255, 0, 0),
    // and alpha 255 with opacity 51 gives 51.
    EXPECT_EQ(t.color, Color4B(255, 0, 0, 51));
    EXPECT_EQ(t.box, Size(300, 100));
    EXPECT_EQ(t.fontPath, kDejaVu);
}

TEST(TextField, TakesTypedTextOnlyWhileAttached) {
    Stage stage;
    stage.run(Scene::create());
    TextFieldTTF* f = TextFieldTTF::textFieldWithPlaceHolder("name", kDejaVu, 30);
    stage.scene()->addChild(f);
    // Remembered to show at the end that emptying the field brings the placeholder back.
    float placeholderWidth = f->getContentSize().width;
    EXPECT_GT(placeholderWidth, 0.f);  // shows the placeholder
    // The placeholder is only shown; it never counts as the field's text.
    EXPECT_EQ(f->getString(), "");
    stage.typeText("ignored");
    EXPECT_EQ(f->getString(), "");
    f->attachWithIME();
    EXPECT_TRUE(Director::getInstance()->getOpenGLView()->isIMEKeyboardOpen());
    stage.typeText("Zoë");
    EXPECT_EQ(f->getString(), "Zoë");
    // Counts characters, not bytes: "Zoë" takes 4 bytes in UTF-8 because ë needs two.
    EXPECT_EQ(f->getCharCount(), 3u);
    TextInput::deleteBackward();
    // One deletion removes both bytes of the ë. Taking a single byte would leave a broken
    // character at the end.
    EXPECT_EQ(f->getString(), "Zo");
    f->detachWithIME();
    EXPECT_FALSE(Director::getInstance()->getOpenGLView()->isIMEKeyboardOpen());
    stage.typeText("!");
    EXPECT_EQ(f->getString(), "Zo");
    f->setString("");
    EXPECT_FLOAT_EQ(f->getContentSize().width, placeholderWidth);
}

TEST(RenderTexture, SavesAPngOfItsSizeAndReportsThePath) {
    Stage stage;
    stage.run(Scene::create());
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 64, 32));
    stage.scene()->addChild(s);
    RenderTexture* rt = RenderTexture::create(64, 32);
    rt->begin();
    // Visited by hand between begin() and end(), so the sprite is drawn into the texture and not
    // as part of a frame.
    s->visit();
    rt->end();
    std::string saved;
    EXPECT_TRUE(rt->saveToFile("shot.png", ImageFormat::PNG, true,
                               [&](RenderTexture*, const std::string& p) { saved = p; }));
    // A bare file name is placed in the writable directory, and the callback receives the full
    // path. The absolute paths below are used as they stand.
    EXPECT_EQ(saved, stage.writablePath() + "shot.png");
    SDL_Surface* back = IMG_Load(saved.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 32);
    SDL_FreeSurface(back);
    EXPECT_FALSE(rt->saveToFile("/no/such/dir/shot.png"));
    EXPECT_TRUE(stage.logContains("ENGINE :: Save failed for render texture"));

    // A full disk (every write to /dev/full fails so) is a failure, reported as one; the callback
    // is not called and the device is left alone.
    eng::resetWriteFailures();
    // Still holds the path from the first save, which would hide whether the callback ran again.
    saved.clear();
    EXPECT_FALSE(rt->saveToFile("/dev/full", ImageFormat::PNG, true,
                                [&](RenderTexture*, const std::string& p) { saved = p; }));
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(stage.logContains(
        "ENGINE :: Save failed for render texture /dev/full: write: No space left on device"));
    // The counter was reset just before this save, so the earlier failure does not count. The
    // check is an ASSERT because the next line dereferences the first failure.
    ASSERT_EQ(eng::getWriteFailureCount(), 1u);
    EXPECT_EQ(eng::getFirstWriteFailure()->reason, "write: No space left on device");
    // The failure record is kept outside the test's own objects, so it is cleared again for
    // whatever runs next.
    eng::resetWriteFailures();
}
