#include "engine/scene/sprite.h"

#include "engine/render/texture2d.h"
#include "engine/render/texture_cache.h"

namespace eng {

Sprite* Sprite::create(const std::string& filename) {
    return createWith(new (std::nothrow) Sprite(), [&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* s = create(filename);
    // Without an image the rectangle is left out, so a failed load stays empty instead of drawing
    // as a filled block.
    if (s && s->texture_) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith(new (std::nothrow) Sprite(), [&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith(new (std::nothrow) Sprite(),
                      [&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite::~Sprite() {
    safeRelease(texture_);
}

bool Sprite::init() {
    // With no texture and a zero rectangle, draw() returns early until a size is set.
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithFile(const std::string& filename) {
    // A missing image still gives a usable (empty) sprite; the cache has logged why.
    return initWithTexture(TextureCache::getInstance()->addImage(filename));
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r;
    if (texture) r.size = texture->getContentSize();
    return initWithTexture(texture, r);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    // Retained before the old one is released, so passing the texture already held cannot destroy
    // it in between.
    if (texture) texture->retain();
    safeRelease(texture_);
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    safeRelease(texture_);
    texture_ = texture;
    // A rectangle set earlier is replaced by the whole image, or by 0 x 0 when the texture is
    // null.
    Rect r;
    if (texture_) r.size = texture_->getContentSize();
    setTextureRect(r);
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t, uint32_t /*flags*/) {
    if (opacity_ == 0 || !renderer) return;
    float w = textureRect_.size.width, h = textureRect_.size.height;
    if (w <= 0.f || h <= 0.f) return;
    // Corners run bottom left, bottom right, top right, top left; the texture coordinates below
    // must keep this order.
    Vec2 corners[4] = {t.apply(Vec2(0.f, 0.f)), t.apply(Vec2(w, 0.f)), t.apply(Vec2(w, h)),
                       t.apply(Vec2(0.f, h))};
    Color4B color(color_, opacity_);
    if (texture_) {
        TexturedQuad q;
        q.texture = texture_;
        for (int i = 0; i < 4; ++i) q.pos[i] = corners[i];
        float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
        if (tw <= 0.f || th <= 0.f) return;
        // Pixels become fractions of the full texture: x 32 and width 32 in a 128 pixel wide image
        // give 0.25 to 0.5.
        float u0 = textureRect_.origin.x / tw, u1 = (textureRect_.origin.x + w) / tw;
        float v0 = textureRect_.origin.y / th, v1 = (textureRect_.origin.y + h) / th;  // v0 = top row
        // Swapping the coordinates mirrors the picture inside the same quad, so the corners and
        // the content size do not change.
        if (flippedX_) std::swap(u0, u1);
        if (flippedY_) std::swap(v0, v1);
        // Image rows count downwards while the node's y goes up, so the bottom corners take v1.
        q.uv[0] = Vec2(u0, v1);
        q.uv[1] = Vec2(u1, v1);
        q.uv[2] = Vec2(u1, v0);
        q.uv[3] = Vec2(u0, v0);
        q.color = color;
        q.blend = blend_;
        renderer->drawTexturedQuad(q);
    } else {
        FilledRect r;
        for (int i = 0; i < 4; ++i) r.pos[i] = corners[i];
        r.color = color;
        r.blend = blend_;
        renderer->drawFilledRect(r);
    }
}

}  // namespace eng
