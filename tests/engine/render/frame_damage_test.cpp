// What a frame must redraw against the frame on screen, and the rectangles it merges into.
#include "engine/render/frame_damage.h"

#include <gtest/gtest.h>

#include <random>

using namespace eng;

namespace {

// Feeds lists of quads to FrameDamage as successive frames and checks which pixels it wants
// redrawn, then tests drawBounds and mergeRects alone. A frame is begin(), one add() per quad in
// draw order, then damage(); shown() makes it the frame the next one is compared with. The checks
// work from both sides: covers() proves that enough is redrawn, area() that not too much is.
constexpr int kW = 540, kH = 960;

// An untextured upright quad over pixels [x0, x1) x [y0, y1).
DrawItem quad(float x0, float y0, float x1, float y1, uint8_t shade = 200, uint64_t source = 0) {
    DrawItem d;
    // The corners go round the outline, and the bounds below are worked out from them, so the copy
    // into the key has to come first.
    const float xy[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    std::copy(xy, xy + 8, d.key.xy);
    d.key.source = source;
    d.key.rgba[0] = d.key.rgba[1] = d.key.rgba[2] = shade;
    d.key.rgba[3] = 255;
    d.bounds = drawBounds(d.key.xy, nullptr, PixelRect{0, 0, kW, kH});
    return d;
}

// A frame of static quads in a column down the left edge, with `extra` inserted at `at`.
std::vector<DrawItem> column(int count) {
    std::vector<DrawItem> items;
    // Quad i fills rows 20i to 20i + 10 in shade i, so quad 7 covers rows 140 to 150 and no two
    // quads are equal.
    for (int i = 0; i < count; ++i) items.push_back(quad(10, 20.f * i, 30, 20.f * i + 10, uint8_t(i)));
    return items;
}

FrameDamage::Result compare(const std::vector<DrawItem>& was, const std::vector<DrawItem>& now,
                            uint32_t clear = 0, uint32_t clearBefore = 0) {
    // A fresh object for each comparison keeps one case from affecting the next.
    FrameDamage d;
    d.begin(kW, kH, clearBefore);
    for (const auto& i : was) d.add(i);
    d.shown();
    d.begin(kW, kH, clear);
    for (const auto& i : now) d.add(i);
    return d.damage();
}

bool covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
    // Every pixel of r lies in one of the rectangles.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Tested pixel by pixel because r may be split over several rectangles, none of which
            // holds it whole.
            bool in = false;
            for (const auto& c : rects) in = in || (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1);
            if (!in) return false;
        }
    return true;
}

long long area(const std::vector<PixelRect>& rects) {
    long long a = 0;
    // Overlapping rectangles count twice, so redundant redraws also use up the allowance.
    for (const auto& r : rects) a += r.area();
    return a;
}

}  // namespace

TEST(FrameDamage, OnlyTheDrawsThatDifferAreRedrawn) {
    const auto base = column(40);
    struct Case {
        const char* what;
        std::vector<DrawItem> now;
        std::vector<PixelRect> mustCover;
    };
    auto moved = base;
    // The quad keeps its shade and its place in the order, so only its position differs; both the
    // old and the new spot need redrawing.
    moved[7] = quad(200, 300, 260, 340, 7);
    auto inserted = base;
    inserted.insert(inserted.begin() + 12, quad(400, 500, 420, 520));
    auto removed = base;
    removed.erase(removed.begin() + 20);
    auto recoloured = base;
    recoloured[30].key.rgba[3] = 128;
    auto newPixels = base;
    newPixels[3].key.source = 99;  // same place, an image uploaded again
    auto twoInserts = base;
    twoInserts.insert(twoInserts.begin() + 5, quad(300, 10, 310, 20));
    // Index 30 counts the quad already inserted at 5, so later quads are shifted first by one
    // place and then by two.
    twoInserts.insert(twoInserts.begin() + 30, quad(300, 900, 310, 910));
    const Case cases[] = {
        {"moved", moved, {base[7].bounds, moved[7].bounds}},
        {"inserted", inserted, {inserted[12].bounds}},
        {"removed", removed, {base[20].bounds}},
        {"recoloured", recoloured, {base[30].bounds}},
        {"new pixels", newPixels, {base[3].bounds}},
        {"two inserted far apart", twoInserts, {twoInserts[5].bounds, twoInserts[30].bounds}},
    };
    for (const auto& c : cases) {
        const auto r = compare(base, c.now);
        ASSERT_FALSE(r.whole) << c.what;
        for (const auto& m : c.mustCover) EXPECT_TRUE(covers(r.rects, m)) << c.what;
        // Nothing but what changed: far less than the column, and never the untouched quads
        // around it (the column is 20 pixels apart, the bounds spare one pixel a side).
        long long needed = 0;
        for (const auto& m : c.mustCover) needed += m.area();
        // The slack permits some merging but not one box around everything: the two far inserts
        // would need at least 10 x 900 = 9000 pixels, well over their own small area plus 4096.
        EXPECT_LE(area(r.rects), needed + 4096) << c.what;
        EXPECT_LE(int(r.rects.size()), FrameDamage::kMaxRects) << c.what;
    }
    EXPECT_TRUE(compare(base, base).rects.empty());
    EXPECT_FALSE(compare(base, base).whole);
}

TEST(FrameDamage, AFrameIsDrawnWholeWhenTheOneShownCannotBeBuiltOn) {
    const auto base = column(10);
    EXPECT_TRUE(compare(base, base, /*clear*/ 0xff00ffu, /*before*/ 0u).whole);
    FrameDamage d;
    d.begin(kW, kH, 0);
    EXPECT_TRUE(d.damage().whole);  // nothing shown yet
    d.shown();
    d.begin(kW, kH, 0);
    EXPECT_FALSE(d.damage().whole);
    d.forget();
    EXPECT_TRUE(d.damage().whole);
    // Showing a frame again undoes forget(), so the changed width is the only reason left for a
    // whole redraw.
    d.shown();
    d.begin(kW + 1, kH, 0);
    EXPECT_TRUE(d.damage().whole);  // another size
    // Most of the frame changed: one whole redraw beats many rectangles.
    std::vector<DrawItem> big{quad(0, 0, kW, kH * 0.7f)};
    // A shift of one pixel makes a quad covering 70% of the frame differ, so nearly all of that
    // area is damaged.
    std::vector<DrawItem> moved{quad(0, 1, kW, kH * 0.7f + 1)};
    EXPECT_TRUE(compare(big, moved).whole);
}

TEST(FrameDamage, BoundsHoldEveryPixelAQuadCanTouch) {
    const PixelRect target{0, 0, kW, kH};
    // The corners span x 9.9 to 30 and y 8 to 44; the checks want a pixel to spare beyond 30, 8
    // and 44, while 9.9 rounds down to 9.
    const float slanted[8] = {10.5f, 40.2f, 30.f, 44.f, 28.f, 12.7f, 9.9f, 8.f};
    const PixelRect b = drawBounds(slanted, nullptr, target);
    EXPECT_LE(b.x0, 9);
    EXPECT_GE(b.x1, 31);
    EXPECT_LE(b.y0, 7);
    EXPECT_GE(b.y1, 45);
    const PixelRect clip{20, 0, 25, 20};
    EXPECT_EQ(drawBounds(slanted, &clip, target), b.intersect(clip));
    const float off[8] = {-50, -50, -10, -50, -10, -10, -50, -10};
    EXPECT_TRUE(drawBounds(off, nullptr, target).empty());
    // A NaN corner gives no usable extent, so the whole target is the answer that cannot miss a
    // pixel.
    const float nan[8] = {0, 0, NAN, 0, 1, 1, 0, 1};
    EXPECT_EQ(drawBounds(nan, nullptr, target), target);
}

TEST(FrameDamage, MergedRectanglesAreFewDisjointAndCoverEveryInput) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelRect> in;
        const int n = int(random() % 40);
        for (int i = 0; i < n; ++i) {
            const int x = int(random() % 500), y = int(random() % 900);
            // Sides run from 1 to 60 pixels, so no input is empty, though the list itself may be
            // when n is 0.
            in.push_back({x, y, x + 1 + int(random() % 60), y + 1 + int(random() % 60)});
        }
        const auto out = mergeRects(in, FrameDamage::kMaxRects);
        ASSERT_LE(int(out.size()), FrameDamage::kMaxRects);
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) ASSERT_FALSE(out[i].overlaps(out[j])) << round;
        for (const auto& r : in) {
            bool inside = false;
            // Stricter than covers(): a single output must contain the whole input, as the
            // intersection equals r only then.
            for (const auto& o : out) inside = inside || r.intersect(o) == r;
            ASSERT_TRUE(inside) << round;
        }
    }
}
