// Which pixels of a frame can differ from the frame before it, worked out from the two frames'
// draws. A window whose back buffer keeps the last frame then redraws only those pixels: on a
// machine without a GPU every pixel costs CPU, and an idle screen changes a fraction of a percent
// of them a frame.
//
// Why it is exact: a pixel's colour is the clear colour followed by the draws that cover it, in
// order. Draws of the new frame are matched to equal draws of the old one, in order; a pixel that
// no unmatched draw of either frame covers is covered by the same draws in the same order in both,
// so it keeps its colour. Every unmatched draw's bounds are redrawn.
//
// SDL-free: the drawing backend records its draws in target pixels and replays them.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Pixels [x0, x1) x [y0, y1) of the target, row 0 at the top; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;  // the smallest rectangle holding both
    bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// One textured or untextured quad as the backend sends it: everything that decides its pixels.
struct DrawItem {
    // What decides the pixels; two items with equal keys draw the same pixels.
    struct Key {
        uint64_t source = 0;  // the uploaded image's content serial; 0 for an untextured quad
        uint32_t mode = 0;    // the backend's blend mode and flags
        uint32_t clipped = 0;
        PixelRect clip;    // the scissor in force, when clipped
        float xy[8] = {};  // corners in target pixels
        float uv[8] = {};
        uint8_t rgba[4] = {};
        uint32_t spare = 0;  // keeps the key free of padding: keys compare byte for byte
    } key;
    const void* texture = nullptr;  // the backend's handle, for replaying
    PixelRect bounds;               // every pixel it can touch (clip applied)
};
static_assert(sizeof(DrawItem::Key) == 8 + 4 + 4 + 16 + 32 + 32 + 4 + 4, "a draw's key has no padding");

class FrameDamage {
  public:
    // Damaged pixels beyond this share of the target redraw the whole frame: each rectangle costs a
    // pass over the frame's draws, and the clear of a whole frame is cheaper than many fills.
    static constexpr double kWholeShare = 0.6;
    static constexpr int kMaxRects = 8;

    struct Result {
        bool whole = false;            // redraw everything
        std::vector<PixelRect> rects;  // otherwise these, disjoint; none: nothing changed
    };

    // Starts recording a frame of a width x height target cleared to `clear` (rgba packed).
    void begin(int width, int height, uint32_t clear);
    // Items whose bounds are empty draw nothing and need not be given.
    void add(const DrawItem& item) { frame_.push_back(item); }
    const std::vector<DrawItem>& items() const { return frame_; }

    // What to redraw of the frame being recorded, against the last frame shown.
    Result damage() const;
    // The recorded frame is now on screen: the next one is compared with it.
    void shown();
    // The frame on screen is unknown (lost, never drawn, drawn some other way): the next frame is
    // drawn whole.
    void forget() { shownValid_ = false; }

  private:
    std::vector<DrawItem> frame_, shown_;
    int width_ = 0, height_ = 0;
    uint32_t clear_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    uint32_t shownClear_ = 0;
    bool shownValid_ = false;
};

// Every pixel of the target a quad with corners xy (target pixels) can touch under its clip: a
// pixel is drawn when its centre lies inside, and one more on each side is spared. The whole
// target when a corner is not finite.
PixelRect drawBounds(const float xy[8], const PixelRect* clip, const PixelRect& target);

// Merges rectangles into at most `maxRects` disjoint ones covering them all (pure; exposed for tests).
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, int maxRects);

}  // namespace eng
