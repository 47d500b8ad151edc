#include "gameplay/layer_background.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/texture2d.h"
#include "engine/scene/sprite.h"
#include "support/game_stage.h"

namespace {

const float kW = 1080.f;
const float kH = 1920.f;

class BackgroundTest : public ::testing::Test {
  protected:
    LayerBackground* make(int state, int skin) {
        // Each call starts a new scene, so a test that loops over states looks at one background
        // at a time instead of a pile of them.
        eng::Layer* layer = game.runEmptyLayer();
        LayerBackground* bg = LayerBackground::create();
        bg->setBackgroundState(state);
        bg->setBackgroundSkin(skin);
        layer->addChild(bg, -10);
        bg->assemble();
        return bg;
    }
    // Lowest left edge and highest right edge of a band's tiles.
    static std::pair<float, float> extent(LayerBackground* bg, int band) {
        // The start values lie far outside the screen, so the first tile replaces both. An empty
        // band returns 1e9 and -1e9, which fails the coverage checks instead of passing them by
        // accident.
        float lo = 1e9f, hi = -1e9f;
        for (eng::Sprite* t : bg->getBandTiles(band)) {
            lo = std::min(lo, t->getBoundingBox().getMinX());
            hi = std::max(hi, t->getBoundingBox().getMaxX());
        }
        return {lo, hi};
    }
    GameStage game;
};

// States 0 to 3 add bands one after another, so state 2 fills bands 0, 1 and 2. A state outside
// that range, such as 4 or -1, fills none and leaves just the sky.
TEST_F(BackgroundTest, StateChoosesTheBands) {
    const struct {
        int state;
        bool used[4];
    } cases[] = {{0, {true, false, false, false}},  {1, {true, true, false, false}},
                 {2, {true, true, true, false}},    {3, {true, true, true, true}},
                 {4, {false, false, false, false}}, {-1, {false, false, false, false}}};
    for (const auto& c : cases) {
        LayerBackground* bg = make(c.state, 0);
        // A few frames pass first, so a band that should be empty must also stay empty while the
        // layer updates.
        game.stage.frames(3);
        for (int band = 0; band < 4; ++band) {
            EXPECT_EQ(!bg->getBandTiles(band).empty(), c.used[band])
                << "state " << c.state << " band " << band;
        }
        // The sky is always there, filling the layer.
        auto* sky = static_cast<eng::Sprite*>(bg->getChildByTag(LayerBackground::kSkyTag));
        ASSERT_NE(sky, nullptr);
        EXPECT_NEAR(sky->getBoundingBox().size.width, kW, 0.01f);
        EXPECT_NEAR(sky->getBoundingBox().size.height, kH, 0.01f);
        EXPECT_EQ(sky->getLocalZOrder(), -10);
    }
}

TEST_F(BackgroundTest, BandsAreBuiltFromTheSkinsImagesAtTheirHeightsAndDepths) {
    // The skin number goes into the file name as it is, sign included, so -1 is a usable skin with
    // its own images.
    LayerBackground* bg = make(3, -1);
    EXPECT_TRUE(showsImage(static_cast<eng::Sprite*>(bg->getChildByTag(LayerBackground::kSkyTag)),
                           "background/bg_sky_-1.png"));
    const struct {
        int band;
        const char* image;
        float height;  // fraction of H; band 1 varies
    } cases[] = {{0, "background/bg_1_-1.png", 0.875f},
                 {1, "background/bg_0_-1.png", 0.f},
                 {2, "background/bg_2_-1.png", 0.575f},
                 {3, "background/bg_3_-1.png", 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        ASSERT_FALSE(bg->getBandTiles(c.band).empty());
        for (eng::Sprite* t : bg->getBandTiles(c.band)) {
            EXPECT_TRUE(showsImage(t, c.image));
            EXPECT_EQ(t->getLocalZOrder(), c.band);
            const eng::Rect box = t->getBoundingBox();
            // With H at 1920 a piece is 61.44 to 153.6 tall, and its lower edge lies from 1200 up
            // to just under 1776.
            if (c.band == 1) {
                // Sky pieces: 0.4..1 of 0.08 H tall, between 0.625 and 0.925 of the height.
                EXPECT_GE(box.size.height, kH * 0.08f * 0.4f - 0.01f);
                EXPECT_LE(box.size.height, kH * 0.08f + 0.01f);
                EXPECT_GE(box.getMinY(), kH * 0.625f - 0.01f);
                EXPECT_LT(box.getMinY(), kH * 0.925f);
            } else {
                EXPECT_NEAR(box.size.height, kH * c.height, 0.01f);
                EXPECT_NEAR(box.getMinY(), 0.f, 0.01f);
            }
        }
    }
    // Band 0 starts one screen width to the left of the origin.
    EXPECT_NEAR(bg->getBandTiles(0).front()->getBoundingBox().getMinX(), -kW, 0.01f);
}

TEST_F(BackgroundTest, EdgeToEdgeBandsCoverTheScreenAndStayFilledAsTheCameraMoves) {
    LayerBackground* bg = make(2, 0);
    // The camera travels 600 x 9 = 5400. At factor 0.2 band 0 shifts by 1080, one screen width,
    // and at 0.6 band 2 shifts by 3240, three widths, so the starting tiles alone can't keep band
    // 2 filled.
    for (int frame = 0; frame < 600; ++frame) {
        bg->move(9.f);
        game.stage.step();
        for (int band : {0, 2}) {
            const auto [lo, hi] = extent(bg, band);
            ASSERT_LE(lo, 0.f) << "band " << band << " frame " << frame;
            ASSERT_GE(hi, kW) << "band " << band << " frame " << frame;
            // Tiles touch: each starts where the previous ended.
            const auto& tiles = bg->getBandTiles(band);
            for (size_t i = 1; i < tiles.size(); ++i) {
                // The tolerance leaves room for rounding that builds up over hundreds of small
                // shifts.
                ASSERT_NEAR(tiles[i]->getBoundingBox().getMinX(), tiles[i - 1]->getBoundingBox().getMaxX(),
                            0.05f);
            }
        }
    }
    // Tiles that left on the left were dropped: the band stays small.
    EXPECT_LE(bg->getBandTiles(0).size(), 4u);
    EXPECT_LE(bg->getBandTiles(2).size(), 5u);
}

TEST_F(BackgroundTest, CameraMovementShiftsEachBandByItsParallaxFactor) {
    LayerBackground* bg = make(3, 0);
    std::vector<std::vector<float>> before(4);
    for (int band = 0; band < 4; ++band)
        for (eng::Sprite* t : bg->getBandTiles(band)) before[band].push_back(t->getPositionX());
    auto* sky = bg->getChildByTag(LayerBackground::kSkyTag);
    const eng::Vec2 skyBefore = sky->getPosition();

    // No frame runs between the snapshot and the comparison, so the sky pieces' own drift can't
    // add to the shift. Matching by index also relies on move leaving the tile lists as they are.
    bg->move(100.f);
    // The factor is 0.2 x (band + 1), so higher bands shift faster. A positive move sends tiles
    // left, which is why the new position is subtracted from the old one.
    const float expected[] = {20.f, 40.f, 60.f, 80.f};
    for (int band = 0; band < 4; ++band) {
        const auto& tiles = bg->getBandTiles(band);
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_NEAR(before[band][i] - tiles[i]->getPositionX(), expected[band], 0.001f)
                << "band " << band;
        }
    }
    EXPECT_EQ(sky->getPosition(), skyBefore);
}

TEST_F(BackgroundTest, SkyPiecesDriftOnTheirOwnAndKeepComing) {
    LayerBackground* bg = make(1, -1);
    // This pointer is read again after two seconds, so the piece has to be one that is still in
    // the scene by then.
    eng::Sprite* piece = bg->getBandTiles(1).back();
    const float x0 = piece->getPositionX();
    game.stage.advance(2.f);
    EXPECT_LT(piece->getPositionX(), x0);
    // Minutes later, with no camera movement, new pieces still reach past the right edge.
    game.stage.advance(120.f);
    ASSERT_FALSE(bg->getBandTiles(1).empty());
    EXPECT_GE(extent(bg, 1).second, kW);
    // The cap shows that pieces which drifted away are removed, not collected over the two
    // minutes.
    EXPECT_LE(bg->getBandTiles(1).size(), 8u);
}

}  // namespace

TEST(BackgroundSky, HiddenBehindTheGroundOnlyWhereTheGroundPaintsEveryPixel) {
    // The field-goal game's background, where the ground is drawn over the sky: the pictures with
    // the sky hidden and drawn whole must be the same bytes, at both qualities.
    for (const eng::Size frame : {eng::Size(540.f, 960.f), eng::Size(1080.f, 1920.f)}) {
        SCOPED_TRACE(frame.width);
        std::string pictures[2];
        for (int hidden = 0; hidden < 2; ++hidden) {
            LayerBackground::setSkyHiddenBehindGround(hidden == 1);
            GameStage game(frame);
            eng::Layer* layer = game.runEmptyLayer();
            LayerBackground* bg = LayerBackground::create();
            bg->setBackgroundState(1);
            bg->setBackgroundSkin(-1);
            layer->addChild(bg, -10);
            bg->assemble();
            game.stage.frames(30);
            // The ground's hills leave the upper part of its tiles clear: the sky stays there.
            const float top = bg->getOpaqueGroundTop();
            EXPECT_GT(top, frame.height * 0.2f);
            EXPECT_LT(top, frame.height * 0.875f);
            const std::string shot = game.stage.screenshot(game.stage.writablePath() + "sky.png");
            std::ifstream in(shot, std::ios::binary);
            pictures[hidden].assign(std::istreambuf_iterator<char>(in), {});
            ASSERT_FALSE(pictures[hidden].empty());

            // A gap in the ground, a faded tile or a ground shifted off the left edge: the sky
            // must show whole again.
            eng::Sprite* tile = bg->getBandTiles(0).back();
            tile->setOpacity(200);
            EXPECT_EQ(bg->getOpaqueGroundTop(), 0.f);
            tile->setOpacity(255);
            bg->getBandTiles(0).front()->setPositionX(10.f);
            EXPECT_EQ(bg->getOpaqueGroundTop(), 0.f);
        }
        LayerBackground::setSkyHiddenBehindGround(true);
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}
