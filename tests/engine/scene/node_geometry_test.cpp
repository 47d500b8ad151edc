// Node transforms, bounding boxes and world/node conversions: catch zones and hit tests stand on these.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Compares within an absolute 1e-3, because a turn through sine and cosine in floats rarely gives
// exact values. The checks are non-fatal, so one wrong rectangle reports all its bad components
// together.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

void expectPoint(const Vec2& p, const Vec2& want) {
    EXPECT_NEAR(p.x, want.x, 1e-3f);
    EXPECT_NEAR(p.y, want.y, 1e-3f);
}

}  // namespace

// Cases are filled by position, so a field added or moved here shifts the values in every entry
// below.
struct BoxCase {
    const char* name;
    bool layer;         // a layer ignores its anchor for positioning
    // Read only when layer is true; sprite cases leave their node's setting alone.
    bool ignoreAnchor;  // for layers: the setting applied
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    // Expected axis-aligned bounds in the parent's space, as lower-left corner and size.
    Rect box;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BoxCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, IsTheContentRectangleInTheParentsSpace) {
    Stage stage{{1080, 1920}};
    const BoxCase& c = GetParam();
    // The casts give both branches one type; a conditional expression can't mix two different
    // pointer types by itself.
    Node* n = c.layer ? static_cast<Node*>(Layer::create()) : static_cast<Node*>(Sprite::create());
    if (c.layer) n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    // The node has no parent and no frame has been stepped, so the box must follow from the
    // setters alone.
    expectRect(n->getBoundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height);
}

// Quarter turn: 100 x 50 about (200, 300) becomes 50 x 100, so the corner is (200 - 25, 300 - 50)
// = (175, 250). Flipped: the box spans x -100..0 from its top-right anchor, and scale -1 mirrors
// that to 0..100. Layer with its anchor ignored: the unscaled corner sits at (10, 20), which puts
// the anchor at (60, 45); doubling about it gives (60 - 100, 45 - 50) = (-40, -5). The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"centred", false, false, {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
        BoxCase{"scaled_about_anchor",
                false,
                false,
                {100, 50},
                {0.5f, 0.5f},
                {200, 300},
                2,
                2,
                0,
                {100, 250, 200, 100}},
        BoxCase{
            "quarter_turn", false, false, {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
        BoxCase{"corner_anchor_stretched",
                false,
                false,
                {100, 50},
                {0, 0},
                {10, 20},
                2,
                3,
                0,
                {10, 20, 200, 150}},
        BoxCase{
            "top_right_anchor_flipped", false, false, {100, 50}, {1, 1}, {0, 0}, -1, 1, 0, {0, -50, 100, 50}},
        BoxCase{"eighth_turn_clockwise",
                false,
                false,
                {100, 100},
                {0, 0},
                {0, 0},
                1,
                1,
                45,
                {0, -70.7107f, 141.4214f, 141.4214f}},
        BoxCase{"layer_position_is_corner",
                true,
                true,
                {100, 50},
                {0.5f, 0.5f},
                {10, 20},
                2,
                2,
                0,
                {-40, -5, 200, 100}},
        BoxCase{"layer_anchor_counts",
                true,
                false,
                {100, 50},
                {0.5f, 0.5f},
                {10, 20},
                2,
                2,
                0,
                {-90, -30, 200, 100}}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

struct ConversionCase {
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    // The same point twice: local in the node's own unscaled coordinates, world after the node's
    // and its parent's transforms.
    Vec2 local;
    Vec2 world;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

// The node sits in a parent at (100, 100) scaled 2 (anchor 0), so nesting is always exercised.
TEST_P(Conversion, WorldAndNodeSpaceAreInverse) {
    Stage stage{{1080, 1920}};
    const ConversionCase& c = GetParam();
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    scene->addChild(parent);
    Sprite* n = Sprite::create();
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    parent->addChild(n);
    stage.run(scene);
    // Both directions are checked against fixed numbers, since a round trip alone would pass if
    // both were wrong in the same way.
    expectPoint(n->convertToWorldSpace(c.local), c.world);
    expectPoint(n->convertToNodeSpace(c.world), c.local);
}

// Own scale: (5, 5) becomes (15, 5), plus the position (25, 15), doubled and offset (150, 130).
// Half turn: the corner is (-20, -10) from the anchor, turns to (20, 10), lands at (30, 20) in the
// parent and (160, 140) in the world.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(
        // origin of a centred 40x20 node at (10, 10): (10-20, 10-10) in the parent, doubled, offset.
        ConversionCase{"anchor_offsets_origin", {40, 20}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, {0, 0}, {80, 100}},
        ConversionCase{
            "anchor_point_is_position", {40, 20}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, {20, 10}, {120, 120}},
        ConversionCase{"own_scale", {40, 20}, {0, 0}, {10, 10}, 3, 1, 0, {5, 5}, {150, 130}},
        // clockwise quarter turn: local +x points down on screen.
        ConversionCase{"rotation_clockwise", {40, 20}, {0, 0}, {10, 10}, 1, 1, 90, {5, 0}, {120, 110}},
        ConversionCase{
            "rotation_about_anchor", {40, 20}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, {0, 0}, {160, 140}}),
    [](const ::testing::TestParamInfo<ConversionCase>& i) { return std::string(i.param.name); });

TEST(Conversion, ScaledLayerKeepsItsAnchorInPlaceOnScreen) {
    Stage stage{{1080, 1920}};
    Scene* scene = Scene::create();
    Layer* map = Layer::create();
    scene->addChild(map);
    Vec2 platform(270, 576);
    // The anchor is a fraction of the content size, here 270 / 1080 = 0.25 and 576 / 1920 = 0.3,
    // so it falls on the platform only while the layer is as large as the stage.
    map->setAnchorPoint(Vec2(platform.x / 1080.f, platform.y / 1920.f));
    stage.run(scene);
    // Taken before the scale changes; the later comparison with platform also pins this value
    // itself.
    Vec2 before = map->convertToWorldSpace(platform);
    map->setScale(1.65f);
    expectPoint(map->convertToWorldSpace(platform), before);
    expectPoint(before, platform);
    // Everything else spreads away from it.
    expectPoint(map->convertToWorldSpace(platform + Vec2(100, 0)), platform + Vec2(165, 0));
}

TEST(Conversion, AnchorRelativeFormsAndTouchConversion) {
    Stage stage{{1080, 1920}};
    Sprite* s = Sprite::create();
    // Sets the 40 x 20 size that the expectations below rely on.
    s->setTextureRect(Rect(0, 0, 40, 20));
    s->setPosition(100, 100);
    expectPoint(s->convertToWorldSpaceAR(Vec2::ZERO), {100, 100});
    expectPoint(s->convertToNodeSpaceAR({110, 100}), {10, 0});
    // (80, 90) is the centre (100, 100) less half the size, (20, 10), so the touch falls on the
    // sprite's lower-left corner. The AR forms above measure from the anchor instead.
    Touch* t = Touch::create(0, {80, 90});
    expectPoint(s->convertTouchToNodeSpace(t), {0, 0});
}
