#include "engine/render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect drawBounds(const float xy[8], const PixelRect* clip, const PixelRect& target) {
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
        const float x = xy[2 * i], y = xy[2 * i + 1];
        finite = finite && std::isfinite(x) && std::isfinite(y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    PixelRect r = target;
    if (finite) {
        auto px = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
        r = PixelRect{px(std::floor(x0)) - 1, px(std::floor(y0)) - 1, px(std::ceil(x1)) + 1,
                      px(std::ceil(y1)) + 1}
                .intersect(target);
    }
    return clip ? r.intersect(*clip) : r;
}

namespace {

bool same(const DrawItem& a, const DrawItem& b) {
    // Floats compare by their bits: a -0 against a 0 only costs a redraw.
    return std::memcmp(&a.key, &b.key, sizeof(DrawItem::Key)) == 0;
}

// How far ahead an inserted or removed draw is looked for before a pair counts as changed.
constexpr size_t kLookAhead = 16;

// Merging two rectangles whose union wastes at most this many pixels saves a pass over the draws.
constexpr long long kSlack = 4096;

long long waste(const PixelRect& a, const PixelRect& b) {
    return a.unite(b).area() - a.area() - b.area() + a.intersect(b).area();
}

}  // namespace

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, int maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    // Past this many the pairwise passes (cubic in the count, every frame) would cost more than
    // they save.
    constexpr size_t kManyRects = 64;
    if (rects.size() > kManyRects) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.unite(r);
        return {all};
    }
    auto mergeOne = [&](auto&& worth) {
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (worth(rects[i], rects[j])) {
                    rects[i] = rects[i].unite(rects[j]);
                    rects.erase(rects.begin() + long(j));
                    return true;
                }
        return false;
    };
    auto cheapOrOverlapping = [](const PixelRect& a, const PixelRect& b) {
        return a.overlaps(b) || waste(a, b) <= kSlack;
    };
    while (mergeOne(cheapOrOverlapping)) {
    }
    while (int(rects.size()) > std::max(1, maxRects)) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long w = waste(rects[i], rects[j]);
                if (best < 0 || w < best) {
                    best = w;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = rects[bi].unite(rects[bj]);
        rects.erase(rects.begin() + long(bj));
        // The union may now overlap others.
        while (mergeOne([](const PixelRect& a, const PixelRect& b) { return a.overlaps(b); })) {
        }
    }
    return rects;
}

void FrameDamage::begin(int width, int height, uint32_t clear) {
    frame_.clear();
    width_ = width;
    height_ = height;
    clear_ = clear;
}

void FrameDamage::shown() {
    shown_.swap(frame_);
    frame_.clear();
    shownWidth_ = width_;
    shownHeight_ = height_;
    shownClear_ = clear_;
    shownValid_ = true;
}

FrameDamage::Result FrameDamage::damage() const {
    Result whole;
    whole.whole = true;
    if (!shownValid_ || width_ != shownWidth_ || height_ != shownHeight_ || clear_ != shownClear_)
        return whole;

    const std::vector<DrawItem>& was = shown_;
    const std::vector<DrawItem>& now = frame_;
    std::vector<PixelRect> changed;
    // Matched from both ends first: most frames differ in a few draws in the middle.
    size_t head = 0;
    while (head < was.size() && head < now.size() && same(was[head], now[head])) ++head;
    size_t tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           same(was[was.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;
    size_t a = head, b = head;
    const size_t aEnd = was.size() - tail, bEnd = now.size() - tail;
    while (a < aEnd && b < bEnd) {
        if (same(was[a], now[b])) {
            ++a;
            ++b;
            continue;
        }
        // A draw left out of the new frame, or one added to it, shifts the rest: find where the two
        // agree again close by, the nearer way first.
        size_t skipOld = 0, skipNew = 0;
        for (size_t d = 1; d <= kLookAhead && !skipOld && !skipNew; ++d) {
            if (a + d < aEnd && same(was[a + d], now[b]))
                skipOld = d;
            else if (b + d < bEnd && same(was[a], now[b + d]))
                skipNew = d;
        }
        if (skipOld) {
            for (size_t k = 0; k < skipOld; ++k) changed.push_back(was[a + k].bounds);
            a += skipOld;
        } else if (skipNew) {
            for (size_t k = 0; k < skipNew; ++k) changed.push_back(now[b + k].bounds);
            b += skipNew;
        } else {
            changed.push_back(was[a++].bounds);
            changed.push_back(now[b++].bounds);
        }
    }
    for (; a < aEnd; ++a) changed.push_back(was[a].bounds);
    for (; b < bEnd; ++b) changed.push_back(now[b].bounds);

    const PixelRect target{0, 0, width_, height_};
    const long long limit = (long long)(kWholeShare * double(target.area()));
    long long total = 0;
    for (PixelRect& r : changed) {
        r = r.intersect(target);
        total += r.area();
    }
    Result out;
    // The sum over-counts overlaps, so this may redraw whole a frame that merging would have saved;
    // it keeps a frame that moves everything from paying for the merging too.
    if (total > 4 * limit) return whole;
    out.rects = mergeRects(std::move(changed), kMaxRects);
    long long merged = 0;
    for (const PixelRect& r : out.rects) merged += r.area();
    if (merged > limit) return whole;
    return out;
}

}  // namespace eng
