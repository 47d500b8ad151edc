/*
 * Fills descriptor structs, passes them to the builders vrk::cs, vrk::cl and vrk::cb, and checks
 * the sprite, label or button that comes back. A table covers how a sprite's size, position,
 * anchor and opacity members combine; separate tests cover untextured and missing images,
 * recentring, the callback, labels and button touches. A builder applies the descriptor's values
 * first, then runs its callback, and recentres last if asked. Returned nodes have no parent, so a
 * test that draws or touches one must first add it to the scene that the fixture runs.
 */
#include "kit/nodes/creator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/node_button.h"
#include "support/stage.h"

namespace {

// Package images at H quality.
const char* kBoard = "bonus/board_best.png";  // 720 x 600
// Scales expected in the table are wanted sizes divided by these, so they must match the real
// image: 360 / 720 gives 0.5 and 60 / 600 gives 0.1.
const float kBoardW = 720.f;
const float kBoardH = 600.f;
const char* kPlay = "buttons/button_play.png";  // 360 x 360
const char* kFont = "files/font_digital.ttf";

// Googletest constructs this fixture anew for each test, so nodes added to the scene by one test
// are not in the scene of the next.
class Creator : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = eng::Scene::create();
        stage.run(scene);
    }
    Stage stage;
    eng::Scene* scene = nullptr;
};

// One row of the sprite table: how to change a descriptor, and what the built sprite must then
// report.
struct SpriteCase {
    const char* name;
    // Runs on a descriptor that already has its file set, so a row states only the members it is
    // about.
    std::function<void(vrk::vrk_sprite&)> fill;
    eng::Vec2 position;
    eng::Vec2 anchor;
    float scaleX;
    float scaleY;
    // The descriptor's opacity can hold values outside 0 to 255, and this is what is left after
    // narrowing: 300 - 256 = 44, and -1 becomes 255.
    uint8_t opacity;
    eng::Size box;  // displayed size: bounding box in the parent
};

TEST_F(Creator, SpriteDescriptorRows) {
    const eng::Vec2 mid(0.5f, 0.5f);
    const std::vector<SpriteCase> cases = {
        {"file only: defaults", [](vrk::vrk_sprite&) {}, {0, 0}, mid, 1.f, 1.f, 255, {kBoardW, kBoardH}},
        {"width only: uniform",
         [](vrk::vrk_sprite& d) { d.width = 100.f; },
         {0, 0},
         mid,
         100.f / kBoardW,
         100.f / kBoardW,
         255,
         {100.f, kBoardH * 100.f / kBoardW}},
        {"height only: uniform",
         [](vrk::vrk_sprite& d) { d.height = 60.f; },
         {0, 0},
         mid,
         0.1f,
         0.1f,
         255,
         {72.f, 60.f}},
        {"width and height: stretched",
         [](vrk::vrk_sprite& d) {
             // With both sizes given each axis gets its own scale, 360 / 720 = 0.5 and 60 / 600 =
             // 0.1, so the image's proportions are not kept.
             d.width = 360.f;
             d.height = 60.f;
         },
         {0, 0},
         mid,
         0.5f,
         0.1f,
         255,
         {360.f, 60.f}},
        {"size beats width and height",
         [](vrk::vrk_sprite& d) {
             d.width = 300.f;
             d.height = 20.f;
             // Both components are set here, so neither 300 nor 20 has any effect.
             d.size = eng::Size(100.f, 50.f);
         },
         {0, 0},
         mid,
         100.f / kBoardW,
         50.f / kBoardH,
         255,
         {100.f, 50.f}},
        {"size height only, width from width member",
         [](vrk::vrk_sprite& d) {
             d.width = 360.f;
             // A component of -1 counts as not set, so the width falls back to 360 while the
             // height is 300; both scales come out as 0.5.
             d.size = eng::Size(-1.f, 300.f);
         },
         {0, 0},
         mid,
         0.5f,
         0.5f,
         255,
         {360.f, 300.f}},
        {"x replaces position x",
         [](vrk::vrk_sprite& d) {
             d.position = eng::Vec2(10.f, 20.f);
             // Only the x component is replaced; y keeps the 20 from position.
             d.x = 30.f;
         },
         {30.f, 20.f},
         mid,
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
        {"x of exactly 0 never overrides",
         [](vrk::vrk_sprite& d) {
             d.position = eng::Vec2(10.f, 20.f);
             // Zero is how x and y say "not set", so the 10 from position stays. To place a node
             // at 0, set it through position. The -5 below is not zero and does override.
             d.x = 0.f;
             d.y = -5.f;
         },
         {10.f, -5.f},
         mid,
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
        {"anchor_y replaces anchor y",
         [](vrk::vrk_sprite& d) {
             d.anchor = eng::Vec2(0.f, 0.f);
             // anchor_x is left at its default, so the 0 from anchor survives on that axis.
             d.anchor_y = 1.f;
         },
         {0, 0},
         {0.f, 1.f},
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
        {"anchor component of 0 does override",
         [](vrk::vrk_sprite& d) {
             d.anchor = eng::Vec2(1.f, 1.f);
             d.anchor_x = 0.f;
         },
         {0, 0},
         {0.f, 1.f},
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
        {"anchor component of exactly 0.5 never overrides",
         [](vrk::vrk_sprite& d) {
             d.anchor = eng::Vec2(0.f, 1.f);
             // For the anchor members 0.5 is the "not set" value, unlike x and y where it is 0. An
             // anchor of 0.5 over another value has to be given through anchor.
             d.anchor_x = 0.5f;
         },
         {0, 0},
         {0.f, 1.f},
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
        {"opacity 0",
         [](vrk::vrk_sprite& d) { d.opacity = 0; },
         {0, 0},
         mid,
         1.f,
         1.f,
         0,
         {kBoardW, kBoardH}},
        {"opacity 300 keeps the low byte",
         [](vrk::vrk_sprite& d) { d.opacity = 300; },
         {0, 0},
         mid,
         1.f,
         1.f,
         44,
         {kBoardW, kBoardH}},
        {"opacity -1 keeps the low byte",
         [](vrk::vrk_sprite& d) { d.opacity = -1; },
         {0, 0},
         mid,
         1.f,
         1.f,
         255,
         {kBoardW, kBoardH}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new descriptor for each row, so nothing set by an earlier row leaks into this one.
        vrk::vrk_sprite d;
        d.file = kBoard;
        c.fill(d);
        eng::Sprite* s = vrk::cs(d);
        // A failed ASSERT leaves the whole test, not just this row, so the rows after it do not
        // run.
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->getTexture(), nullptr);
        // The content size is the image's own in every row: a wanted size is reached through the
        // scale alone.
        EXPECT_EQ(s->getContentSize(), eng::Size(kBoardW, kBoardH));
        EXPECT_EQ(s->getPosition(), c.position);
        EXPECT_EQ(s->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(s->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.scaleY);
        EXPECT_EQ(s->getOpacity(), c.opacity);
        EXPECT_EQ(s->getColor(), eng::Color3B(255, 255, 255));
        // The box is content size times scale, so rounding is allowed for: 600 * (100 / 720) is
        // about 83.333.
        EXPECT_NEAR(s->getBoundingBox().size.width, c.box.width, 1e-3f);
        EXPECT_NEAR(s->getBoundingBox().size.height, c.box.height, 1e-3f);
        // Builders never parent, tag or hide.
        EXPECT_EQ(s->getParent(), nullptr);
        // The braces copy the constant into a temporary int. EXPECT_EQ binds its arguments by
        // reference, and a static class constant bound directly can need a definition outside the
        // class.
        EXPECT_EQ(s->getTag(), int{eng::Node::INVALID_TAG});
        EXPECT_TRUE(s->isVisible());
    }
}

// Without an image there is nothing to scale, so the wanted size becomes the content size and the
// scale stays 1.
TEST_F(Creator, EmptyFileWithBothSizesIsAnUntexturedRectangle) {
    // Compared again after the build, to show that an empty file name adds nothing to the texture
    // cache.
    const size_t texturesBefore = eng::TextureCache::getInstance()->getTextureCount();
    vrk::vrk_sprite d;
    d.size = eng::Size(200.f, 40.f);
    d.color = eng::Color3B(69, 34, 79);
    eng::Sprite* s = vrk::cs(d);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), texturesBefore);
    EXPECT_EQ(s->getContentSize(), eng::Size(200.f, 40.f));
    EXPECT_EQ(s->getScaleX(), 1.f);
    EXPECT_EQ(s->getScaleY(), 1.f);
    EXPECT_EQ(s->getColor(), eng::Color3B(69, 34, 79));

    // Drawn as one filled rectangle of that size.
    scene->addChild(s);
    // lastFrame() describes a drawn frame, so the sprite must be in the scene before this step. It
    // is the only node added, hence exactly one rectangle.
    stage.step();
    EXPECT_EQ(stage.renderer().lastFrame().rects, 1);
    EXPECT_EQ(stage.renderer().lastFrame().quads, 0);
}

// A missing image leaves a 0 x 0 sprite; a wanted width must not turn into an infinite scale.
TEST_F(Creator, MissingImageKeepsScaleOneAndLogs) {
    vrk::vrk_sprite d;
    d.file = "no/such_image.png";
    // The width comes from this member and the height from size, so both axes want a scale and
    // would divide by zero: 100 / 0 and 50 / 0.
    d.width = 100.f;
    d.size = eng::Size(-1.f, 50.f);
    eng::Sprite* s = vrk::cs(d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(0.f, 0.f));
    EXPECT_EQ(s->getScaleX(), 1.f);
    EXPECT_EQ(s->getScaleY(), 1.f);
    // One line per sprite, however many sizes were wanted.
    const std::string line = "VRK CREATOR :: Cannot scale an empty sprite for file no/such_image.png.";
    // Looks for the text anywhere in a log line, so whatever the logger puts around it does not
    // matter, but a second report for the other axis would fail.
    EXPECT_EQ(std::count_if(stage.log().begin(), stage.log().end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1);
}

TEST_F(Creator, RecentreKeepsThePlaceAndAnchorsAtTheCentre) {
    vrk::vrk_sprite d;
    d.file = kPlay;
    d.size = eng::Size(100.f, 100.f);
    d.anchor = eng::Vec2(0.f, 0.f);
    d.position = eng::Vec2(10.f, 10.f);

    // Without recentring the descriptor's own anchor and position are kept.
    eng::Sprite* plain = vrk::cs(d, false);
    EXPECT_EQ(plain->getPosition(), eng::Vec2(10.f, 10.f));
    EXPECT_EQ(plain->getAnchorPoint(), eng::Vec2(0.f, 0.f));

    vrk::vrk_button b;
    // Assigns only the sprite part of the button descriptor, so both builders get the same values
    // and the button's touch callbacks stay at their defaults.
    static_cast<vrk::vrk_sprite&>(b) = d;
    eng::Sprite* built[] = {vrk::cs(d, true), vrk::cb(b, true)};
    for (eng::Sprite* s : built) {
        // The centre is 10 + 0.5 * 100 = 60. The displayed size counts here; the image's own 360
        // would give 190.
        EXPECT_FLOAT_EQ(s->getPositionX(), 60.f);
        EXPECT_FLOAT_EQ(s->getPositionY(), 60.f);
        EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        const eng::Rect box = s->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), 10.f);
        EXPECT_FLOAT_EQ(box.getMinY(), 10.f);
        EXPECT_FLOAT_EQ(box.size.width, 100.f);
    }
}

TEST_F(Creator, CallbackRunsLastWithTheFinishedNode) {
    // Holds copies taken during the callback. Reading the node after the builder returns could not
    // tell whether a value was set before or after the call.
    struct Seen {
        eng::Node* node = nullptr;
        int calls = 0;
        eng::Vec2 position, anchor;
        uint8_t opacity = 0;
        eng::Color3B color;
    };
    auto recorder = [](Seen& seen) {
        // Keeps a reference, so the Seen object must outlive the descriptor's use.
        return [&seen](eng::Node* n) {
            ++seen.calls;
            seen.node = n;
            seen.position = n->getPosition();
            seen.anchor = n->getAnchorPoint();
            seen.opacity = n->getOpacity();
            seen.color = n->getColor();
        };
    };
    // Takes the base type that all three descriptors share, so the sprite, label and button are
    // checked against the same values.
    auto fill = [](vrk::vrk_node& d) {
        d.position = eng::Vec2(5.f, 6.f);
        // Only x is set, so the expected anchor is (1, 0.5), with y at its default.
        d.anchor_x = 1.f;
        d.opacity = 128;
        d.color = eng::Color3B(255, 218, 62);
    };
    auto check = [](const Seen& seen, eng::Node* built) {
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.node, built);
        EXPECT_EQ(seen.position, eng::Vec2(5.f, 6.f));
        EXPECT_EQ(seen.anchor, eng::Vec2(1.f, 0.5f));
        EXPECT_EQ(seen.opacity, 128);
        EXPECT_EQ(seen.color, eng::Color3B(255, 218, 62));
    };

    Seen sprite, label, button;
    vrk::vrk_sprite sd;
    sd.file = kPlay;
    fill(sd);
    sd.callback = recorder(sprite);
    // The record is passed by reference, so check reads it after cs has run, whichever argument is
    // evaluated first.
    check(sprite, vrk::cs(sd));

    vrk::vrk_label ld;
    ld.text = "42";
    ld.font = kFont;
    ld.font_size = 40.f;
    fill(ld);
    ld.callback = recorder(label);
    check(label, vrk::cl(ld));

    vrk::vrk_button bd;
    bd.file = kPlay;
    fill(bd);
    bd.callback = recorder(button);
    check(button, vrk::cb(bd));

    // A callback may change what the builder set.
    sd.callback = [](eng::Node* n) { n->setOpacity(7); };
    EXPECT_EQ(vrk::cs(sd)->getOpacity(), 7);

    // The button's callbacks are handed over before it, so a callback may replace them; recentring
    // comes after it, so it still sees the descriptor's anchor.
    std::vector<std::string> fired;
    std::vector<eng::Vec2> anchorsSeen;
    vrk::vrk_button rd;
    rd.file = kPlay;
    // With the anchor at the lower left corner, the centre of the 360 x 360 button is 360 + 180 =
    // 540 and 780 + 180 = 960, which is where the tap lands.
    rd.position = eng::Vec2(360.f, 780.f);
    rd.anchor = eng::Vec2(0.f, 0.f);
    rd.pr = [&](vrk::VRKNodeButton*) { fired.push_back("pr"); };
    rd.callback = [&](eng::Node* n) {
        anchorsSeen.push_back(n->getAnchorPoint());
        // The same descriptor is also passed to cs, which builds a plain sprite; the cast then
        // gives null and the handler is skipped.
        if (auto* b = dynamic_cast<vrk::VRKNodeButton*>(n))
            b->setOnButtonPressed([&](vrk::VRKNodeButton*) { fired.push_back("own"); });
    };
    vrk::VRKNodeButton* recentred = vrk::cb(rd, true);
    vrk::cs(rd, true);
    EXPECT_EQ(anchorsSeen, (std::vector<eng::Vec2>{{0.f, 0.f}, {0.f, 0.f}}));
    EXPECT_EQ(recentred->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    scene->addChild(recentred);
    stage.tap({540.f, 960.f});
    // "pr" is absent because the handler set in the callback replaced it, rather than being added
    // to it.
    EXPECT_EQ(fired, std::vector<std::string>{"own"});
}

// The builders call the callback without testing it, so an emptied std::function throws. To have
// no callback, leave the member at its default, which can be called.
TEST_F(Creator, EmptiedCallbackThrowsBadFunctionCall) {
    vrk::vrk_sprite sd;
    sd.file = kPlay;
    sd.callback = nullptr;
    EXPECT_THROW(vrk::cs(sd), std::bad_function_call);

    vrk::vrk_label ld;
    ld.font = kFont;
    ld.font_size = 20.f;
    ld.callback = std::function<void(eng::Node*)>();
    EXPECT_THROW(vrk::cl(ld), std::bad_function_call);

    vrk::vrk_button bd;
    bd.file = kPlay;
    bd.callback = nullptr;
    EXPECT_THROW(vrk::cb(bd), std::bad_function_call);

    // The defaults never throw.
    EXPECT_NO_THROW(vrk::cs(vrk::vrk_sprite{}));
    EXPECT_NO_THROW(vrk::cb(vrk::vrk_button{}));
}

TEST_F(Creator, LabelTakesTextFontAlignmentAndAppearance) {
    vrk::vrk_label d;
    d.text = "GOAL\n12";
    d.font = kFont;
    d.font_size = 48.f;
    // Alignments are given as integers: 2 becomes RIGHT and, for the vertical one, 0 becomes TOP.
    d.h_alignment = 2;
    d.v_alignment = 0;
    d.position = eng::Vec2(100.f, 200.f);
    d.y = 300.f;
    d.anchor = eng::Vec2(0.f, 0.f);
    // 456 does not fit in a byte; its low byte is 200.
    d.opacity = 256 + 200;
    d.color = eng::Color3B(2, 50, 52);
    eng::Label* l = vrk::cl(d);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getString(), "GOAL\n12");
    EXPECT_FALSE(l->isSystemFont());
    EXPECT_FALSE(l->getResolvedFontPath().empty());
    EXPECT_EQ(l->getFontSize(), 48.f);
    EXPECT_EQ(l->getHorizontalAlignment(), eng::TextHAlignment::RIGHT);
    EXPECT_EQ(l->getVerticalAlignment(), eng::TextVAlignment::TOP);
    // No fixed text box is set, so the label's size comes from its text.
    EXPECT_EQ(l->getDimensions(), eng::Size::ZERO);
    EXPECT_EQ(l->getPosition(), eng::Vec2(100.f, 300.f));
    EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(l->getOpacity(), 200);
    EXPECT_EQ(l->getColor(), eng::Color3B(2, 50, 52));
    // Measured at once: two lines of text have a size.
    EXPECT_EQ(l->getStringNumLines(), 2);
    // Exact sizes depend on the font, so they are only required to be above zero. No frame has
    // been stepped yet.
    EXPECT_GT(l->getContentSize().width, 0.f);
    EXPECT_GT(l->getContentSize().height, 0.f);

    // Defaults centre both ways; the system-font flag makes a system-font label.
    vrk::vrk_label s;
    s.text = "log line";
    s.font = "DejaVu Sans";
    s.font_size = 20.f;
    // With the flag set, font is a family name and not a path to a font file.
    eng::Label* sys = vrk::cl(s, true);
    ASSERT_NE(sys, nullptr);
    EXPECT_TRUE(sys->isSystemFont());
    EXPECT_EQ(sys->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    EXPECT_EQ(sys->getVerticalAlignment(), eng::TextVAlignment::CENTER);
    EXPECT_GT(sys->getContentSize().width, 0.f);
}

TEST_F(Creator, ButtonBuilderHandsOverCallbacksAndRegistersTouches) {
    std::vector<std::string> events;
    vrk::vrk_button d;
    d.file = kPlay;
    d.position = eng::Vec2(540.f, 960.f);
    d.pr = [&](vrk::VRKNodeButton*) { events.push_back("pr"); };
    d.pm = [&](vrk::VRKNodeButton*) { events.push_back("pm"); };
    d.po = [&](vrk::VRKNodeButton*) { events.push_back("po"); };
    d.rl = [&](vrk::VRKNodeButton*) { events.push_back("rl"); };
    vrk::VRKNodeButton* b = vrk::cb(d);
    ASSERT_NE(b, nullptr);
    // The listener already exists before the button has a parent.
    ASSERT_NE(b->getTouchListener(), nullptr);
    EXPECT_EQ(b->getContentSize(), eng::Size(360.f, 360.f));
    scene->addChild(b);

    stage.touchDown(0, {540.f, 960.f});
    stage.touchMove(0, {545.f, 960.f});
    stage.touchUp(0, {545.f, 960.f});
    // The button covers 360 to 720 across and 780 to 1140 up, so this tap is outside. It adds only
    // "po", which therefore comes after the "rl" of the first touch.
    stage.tap({10.f, 10.f});
    EXPECT_EQ(events, (std::vector<std::string>{"pr", "pm", "rl", "po"}));
}

// Only the released callback set: the button reacts on release and nowhere else.
TEST_F(Creator, ButtonWithOnlyReleasedReactsOnlyOnRelease) {
    int released = 0;
    vrk::vrk_button d;
    d.file = kPlay;
    d.position = eng::Vec2(540.f, 960.f);
    // The other callbacks keep their defaults, which the button can call during the touch without
    // effect.
    d.rl = [&](vrk::VRKNodeButton*) { ++released; };
    scene->addChild(vrk::cb(d));
    stage.touchDown(0, {540.f, 960.f});
    EXPECT_EQ(released, 0);
    stage.touchUp(0, {540.f, 960.f});
    EXPECT_EQ(released, 1);
}

}  // namespace
