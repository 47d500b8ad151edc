#include "engine/scene/render_texture.h"

#include <SDL_image.h>

#include "engine/director/director.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/sprite.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
    return createWith(new (std::nothrow) RenderTexture(),
                      [&](RenderTexture& r) { return r.initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("ENGINE :: RenderTexture failed for size %d x %d", width, height);
        return false;
    }
    texture_ = Texture2D::createBlank(width, height);
    if (!texture_) return false;
    texture_->retain();
    // The sprite takes its own reference to the texture, so each holder releases only what it
    // retained.
    sprite_ = Sprite::createWithTexture(texture_);
    // A sprite starts with a middle anchor, which would move a 200 x 100 picture by -100, -50;
    // zero keeps it on the content rectangle.
    sprite_->setAnchorPoint(Vec2::ZERO);
    addChild(sprite_);
    setContentSize(Size(float(width), float(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    safeRelease(texture_);
}

void RenderTexture::begin() {
    if (drawing_) return;
    if (Renderer* r = Director::getInstance()->getRenderer())
        r->pushTarget(texture_, false, Color4B::TRANSPARENT_BLACK);
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (drawing_) return;
    // Maps 0..1 to a rounded byte, 0.5 giving 128, and clamps first so the cast cannot wrap.
    auto c = [](float v) { return uint8_t(v <= 0.f ? 0 : v >= 1.f ? 255 : int(v * 255.f + 0.5f)); };
    if (Renderer* rr = Director::getInstance()->getRenderer())
        rr->pushTarget(texture_, true, Color4B(c(r), c(g), c(b), c(a)));
    drawing_ = true;
}

void RenderTexture::end() {
    if (!drawing_) return;
    if (Renderer* r = Director::getInstance()->getRenderer()) r->popTarget();
    texture_->markDirty();
    drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA,
                               const std::function<void(RenderTexture*, const std::string&)>& callback) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->isAbsolutePath(fileName) ? fileName : fu->getWritablePath() + fileName;
    SDL_Surface* src = texture_ ? texture_->getSurface() : nullptr;
    if (!src) {
        log("ENGINE :: Save failed for render texture %s: no pixels", path.c_str());
        return false;
    }
    SDL_Surface* out = src;
    if (!isRGBA || format == ImageFormat::JPG) out = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB24, 0);
    std::string error = std::string("convert: ") + SDL_GetError();
    const bool written = out && writeImageFile(out, path, format == ImageFormat::JPG, &error);
    if (out && out != src) SDL_FreeSurface(out);
    if (!written) {
        log("ENGINE :: Save failed for render texture %s: %s", path.c_str(), error.c_str());
        return false;
    }
    if (callback) callback(this, path);
    return true;
}

}  // namespace eng
