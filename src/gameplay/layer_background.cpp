/*
 * Paints a scrolling backdrop: a sky behind up to four bands of tiles. A band is a list of sprites
 * in the order they were added; tiles are appended until the last one reaches the right edge of
 * the screen, and update() drops those that have left on the left and fills up again. move()
 * shifts the bands at different rates to give depth. The sky asks the layer how high the first
 * band is solid and leaves that part undrawn.
 */
#include "gameplay/layer_background.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/interval_actions.h"
#include "engine/director/director.h"
#include "engine/platform/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"

namespace {

// The share of the distance that a band moves: move(100) shifts band 0 by 20 and band 3 by 80.
const float kParallax[LayerBackground::kBandCount] = {0.2f, 0.4f, 0.6f, 0.8f};
// The number in the file name is not the band: band 0 uses bg_1 and band 1 uses bg_0. The skin
// replaces %d, so skin -1 gives "bg_1_-1.png".
const char* const kImages[LayerBackground::kBandCount] = {"background/bg_1_%d.png", "background/bg_0_%d.png",
                                                          "background/bg_2_%d.png", "background/bg_3_%d.png"};
// A band whose tiles are all narrower than the screen would otherwise grow without end.
const int kMaxAppendsPerPass = 64;

std::string imageName(const char* pattern, int skin) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, skin);
    return name;
}

bool gSkyHidden = true;

// The sky under a clip that leaves out what the ground paints over; the pixels it does draw are
// the same as without the clip.
class Sky : public eng::Sprite {
  public:
    static Sky* create() {
        return eng::createWith(new (std::nothrow) Sky(), [](Sky& s) { return s.init(); });
    }
    void draw(eng::Renderer* renderer, const eng::AffineTransform& t, uint32_t flags) override {
        const auto* owner = dynamic_cast<const LayerBackground*>(getParent());
        const float ground = owner && gSkyHidden && renderer ? owner->getOpaqueGroundTop() : 0.f;
        if (ground <= 0.f) {
            eng::Sprite::draw(renderer, t, flags);
            return;
        }
        const eng::Vec2 a = t.apply(eng::Vec2(0.f, 0.f));
        const eng::Vec2 b = t.apply(eng::Vec2(getContentSize().width, getContentSize().height));
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::max(a.y, b.y);
        if (top <= ground) return;
        // A sky from y = 0 to 1000 over ground at 300 is clipped to the 700 units above the
        // ground.
        renderer->pushScissor(eng::Rect(left, ground, right - left, top - ground));
        eng::Sprite::draw(renderer, t, flags);
        renderer->popScissor();
    }
};

}  // namespace

void LayerBackground::setSkyHiddenBehindGround(bool hidden) {
    gSkyHidden = hidden;
}

// Returns the world height below which the first band hides the sky across the whole screen width,
// or 0 when that cannot be established. Returning 0 only costs extra drawing, while a value too
// high would leave a hole in the sky.
float LayerBackground::getOpaqueGroundTop() const {
    // Two texels and two points to spare: the filter reads a texel beyond the pixel's own, and a
    // clip is whole pixels.
    constexpr float kTexelMargin = 2.f, kPointMargin = 2.f;
    if (band0Tiles.empty()) return 0.f;
    // Upright in the world, or the boxes below mean nothing.
    const eng::AffineTransform world = getNodeToWorldTransform();
    const eng::Vec2 o = world.apply(eng::Vec2(0.f, 0.f));
    const eng::Vec2 ox = world.apply(eng::Vec2(1.f, 0.f)), oy = world.apply(eng::Vec2(0.f, 1.f));
    if (ox.y != o.y || oy.x != o.x || ox.x <= o.x || oy.y <= o.y) return 0.f;
    const float screenWidth = eng::Director::getInstance()->getVisibleSize().width;
    float reach = 0.f, top = 0.f;
    for (size_t i = 0; i < band0Tiles.size(); ++i) {
        const eng::Sprite* tile = band0Tiles[i];
        const eng::Texture2D* texture = tile->getTexture();
        // The opaque row count holds for a texture drawn whole, upright and at full opacity, so
        // one tile drawn otherwise rules out the clip.
        if (!texture || !tile->isVisible() || tile->getOpacity() != 255 ||
            tile->getBlendMode() != eng::BlendMode::Normal || tile->isFlippedY() ||
            tile->getRotation() != 0.f ||
            tile->getTextureRect().size.height != float(texture->getPixelsHigh()))
            return 0.f;
        const eng::Rect box = tile->getBoundingBox();
        const eng::Vec2 lo = world.apply(box.origin);
        const eng::Vec2 hi = world.apply(eng::Vec2(box.getMaxX(), box.getMaxY()));
        if (lo.x > (i == 0 ? 0.f : reach)) return 0.f;  // a gap the sky shows through
        reach = std::max(reach, hi.x);
        const float rows = float(texture->getOpaqueRowsAtBottom()) - kTexelMargin;
        // For a tile from y = 0 to 100 with 152 opaque rows out of 200, rows is 150 and the result
        // is 100 * 150 / 200 - 2 = 73.
        const float tileTop = lo.y + (hi.y - lo.y) * rows / float(texture->getPixelsHigh()) - kPointMargin;
        // The lowest tile top counts, since the clip is one straight line.
        top = i == 0 ? tileTop : std::min(top, tileTop);
    }
    if (reach < screenWidth) return 0.f;
    return std::max(0.f, top);
}

std::vector<eng::Sprite*>& LayerBackground::tiles(int band) {
    switch (band) {
        case 0:
            return band0Tiles;
        case 1:
            return band1Tiles;
        case 2:
            return band2Tiles;
        default:
            return band3Tiles;
    }
}

const std::vector<eng::Sprite*>& LayerBackground::getBandTiles(int band) const {
    return const_cast<LayerBackground*>(this)->tiles(band);
}

// State 1 uses bands 0 and 1; a state outside 0 to 3 uses none and leaves only the sky.
bool LayerBackground::isBandInUse(int band) const {
    return backgroundState >= 0 && backgroundState <= 3 && band <= backgroundState;
}

void LayerBackground::assemble() {
    const eng::Size& size = getContentSize();
    vrk::vrk_sprite d;
    d.file = imageName("background/bg_sky_%d.png", backgroundSkin);
    d.size = size;
    d.position = eng::Vec2(size.width * 0.5f, size.height * 0.5f);
    Sky* sky = Sky::create();
    // Fills in the Sky made above, because cs() would make a sprite without its draw().
    vrk::creator::set(d, sky);
    addChild(sky, -10, kSkyTag);

    for (int band = 0; band < kBandCount; ++band) {
        if (isBandInUse(band)) fillBand(band);
    }
    scheduleUpdate();
}

void LayerBackground::fillBand(int band) {
    for (int i = 0; i < kMaxAppendsPerPass && appendTile(band); ++i) {
    }
}

bool LayerBackground::appendTile(int band) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    std::vector<eng::Sprite*>& list = tiles(band);

    float x = 0.f;
    eng::Sprite* last = list.empty() ? nullptr : list.back();
    if (last) {
        const eng::Rect box = last->getBoundingBox();
        // The last tile's right edge is compared in world space; once it reaches w the band is
        // full, and false ends the loop in fillBand().
        const eng::Vec2 edge = convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMidY()));
        if (edge.x >= w) return false;
    }

    vrk::vrk_sprite d;
    d.file = imageName(kImages[band], backgroundSkin);
    float c = 1.f;
    switch (band) {
        case 0:
        case 2:
            // The first tile starts one screen width to the left, and later ones start where the
            // last one ends, so no gap opens.
            x = last ? last->getBoundingBox().getMaxX() : -w;
            d.height = h * (band == 0 ? 0.875f : 0.575f);
            d.anchor = eng::Vec2(0.f, 0.f);
            d.position = eng::Vec2(x, 0.f);
            break;
        case 1: {
            // Draw order matters for seeded runs: spacing, size, then height.
            x = last ? last->getPositionX() + w * (0.6f + 0.2f * eng::rand_0_1()) : -w * 0.2f;
            // c runs from 0.4 to 1 and sets both size and speed: at 1 the tile is 0.08 h high and
            // drifts two screen widths in 25 seconds, at 0.4 it is 0.032 h high and takes 62.5.
            c = 0.4f + 0.6f * eng::rand_0_1();
            const float r = eng::rand_0_1();
            d.height = h * 0.08f * c;
            d.anchor = eng::Vec2(0.5f, 0.f);
            d.position = eng::Vec2(x, h * (0.625f + 0.3f * r));
            break;
        }
        default:
            x = last ? last->getPositionX() + w * 2.f : -w * 0.5f;
            d.height = h * 0.4f;
            d.anchor = eng::Vec2(0.5f, 0.f);
            d.position = eng::Vec2(x, 0.f);
            break;
    }
    eng::Sprite* tile = vrk::cs(d, false);
    addChild(tile, band);
    list.push_back(tile);
    // Larger pieces are nearer, so they drift faster.
    if (band == 1) tile->runAction(eng::MoveBy::create(25.f / c, eng::Vec2(-2.f * w, 0.f)));
    return true;
}

void LayerBackground::update(float /*dt*/) {
    for (int band = kBandCount - 1; band >= 0; --band) {
        std::vector<eng::Sprite*>& list = tiles(band);
        // stable_partition keeps the remaining tiles in order, which appendTile() needs because it
        // continues from the last one in the list.
        auto gone = std::stable_partition(list.begin(), list.end(), [](eng::Sprite* tile) {
            return tile->getBoundingBox().getMaxX() >= 0.f;
        });
        for (auto it = gone; it != list.end(); ++it) (*it)->removeFromParentAndCleanup(true);
        list.erase(gone, list.end());
    }
    for (int band = 0; band < kBandCount; ++band) {
        if (isBandInUse(band)) fillBand(band);
    }
}

void LayerBackground::move(float distance) {
    for (int band = kBandCount - 1; band >= 0; --band) {
        for (eng::Sprite* tile : tiles(band))
            tile->setPositionX(tile->getPositionX() - distance * kParallax[band]);
    }
}
