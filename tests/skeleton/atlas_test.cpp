/*
 * Feeds small atlas texts to Atlas::parse and checks the pages, regions and texture coordinates
 * that come back. Both region layouts are covered, as are regions stored turned. Two kinds of bad
 * input are kept apart: text that cannot be read gives a null atlas and one log line, while a
 * region reaching off its page costs only that region. The failure tests hold a LogCapture during
 * the parse and then read its lines.
 */
#include "skeleton/atlas.h"

#include <gtest/gtest.h>

#include "skeleton_fixture.h"

using skel::Atlas;

// One text mixes both layouts: "old" spells out xy, size, orig and offset, while "new" packs them
// into bounds and offsets. The blank line before b.png ends the first page, so "new" must land on
// page 1.
TEST(Atlas, ReadsBothLayoutsAndSeveralPages) {
    const char* text =
        "\na.png\nsize: 100,50\nfilter: Nearest,Nearest\n"
        "old\n  rotate: false\n  xy: 10, 5\n  size: 20, 10\n  orig: 24, 16\n  offset: 1, 2\n  index: 3\n"
        "\nb.png\nsize: 200,100\npma: true\n"
        "new\nbounds: 4,6,30,20\noffsets: 2,3,34,26\nrotate: 90\n";
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, "two.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[1].name, "b.png");
    EXPECT_TRUE(atlas->getPages()[1].pma);
    const skel::AtlasRegion* old = atlas->findRegion("old");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->page, 0);
    EXPECT_EQ(old->x, 10);
    EXPECT_EQ(old->width, 20);
    EXPECT_FLOAT_EQ(old->originalWidth, 24.f);
    EXPECT_FLOAT_EQ(old->offsetY, 2.f);
    EXPECT_EQ(old->index, 3);
    const skel::AtlasRegion* fresh = atlas->findRegion("new");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->page, 1);
    EXPECT_EQ(fresh->degrees, 90);
    // Turning does not swap the sides: bounds 4,6,30,20 still reads as height 20 with rotate 90.
    EXPECT_EQ(fresh->height, 20);
    EXPECT_FLOAT_EQ(fresh->originalHeight, 26.f);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(Atlas, RotatedRegionMapsUprightCornersOntoTheTurnedFootprint) {
    std::shared_ptr<Atlas> atlas = Atlas::parse(skeltest::kAtlas, "t.atlas");
    ASSERT_TRUE(atlas);
    // "bar" is 10 x 30 upright, stored turned at (0, 24) covering 30 x 10 on the 64 x 64 page.
    const skel::AtlasRegion* bar = atlas->findRegion("bar");
    ASSERT_TRUE(bar);
    const float u = 0.f, u2 = 30 / 64.f, v = 24 / 64.f, v2 = 34 / 64.f;
    // Upright bottom-left, bottom-right, top-right, top-left.
    const float expected[8] = {u2, v2, u2, v, u, v, u, v2};
    // The pairs are u then v. The upright bottom-left corner of "bar" ends up at (30/64, 34/64),
    // the bottom-right of its turned footprint.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(bar->uvs[i], expected[i]) << i;
    const skel::AtlasRegion* box = atlas->findRegion("box");
    // v grows downward on the page, so the bottom-left corner of the 40 x 20 box has v 20/64 and
    // its top corners have 0.
    const float upright[8] = {0, 20 / 64.f, 40 / 64.f, 20 / 64.f, 40 / 64.f, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(box->uvs[i], upright[i]) << i;
}

TEST(Atlas, BadTextLogsOneLineNamingTheFile) {
    const char* cases[] = {
        "",
        "page.png\nsize: nope\n",
        "page.png\nr\n  xy: 1\n",
        "page.png\nr\n  xy: 0,0\n  size: 4,4\n",  // page without size
        "page.png\nsize: 8,8\nr\n  rotate: 45\n",
        "size: 8,8\n",
    };
    for (const char* text : cases) {
        skeltest::LogCapture log;
        EXPECT_EQ(Atlas::parse(text, "bad.atlas"), nullptr) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find("bad.atlas"), std::string::npos);
        // rfind with position 0 can match only at the very start, so this tests for the prefix.
        EXPECT_EQ(log.lines[0].rfind("SKELETON :: ", 0), 0u);
    }
}

// A region reaching past its page would be drawn from pixels that are not there, every frame: it
// is named once at load and left out, and the rest of the atlas stays usable.
TEST(Atlas, ARegionOutsideItsPageIsNamedOnceAndLeftOut) {
    // An edge exactly on the border is allowed: "fits" ends at 32 + 32 = 64. "wide" ends at 40 +
    // 30 = 70 and "tall", once turned, at 60 + 8 = 68, so both are dropped.
    const char* text =
        "page.png\nsize: 64,64\n"
        "fits\n  xy: 32, 32\n  size: 32, 32\n"
        "wide\n  xy: 40, 0\n  size: 30, 10\n"
        "turned\n  rotate: true\n  xy: 0, 50\n  size: 10, 30\n"  // covers 30 x 10 upward from y 50: fits
        "tall\n  rotate: 90\n  xy: 60, 0\n  size: 10, 8\n"       // covers 8 x 10 from x 60: past the edge
        "negative\n  bounds: -1,0,4,4\n";
    skeltest::LogCapture log;
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, "damaged.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->findRegion("fits"));
    EXPECT_TRUE(atlas->findRegion("turned"));
    for (const char* name : {"wide", "tall", "negative"}) EXPECT_EQ(atlas->findRegion(name), nullptr) << name;
    // Comparing the whole list also fixes the order and the count of the lines. The size reported
    // for "tall" is the turned one, 8x10, not the 10x8 in the text.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "SKELETON :: Atlas region wide lies outside its page page.png (40,0 30x10 on 64x64) "
                  "for file damaged.atlas; it is left out.",
                  "SKELETON :: Atlas region tall lies outside its page page.png (60,0 8x10 on 64x64) "
                  "for file damaged.atlas; it is left out.",
                  "SKELETON :: Atlas region negative lies outside its page page.png (-1,0 4x4 on "
                  "64x64) for file damaged.atlas; it is left out.",
              }));
}
