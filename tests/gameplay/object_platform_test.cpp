/*
 * Checks how a platform column and the football dress themselves from their settings and the game
 * data. A platform gets its index, skin and enemy flag first; assemble then builds tagged
 * children, which the tests look up to compare colours, sizes, depths and text. The stored best
 * score decides which platform is crowned and which numbers turn gold, so tests that depend on it
 * store it before building. The football test works without the fixture and follows the selected
 * ball in the items data.
 */
#include "gameplay/object_platform.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "support/game_stage.h"
#include "gameplay/object_football.h"

namespace {

// Number colour from the best-score platform onwards; earlier numbers, and all of them when the
// best score is 0, are white.
const eng::Color3B kGold{255, 236, 128};
const eng::Color3B kWhite{255, 255, 255};

class PlatformTest : public ::testing::Test {
  protected:
    // One layer serves a whole test, so platforms made in a loop pile up on it. Each is checked
    // through its own pointer.
    void SetUp() override { layer = game.runEmptyLayer(); }

    // The setters and addChild come before assemble, which reads the settings and sizes the column
    // from the parent's height. isEnemy is passed to setPlatformFriend as it is, and 1 is the
    // value that gives red grass. The second argument of assemble is true for index 1 alone.
    ObjectPlatform* make(int index, int skin = 0, int isEnemy = 0, float heightFactor = 0.8f) {
        ObjectPlatform* p = ObjectPlatform::create();
        p->setPlatformIndex(index);
        p->setPlatformSkin(skin);
        p->setPlatformFriend(isEnemy);
        layer->addChild(p);
        p->assemble(heightFactor, index == 1);
        return p;
    }
    // Null when the platform has no child with this tag, which is how a missing crown is detected.
    static eng::Sprite* child(ObjectPlatform* p, int tag) {
        return static_cast<eng::Sprite*>(p->getChildByTag(tag));
    }
    static eng::Label* label(ObjectPlatform* p) {
        return static_cast<eng::Label*>(p->getChildByTag(ObjectPlatform::kLabelTag));
    }

    GameStage game;
    eng::Layer* layer = nullptr;
};

TEST_F(PlatformTest, ColoursFollowTheSkinAndEnemiesGetRedGrass) {
    const eng::Color3B red{224, 74, 44};
    // Skins 0 to 3 have their own colours, while 4 and -1 fall back to those of skin 0. The last
    // row shows that an enemy keeps the body and pattern of its skin and changes only the grass.
    const struct {
        int skin, isEnemy;
        eng::Color3B body, grass, pattern;
    } cases[] = {
        {0, 0, {90, 94, 78}, {129, 157, 76}, {65, 57, 56}},
        {1, 0, {16, 95, 66}, {20, 114, 127}, {66, 56, 56}},
        {2, 0, {0, 99, 94}, {4, 159, 153}, {0, 63, 57}},
        {3, 0, {121, 58, 43}, {124, 145, 48}, {74, 27, 29}},
        {4, 0, {90, 94, 78}, {129, 157, 76}, {65, 57, 56}},
        {-1, 0, {90, 94, 78}, {129, 157, 76}, {65, 57, 56}},
        {2, 1, {0, 99, 94}, red, {0, 63, 57}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << " enemy " << c.isEnemy);
        ObjectPlatform* p = make(3, c.skin, c.isEnemy);
        EXPECT_EQ(p->getColor(), c.body);
        EXPECT_EQ(child(p, ObjectPlatform::kGrassTag)->getColor(), c.grass);
        // The cap on top shares the grass colour, so an enemy's cap turns red as well.
        EXPECT_EQ(child(p, ObjectPlatform::kTopTag)->getColor(), c.grass);
        EXPECT_EQ(child(p, ObjectPlatform::kPatternTag)->getColor(), c.pattern);
    }
}

TEST_F(PlatformTest, ColumnAndDressingAreSizedFromTheParentHeight) {
    // With a factor of 0.5 the column is 86.4 wide and 1920 x 0.625 x 0.5 = 600 tall.
    ObjectPlatform* p = make(5, 0, 0, 0.5f);
    const float width = 1920.f * 0.045f;
    const float height = 1920.f * 0.625f * 0.5f;
    // The column is a plain coloured box with no image, so its size has to be set rather than
    // taken from a texture.
    EXPECT_EQ(p->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(p->getContentSize().width, width);
    EXPECT_FLOAT_EQ(p->getContentSize().height, height);

    const eng::Rect grass = child(p, ObjectPlatform::kGrassTag)->getBoundingBox();
    const eng::Rect top = child(p, ObjectPlatform::kTopTag)->getBoundingBox();
    const eng::Rect pattern = child(p, ObjectPlatform::kPatternTag)->getBoundingBox();
    // 99.36, so the grass is 12.96 wider than the column.
    EXPECT_NEAR(grass.size.width, width * 1.15f, 0.01f);
    EXPECT_NEAR(grass.getMaxY(), height, 0.01f);  // hangs from the top edge
    EXPECT_NEAR(top.getMinY(), height, 0.01f);    // sits on it
    EXPECT_NEAR(pattern.size.width, width, 0.01f);
    // The pattern reaches up into the lowest fifth of the grass band. The overlap leaves no gap
    // between them, and the depths below keep it behind the grass.
    EXPECT_NEAR(pattern.getMaxY(), grass.getMinY() + grass.size.height * 0.2f, 0.01f);
    EXPECT_LT(child(p, ObjectPlatform::kPatternTag)->getLocalZOrder(),
              child(p, ObjectPlatform::kGrassTag)->getLocalZOrder());
    EXPECT_EQ(label(p)->getString(), "5");
    EXPECT_NEAR(label(p)->getPositionX(), grass.getMidX(), 0.01f);
    EXPECT_NEAR(label(p)->getPositionY(), grass.getMidY(), 0.01f);
    EXPECT_EQ(label(p)->getFontName(), "files/font_superstar.ttf");
    EXPECT_EQ(label(p)->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    // Pattern behind the grass band and cap, the number in front of them all.
    const struct {
        int tag, z;
    } depths[] = {{ObjectPlatform::kPatternTag, 1},
                  {ObjectPlatform::kGrassTag, 2},
                  {ObjectPlatform::kTopTag, 2},
                  {ObjectPlatform::kLabelTag, 3}};
    for (const auto& d : depths) EXPECT_EQ(p->getChildByTag(d.tag)->getLocalZOrder(), d.z) << d.tag;
}

TEST_F(PlatformTest, NumberFontShrinksWithItsDigits) {
    const float width = 1920.f * 0.045f;
    const struct {
        int index;
        float factor;
    } cases[] = {{1, 1.2f},   {9, 1.2f},   {10, 1.0f},   {99, 1.0f},
                 {100, 0.6f}, {999, 0.6f}, {1000, 0.5f}, {12345, 0.5f}};
    // The cases sit on both sides of each change in digit count: 103.68 for one digit, 86.4 for
    // two, 51.84 for three and 43.2 for four or more.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(label(make(c.index))->getFontSize(), width * c.factor) << c.index;
    }
}

TEST_F(PlatformTest, BestScorePlatformWearsACrownAndLaterOnesAreGold) {
    game.data()->setInt("score_best", 7);
    // With a best score of 7, platform 6 is the last white one tested, 7 is gold with a crown, and
    // 8 and 20 are gold without one.
    for (int index : {1, 6, 7, 8, 20}) {
        SCOPED_TRACE(index);
        ObjectPlatform* p = make(index);
        const eng::Rect grass = child(p, ObjectPlatform::kGrassTag)->getBoundingBox();
        EXPECT_EQ(label(p)->getColor(), index >= 7 ? kGold : kWhite);
        eng::Sprite* crown = child(p, ObjectPlatform::kCrownTag);
        if (index == 7) {
            ASSERT_NE(crown, nullptr);
            EXPECT_TRUE(showsImage(crown, "crown.png"));
            // The crowned number drops from the middle of the band to 0.4 of its height, which
            // makes room for the crown. The crown's centre then sits on the number's top edge.
            EXPECT_NEAR(label(p)->getPositionY(), grass.getMinY() + grass.size.height * 0.4f, 0.01f);
            EXPECT_NEAR(crown->getPositionY(), label(p)->getBoundingBox().getMaxY(), 0.01f);
            EXPECT_NEAR(crown->getBoundingBox().size.width, 1920.f * 0.045f * 0.5f, 0.01f);
            EXPECT_NEAR(crown->getPositionX(), label(p)->getBoundingBox().getMidX(), 0.01f);
            EXPECT_EQ(crown->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
            EXPECT_EQ(crown->getLocalZOrder(), 3);
        } else {
            EXPECT_EQ(crown, nullptr);
            EXPECT_NEAR(label(p)->getPositionY(), grass.getMidY(), 0.01f);
        }
    }
}

TEST_F(PlatformTest, NoBestScoreMarksNothing) {
    game.data()->setInt("score_best", 0);
    // A best score of 0 means there is none. Index 0 equals it and 1 and 50 exceed it, yet none
    // may get the crown or the gold.
    for (int index : {0, 1, 50}) {
        ObjectPlatform* p = make(index);
        EXPECT_EQ(label(p)->getColor(), kWhite);
        EXPECT_EQ(child(p, ObjectPlatform::kCrownTag), nullptr);
    }
}

TEST_F(PlatformTest, ReassemblingRedressesFromScratch) {
    game.data()->setInt("score_best", 4);
    ObjectPlatform* p = make(4);
    // Pattern, grass, cap, number and crown.
    EXPECT_EQ(p->getChildrenCount(), 5u);
    p->setPlatformIndex(5);
    p->setPlatformSkin(2);
    // Platform 5 is past the best score of 4, so the crown must go and four children remain.
    // Assembling twice shows that the old dressing is removed and not added to.
    p->assemble(0.9f, false);
    p->assemble(0.9f, false);
    EXPECT_EQ(p->getChildrenCount(), 4u);
    EXPECT_EQ(label(p)->getString(), "5");
    EXPECT_EQ(p->getColor(), eng::Color3B(0, 99, 94));
}

// A plain TEST has no fixture, so it builds its own stage and layer.
TEST(ObjectFootball, ImageFollowsTheSelectedBallAndWidthTheParent) {
    GameStage game;
    eng::Layer* layer = game.runEmptyLayer();
    const struct {
        bool present;
        int index;
        const char* image;
    } cases[] = {{true, 3, "items/ball_3.png"}, {false, 0, "items/ball_0.png"}};
    for (const auto& c : cases) {
        auto& items = game.data()->getDataUserItems();
        if (c.present) {
            game.data()->setItemsInt("index_ball", c.index);
        } else {
            // Removes the key instead of storing 0, to cover game data with no ball selected. The
            // case before stored 3, so ball_0 can only come from the fallback.
            items.RemoveMember("index_ball");
        }
        ObjectFootball* ball = ObjectFootball::create();
        layer->addChild(ball);
        ball->assemble();
        EXPECT_TRUE(showsImage(ball, c.image)) << c.image;
        // 64.8, taken from the parent's height and not its width.
        EXPECT_NEAR(ball->getBoundingBox().size.width, 1920.f * 0.03375f, 0.01f);
        EXPECT_FALSE(ball->getFootballScored());
    }
}

}  // namespace
