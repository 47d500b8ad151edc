// A window's frame drawn by what changed: the draws are recorded while the scene is visited and
// sent at the end of the frame, only where they differ from the frame on screen. That needs a
// back buffer that still holds the last frame when the next one starts, which no API promises
// here: the first frames of every buffer size are drawn whole and compared with what the buffer
// holds next time, and a window that does not keep them is drawn whole from then on.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/console.h"
#include "engine/render/image_file.h"
#include "engine/render/sdl_renderer.h"

namespace eng {

namespace {

// Frames in a row that must come back as they were shown: a driver that swaps two or three buffers
// hands over one never drawn into within that many.
constexpr int kKeptChecks = 3;
constexpr int kProbeRows = 16;
// A frame that redraws anything also redraws one strip of rows, the next one each time, so nothing
// the comparison could miss stays on screen long (two seconds at 60 frames), without the cost of a
// whole frame at once.
constexpr int kStripFrames = 120;

constexpr uint32_t kOpaqueFlag = 1u << 8;
constexpr uint32_t kAlong02Flag = 1u << 9;  // split as addQuad splits it: along 0-2, else 1-3

uint32_t packed(const Color4B& c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

SDL_Rect sdlRect(const PixelRect& r) {
    return SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

bool uniform(const std::vector<uint8_t>& pixels) {
    for (size_t i = 4; i + 3 < pixels.size(); i += 4)
        if (!std::equal(pixels.begin() + long(i), pixels.begin() + long(i) + 4, pixels.begin())) return false;
    return true;
}

}  // namespace

void SdlRenderer::setRedrawChangesOnly(bool on) {
    changesOnly_ = on;
    if (!on) damage_.forget();
}

bool SdlRenderer::startRecording() {
    recording_ = false;
    if (!window_ || softwareRaster_ || !changesOnly_ || kept_ == KeptFrame::NotKept) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outputWidth_ || h != outputHeight_) {
        // New buffers: what they keep is found out again.
        outputWidth_ = w;
        outputHeight_ = h;
        kept_ = KeptFrame::Unknown;
        keptChecks_ = 0;
        probe_.clear();
        damage_.forget();
    }
    // Only where clip rectangles are window pixels: SDL rounds those of a frame it scales (a host's
    // logical size) its own way, and a clip cut by a damaged rectangle could then end a pixel off.
    if (w != targetWidth_ || h != targetHeight_) return false;
    recording_ = true;
    setClip(nullptr);
    damage_.begin(targetWidth_, targetHeight_, packed(clearColor_));
    return true;
}

void SdlRenderer::record(SDL_Texture* texture, uint64_t source, const Vec2 pos[4], const Vec2 uv[4],
                         const Color4B& color, BlendMode blend, bool opaque) {
    DrawItem item;
    DrawItem::Key& k = item.key;
    k.source = source;
    k.mode = uint32_t(blend) | (opaque ? kOpaqueFlag : 0u) | (splitsAlong02(pos) ? kAlong02Flag : 0u);
    for (int i = 0; i < 4; ++i) {
        toPixels(pos[i], k.xy[2 * i], k.xy[2 * i + 1]);
        if (uv) {
            k.uv[2 * i] = uv[i].x;
            k.uv[2 * i + 1] = uv[i].y;
        }
    }
    k.rgba[0] = color.r;
    k.rgba[1] = color.g;
    k.rgba[2] = color.b;
    k.rgba[3] = color.a;
    if (clipOn_) {
        k.clipped = 1;
        k.clip = clip_;
    }
    item.bounds = drawBounds(k.xy, clipOn_ ? &clip_ : nullptr, PixelRect{0, 0, targetWidth_, targetHeight_});
    if (item.bounds.empty()) return;
    item.texture = texture;
    damage_.add(item);
}

void SdlRenderer::batchRecorded(const DrawItem& item) {
    const DrawItem::Key& k = item.key;
    auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(item.texture));
    joinBatch(texture, BlendMode(k.mode & 0xffu), (k.mode & kOpaqueFlag) != 0);
    const int base = int(xy_.size() / 2);
    for (int i = 0; i < 4; ++i) {
        xy_.push_back(k.xy[2 * i]);
        xy_.push_back(k.xy[2 * i + 1]);
        colors_.insert(colors_.end(), k.rgba, k.rgba + 4);
        uv_.push_back(k.uv[2 * i]);
        uv_.push_back(k.uv[2 * i + 1]);
    }
    // The same two triangles as addQuad sends, corner for corner.
    const int* split = triangleSplit((k.mode & kAlong02Flag) != 0);
    for (int v = 0; v < 6; ++v) indices_.push_back(base + split[v]);
    ++batchQuads_;
}

void SdlRenderer::replay(const PixelRect* area) {
    bool first = true, on = false;
    PixelRect current;
    for (const DrawItem& item : damage_.items()) {
        if (area && !item.bounds.overlaps(*area)) continue;
        const bool wantOn = area || item.key.clipped;
        const PixelRect want =
            area ? (item.key.clipped ? item.key.clip.intersect(*area) : *area) : item.key.clip;
        if (first || wantOn != on || (wantOn && !(want == current))) {
            flush();
            const SDL_Rect r = sdlRect(want);
            SDL_RenderSetClipRect(renderer_, wantOn ? &r : nullptr);
            first = false;
            on = wantOn;
            current = want;
        }
        batchRecorded(item);
    }
    flush();
}

void SdlRenderer::drawRecordedWhole() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    penInClearColour();
    SDL_RenderClear(renderer_);
    replay(nullptr);
    stats_.pixelsRedrawn = (long long)targetWidth_ * targetHeight_;
}

bool SdlRenderer::drawRecorded() {
    recording_ = false;  // from here on draws go out
    // While finding out, a frame whose buffer was just seen to hold the frame shown may be drawn
    // by its changes too.
    const bool holdsShown = kept_ == KeptFrame::Kept || (kept_ == KeptFrame::Unknown && checkKeptFrame());
    FrameDamage::Result damage;
    if (!holdsShown || wholeNext_) {
        damage.whole = true;
    } else {
        damage = damage_.damage();
    }
    if (!damage.whole && !damage.rects.empty()) {
        const int rows = (targetHeight_ + kStripFrames - 1) / kStripFrames;
        if (stripRow_ >= targetHeight_) stripRow_ = 0;
        // Not merged: a full-width strip joined to a small rectangle would redraw all the rows
        // between them. Where they overlap the pixels are simply drawn twice, alike.
        damage.rects.push_back(
            PixelRect{0, stripRow_, targetWidth_, std::min(targetHeight_, stripRow_ + rows)});
        stripRow_ += rows;
    }
    if (damage.whole) {
        drawRecordedWhole();
    } else {
        for (const PixelRect& r : damage.rects) {
            const SDL_Rect clip = sdlRect(r);
            SDL_RenderSetClipRect(renderer_, &clip);
            penInClearColour();
            SDL_RenderFillRect(renderer_, &clip);
            replay(&r);
            stats_.pixelsRedrawn += r.area();
        }
    }
    if (kept_ == KeptFrame::Unknown) rememberShownFrame();
    const bool present = damage.whole || !damage.rects.empty() || presentNext_;
    wholeNext_ = presentNext_ = false;
    if (kept_ == KeptFrame::NotKept) {
        damage_.forget();
    } else {
        damage_.shown();
    }
    return present;
}

void SdlRenderer::stopRecording() {
    if (!recording_) return;
    flush();
    const bool inTarget = !targets_.empty();
    if (inTarget) SDL_SetRenderTarget(renderer_, nullptr);
    recording_ = false;
    drawRecordedWhole();
    damage_.forget();
    // The frames compared while finding out must each be drawn whole at their end.
    if (kept_ == KeptFrame::Unknown) kept_ = KeptFrame::NotKept;
    if (inTarget) SDL_SetRenderTarget(renderer_, targets_.back().sdlTexture);
    applyScissor();
}

bool SdlRenderer::readProbe(std::vector<uint8_t>& pixels) {
    // Rows spread over the frame: a buffer that was not the one shown differs nearly everywhere.
    const int rows = std::min(kProbeRows, targetHeight_);
    pixels.resize(size_t(targetWidth_) * size_t(rows) * 4);
    if (pixels.empty()) return false;
    for (int i = 0; i < rows; ++i) {
        const SDL_Rect row{0, int((i + 0.5) * targetHeight_ / rows), targetWidth_, 1};
        if (SDL_RenderReadPixels(renderer_, &row, SDL_PIXELFORMAT_RGBA32,
                                 pixels.data() + size_t(i) * targetWidth_ * 4, targetWidth_ * 4) != 0)
            return false;
    }
    return true;
}

void SdlRenderer::decideKeptFrame(KeptFrame kept, const char* why) {
    kept_ = kept;
    probe_.clear();
    probe_.shrink_to_fit();
    if (kept == KeptFrame::Kept) {
        log("RENDER :: The window keeps the frame it shows: each frame redraws only what changed");
    } else {
        log("RENDER :: The window does not keep the frame it shows (%s): every frame is drawn whole", why);
    }
}

bool SdlRenderer::checkKeptFrame() {
    if (probe_.empty()) return false;  // nothing shown yet
    std::vector<uint8_t> now;
    if (!readProbe(now)) {
        decideKeptFrame(KeptFrame::NotKept, "its pixels cannot be read");
        return false;
    }
    if (now != probe_) {
        decideKeptFrame(KeptFrame::NotKept, "a frame came back changed");
        return false;
    }
    if (++keptChecks_ >= kKeptChecks) decideKeptFrame(KeptFrame::Kept, "");
    return true;
}

void SdlRenderer::rememberShownFrame() {
    std::vector<uint8_t> now;
    if (!readProbe(now)) {
        decideKeptFrame(KeptFrame::NotKept, "its pixels cannot be read");
        return;
    }
    // A frame of one colour could not tell a kept buffer from a fresh one cleared alike.
    if (probe_.empty() && uniform(now)) {
        decideKeptFrame(KeptFrame::NotKept, "its first frame has one colour");
        return;
    }
    probe_.swap(now);
}

void SdlRenderer::captureWindow() {
    auto take = std::move(windowShot_);
    windowShot_ = nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, targetWidth_, targetHeight_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0) {
        take(s);
    } else {
        log("RENDER :: Reading the window's frame failed: %s", SDL_GetError());
    }
    if (s) SDL_FreeSurface(s);
}

void SdlRenderer::saveNextWindowFrame(const std::string& path) {
    captureNextWindowFrame([path](SDL_Surface* s) {
        std::string error;
        if (!writeImageFile(s, path, false, &error))
            log("RENDER :: Saving the window's frame failed for %s: %s", path.c_str(), error.c_str());
    });
}

}  // namespace eng
