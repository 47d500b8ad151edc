#include "support/stage_pixels.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/affine_transform.h"
#include "engine/director/director.h"
#include "engine/platform/console.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/scene.h"
#include "support/stage.h"

namespace {

// Lent to the director while a picture is drawn, so scissor and render-texture calls that go
// through the director reach the real renderer; the real one outlives it.
class LentRenderer : public eng::Renderer {
  public:
    explicit LentRenderer(eng::Renderer* to) : to_(to) {}
    void beginFrame(const eng::Size& s, const eng::Color4B& c) override { to_->beginFrame(s, c); }
    void endFrame() override { to_->endFrame(); }
    void drawTexturedQuad(const eng::TexturedQuad& q) override { to_->drawTexturedQuad(q); }
    void drawFilledRect(const eng::FilledRect& r) override { to_->drawFilledRect(r); }
    void drawText(const eng::TextDraw& t) override { to_->drawText(t); }
    void pushScissor(const eng::Rect& r) override { to_->pushScissor(r); }
    void popScissor() override { to_->popScissor(); }
    void pushTarget(eng::Texture2D* t, bool clear, const eng::Color4B& c) override {
        to_->pushTarget(t, clear, c);
    }
    void popTarget() override { to_->popTarget(); }
    void render() override { to_->render(); }

  private:
    eng::Renderer* to_;
};

// Kept between pictures so images are uploaded once per stage size, not once per probe.
std::unique_ptr<eng::SdlRenderer> gPicture;

eng::SdlRenderer* drawPicture(const eng::Size& frame, eng::NullRenderer*& headless) {
    int w = int(std::lround(frame.width)), h = int(std::lround(frame.height));
    if (!gPicture || !gPicture->getSurface() || gPicture->getSurface()->w != w ||
        gPicture->getSurface()->h != h)
        gPicture = eng::SdlRenderer::createOffscreen(w, h);
    if (!gPicture) return nullptr;
    eng::Director* d = eng::Director::getInstance();
    // The director owns its renderer: hand it a stand-in and give the headless one back as it was.
    auto keep = std::make_unique<eng::NullRenderer>(*headless);
    d->setRenderer(std::make_unique<LentRenderer>(gPicture.get()));
    gPicture->beginFrame(frame, eng::Color4B::BLACK);
    if (eng::Scene* s = d->getRunningScene()) s->visit(gPicture.get(), eng::AffineTransform::IDENTITY, 0);
    gPicture->endFrame();
    headless = keep.get();
    d->setRenderer(std::move(keep));
    return gPicture.get();
}

}  // namespace

std::string Stage::screenshot(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path path(file);
    if (path.is_relative()) path = fs::path(GP_BINARY_DIR) / "screenshots" / path;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    eng::SdlRenderer* r = drawPicture(frameSize_, renderer_);
    if (!r || !r->saveFrame(path.string())) return "";
    return path.string();
}

eng::Color4B Stage::pixelAt(float x, float y) {
    eng::SdlRenderer* r = drawPicture(frameSize_, renderer_);
    return r ? r->pixelAt(x, y) : eng::Color4B::TRANSPARENT_BLACK;
}
