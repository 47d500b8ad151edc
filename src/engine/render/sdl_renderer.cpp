/*
 * Turns draw calls in world points into SDL geometry, for a window or for an off-screen surface.
 * Quads, rectangles and text all end in addQuad, which either hands them to a frame recording or
 * appends them to one pending batch that flush sends to SDL. Whatever the batch depends on
 * (texture, blend mode, clip, target) may change only after a flush, or quads already queued would
 * be drawn with the new state. Uploaded images are cached in a slot on each Texture2D and rendered
 * text in texts_, both tied to the life of the SDL renderer. Render targets hold premultiplied
 * colour while drawn into and are read back into the texture's surface when popped.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/platform/console.h"
#include "engine/render/font_cache.h"
#include "engine/render/image_file.h"
#include "engine/render/texture2d.h"

namespace eng {

// Owns the SDL renderer. SdlRenderer holds it by shared_ptr and texture slots hold it weakly, so a
// slot can tell whether the renderer that made its textures still exists.
struct SdlRenderer::Device {
    SDL_Renderer* renderer = nullptr;
    ~Device() {
        if (renderer) SDL_DestroyRenderer(renderer);
    }
};

namespace {

// Kept in Texture2D::backendData: the uploaded copy of an image for one renderer.
struct TextureSlot {
    // Weak, so a texture that outlives the renderer does not keep it alive. It also identifies
    // which renderer the slot belongs to; textureFor replaces a slot made by another one.
    std::weak_ptr<SdlRenderer::Device> device;
    SDL_Texture* texture = nullptr;  // sampled by sprites
    SDL_Texture* target = nullptr;   // drawn into by render textures
    // Texture2D version that was last uploaded. When it differs from getVersion(), textureFor
    // uploads the surface again.
    uint64_t version = 0;
    uint64_t serial = 0;         // of the uploaded content, for the window's record
    uint64_t recordedFrame = 0;  // the last frame whose record draws it
    ~TextureSlot() {
        // A dead renderer already took its textures with it.
        if (device.expired()) return;
        if (texture) SDL_DestroyTexture(texture);
        if (target) SDL_DestroyTexture(target);
    }
};

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::Normal:
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// Builds the texts_ key from what changes the rendered pixels. Opacity, box, vertical alignment
// and transform are left out because drawText applies them when drawing, so moving or fading a
// label reuses its texture. A field that starts to affect the pixels must be added here, or stale
// text is shown.
std::string textKey(const TextDraw& t, int px) {
    std::string k;
    k.reserve(t.text.size() + t.fontPath.size() + 48);
    k += t.text;
    // A control character as separator keeps the end of the text from running into the font path,
    // which could make two different labels share a key.
    k += '\x1f';
    k += t.fontPath;
    k += '\x1f';
    char buf[96];
    SDL_snprintf(buf, sizeof buf, "%d|%u,%u,%u|%d|%g|%u,%u,%u,%u", px, t.color.r, t.color.g, t.color.b,
                 int(t.hAlign), double(t.outlineSize), t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                 t.outlineColor.a);
    k += buf;
    return k;
}

// Keeps empty lines, since each one takes up height in the text block: "a\n\nb" gives three lines
// and a trailing newline adds an empty one. The result has at least one element, even for empty
// text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Straight copy (no blending) so transparent edges keep their colour.
void copyInto(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

// Render targets hold premultiplied colour while drawn into: blending straight-alpha sources
// over them then gives the right result, where blending into straight alpha would darken every
// translucent pixel. The texture's own surface stays straight alpha.
std::vector<uint8_t> premultiplied(const SDL_Surface* s) {
    // Rows are packed without the surface's padding, which is why pushTarget uploads the result
    // with a pitch of width * 4 and not with the surface's pitch.
    std::vector<uint8_t> out(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint8_t* o = out.data() + size_t(y) * size_t(s->w) * 4;
        for (int x = 0; x < s->w * 4; x += 4) {
            unsigned a = in[x + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 is (25600 + 127) / 255 =
            // 100.
            for (int c = 0; c < 3; ++c) o[x + c] = uint8_t((in[x + c] * a + 127) / 255);
            o[x + 3] = uint8_t(a);
        }
    }
    return out;
}

// Reverses premultiplied in place, within 8-bit rounding: 200 at alpha 128 is stored as 100 and
// comes back as (25500 + 64) / 128 = 199.
void unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; x += 4) {
            unsigned a = p[x + 3];
            // At alpha 0 there is no colour to recover and the division would be by zero; at 255
            // both forms are equal.
            if (a == 0 || a == 255) continue;
            // The cap is needed because blending can leave a colour above its alpha: 200 at alpha
            // 100 would give 510 and wrap around in a byte.
            for (int c = 0; c < 3; ++c) p[x + c] = uint8_t(std::min(255u, (p[x + c] * 255u + a / 2) / a));
        }
    }
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        log("RENDER :: Window renderer failed for no window");
        return nullptr;
    }
    // Target support is asked for because pushTarget draws into textures.
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    // The software fallback is requested without vsync, whatever the caller asked for.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("RENDER :: Window renderer failed for the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    if (!out->init(r, window, nullptr)) return nullptr;
    return out;
}

// Draws with SDL's software renderer into a surface that stays readable, which is what pixelAt and
// saveFrame need. Returns null, with the reason logged, for a size that is not positive or when
// SDL fails.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("RENDER :: Off-screen target failed for size %d x %d", width, height);
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on either byte order, so pixelAt can
    // index them directly.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("RENDER :: Off-screen target failed for size %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("RENDER :: Off-screen renderer failed for size %d x %d: %s", width, height, SDL_GetError());
        // The surface still belongs to this function here. After init it belongs to the
        // SdlRenderer, whose destructor frees it.
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    if (!out->init(r, nullptr, s)) return nullptr;
    return out;
}

// Takes ownership of the renderer and the surface; the window is only borrowed. Exactly one of
// window and surface is set by the two create functions, and later code uses that to tell the two
// kinds apart.
bool SdlRenderer::init(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface) {
    device_ = std::make_shared<Device>();
    device_->renderer = renderer;
    renderer_ = renderer;
    window_ = window;
    surface_ = surface;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Until beginFrame gives a frame size, one point equals one output pixel.
    frameSize_ = Size(float(w), float(h));
    SDL_RendererInfo info;
    // A window can end up on the software renderer too, so the flag is read from SDL and not taken
    // from the way the object was created. It switches on the quad cutting in addQuad and normally
    // turns off drawInBands.
    softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    updateMapping();
    return true;
}

SdlRenderer::~SdlRenderer() {
    texts_.clear();  // freed with the renderer below
    // The renderer has to go before the surface it draws into. Once the device is gone, the weak
    // pointers in texture slots expire and their destructors leave the SDL textures alone, because
    // SDL destroyed them with the renderer.
    device_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

// Works out the scale and offset that toPixels uses for the current destination. It has to run
// again after each change of targets_ or frameSize_, and before any scissor is converted to
// pixels.
void SdlRenderer::updateMapping() {
    ox_ = oy_ = 0.f;
    barsClip_ = false;
    if (!targets_.empty()) {
        Texture2D* t = targets_.back().texture;
        // In a render texture one point is one pixel and there are no bars.
        sx_ = sy_ = 1.f;
        heightPoints_ = float(t->getPixelsHigh());
        targetWidth_ = t->getPixelsWide();
        targetHeight_ = t->getPixelsHigh();
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A host that letterboxes its window with a logical size draws in logical pixels.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw > 0 && lh > 0) {
        w = lw;
        h = lh;
    }
    float fw = frameSize_.width > 0.f ? frameSize_.width : float(w);
    float fh = frameSize_.height > 0.f ? frameSize_.height : float(h);
    // Pixels per point: a 1920 pixel wide output showing a 960 point frame gives 2.
    sx_ = fw > 0.f ? float(w) / fw : 1.f;
    sy_ = fh > 0.f ? float(h) / fh : 1.f;
    heightPoints_ = fh;
    targetWidth_ = w;
    targetHeight_ = h;
    // Bars are added only when the host set no logical size, since SDL then already does its own
    // fitting.
    if (letterbox_ && lw <= 0 && fw > 0.f && fh > 0.f) {
        // The smaller scale lets the whole frame fit. An 800 x 400 frame in a 1000 x 600 window
        // has scales 1.25 and 1.5, so 1.25 is used; the picture is 1000 x 500, with oy_ = 50 and
        // bars of 50 pixels above and below.
        sx_ = sy_ = std::min(sx_, sy_);
        // Whole pixels for the bars, so a frame that fits keeps every point where it was.
        ox_ = std::floor((float(w) - fw * sx_) * 0.5f);
        oy_ = std::floor((float(h) - fh * sy_) * 0.5f);
        frameRect_ =
            PixelRect{int(ox_), int(oy_), int(std::ceil(ox_ + fw * sx_)), int(std::ceil(oy_ + fh * sy_))}
                .intersect(PixelRect{0, 0, w, h});
        // When the frame fills the output no clip is needed for the bars.
        barsClip_ = !(frameRect_ == PixelRect{0, 0, w, h});
    }
}

void SdlRenderer::toPixels(const Vec2& p, float& x, float& y) const {
    x = p.x * sx_ + ox_;
    // Points grow upwards and pixel rows downwards, hence the flip. With a frame 400 points high,
    // scale 1.25 and oy_ 50, y = 0 lands on row 550 and y = 400 on row 50.
    y = (heightPoints_ - p.y) * sy_ + oy_;
}

void SdlRenderer::beginFrame(const Size& frameSize, const Color4B& clearColor) {
    // The frame number dates text entries and recorded textures, so it has to advance before
    // anything is drawn.
    ++frame_;
    stats_ = Stats();
    // A frame starts on the main target with no clip, whatever the last one left behind.
    while (!targets_.empty()) popTarget();
    scissors_.clear();
    clippedAway_ = false;
    frameSize_ = frameSize;
    clearColor_ = clearColor;
    updateMapping();
    if (startRecording()) return;  // cleared when drawn
    // With letterbox bars a null clip means the frame rectangle, which keeps later draws out of
    // the bars. The clear below still paints them, because SDL_RenderClear ignores the clip.
    setClip(nullptr);
    penInClearColour();
    SDL_RenderClear(renderer_);
    stats_.pixelsRedrawn = (long long)targetWidth_ * targetHeight_;
}

// Sends what is pending, closes targets left open, drops unused text and then shows the frame.
// Statistics are copied to last_ at the very end so that they include the work done here.
void SdlRenderer::endFrame() {
    flush();
    while (!targets_.empty()) popTarget();
    // Stays true for a frame drawn directly; only drawRecorded can decide that nothing needs
    // presenting.
    bool present = true;
    if (recording_) {
        present = drawRecorded();
    } else {
        damage_.forget();
    }
    // The capture comes before SDL_RenderPresent, after which SDL no longer promises what the back
    // buffer holds.
    if (window_ && windowShot_) captureWindow();
    // Texts not drawn this frame are no longer on screen.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Text drawn since beginFrame has lastFrame equal to frame_. A label missing for a single
        // frame, or faded to alpha 0 so that drawText returns early, is rendered anew when it
        // comes back.
        if (it->second.lastFrame < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    if (window_) {
        if (present) SDL_RenderPresent(renderer_);
        stats_.presented = present;
    } else {
        // There is nothing to present off screen, but SDL queues its commands; this makes them
        // reach the surface.
        SDL_RenderFlush(renderer_);
    }
    last_ = stats_;
    ++totals_.frames;
    totals_.pixelsRedrawn += stats_.pixelsRedrawn;
    totals_.frameWidth = targetWidth_;
    totals_.frameHeight = targetHeight_;
}

void SdlRenderer::render() {
    flush();
}

// Returns this renderer's copy of the image, uploading it when missing or out of date. serial, if
// given, receives a number that changes with each upload, so equal serials mean equal pixels. Null
// when there is no texture, no surface, or SDL cannot create the copy.
SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture, uint64_t* serial) {
    if (!texture || !texture->getSurface()) return nullptr;
    // The cached copy is stored on the texture itself, so even a const texture needs its
    // backendData written.
    auto* tex = const_cast<Texture2D*>(texture);
    auto slot = std::static_pointer_cast<TextureSlot>(tex->backendData);
    // An expired device locks to null, which also differs from device_, so slots of a dead
    // renderer are replaced as well.
    if (!slot || slot->device.lock() != device_) {
        slot = std::make_shared<TextureSlot>();
        slot->device = device_;
        tex->backendData = slot;
    }
    if (slot->texture && slot->version == texture->getVersion()) {
        if (serial) *serial = slot->serial;
        if (recording_) slot->recordedFrame = frame_;
        return slot->texture;
    }
    // Draws recorded earlier in this frame must keep the pixels they were given.
    if (slot->texture && recording_ && slot->recordedFrame == frame_) stopRecording();
    SDL_Surface* s = texture->getSurface();
    if (!slot->texture) {
        // Created once and then updated in place for later versions, so the surface has to keep
        // its size.
        slot->texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!slot->texture) {
            log("RENDER :: Texture upload failed for %s: %s", texture->getPath().c_str(), SDL_GetError());
            // The slot stays without a texture, so the next draw tries again.
            return nullptr;
        }
        SDL_SetTextureScaleMode(slot->texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(slot->texture, nullptr, s->pixels, s->pitch);
    slot->version = texture->getVersion();
    slot->serial = ++serials_;
    if (recording_) slot->recordedFrame = frame_;
    if (serial) *serial = slot->serial;
    ++stats_.uploads;
    return slot->texture;
}

// Returns the SDL texture to draw into, kept apart from the one sprites sample: SDL wants a
// different access mode for it, and its pixels are premultiplied while the sampled copy has
// straight alpha.
SDL_Texture* SdlRenderer::targetTextureFor(Texture2D* texture) {
    if (!texture || !texture->getSurface()) return nullptr;
    textureFor(texture);  // makes sure the slot is ours
    auto slot = std::static_pointer_cast<TextureSlot>(texture->backendData);
    if (!slot) return nullptr;
    if (!slot->target) {
        slot->target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                         texture->getPixelsWide(), texture->getPixelsHigh());
        if (!slot->target) log("RENDER :: Render target failed for a texture: %s", SDL_GetError());
    }
    return slot->target;
}

// Common end of all draws. Corners come in TexturedQuad order; texture and uv are null for plain
// rectangles. source is the content serial and matters only to a recording.
void SdlRenderer::addQuad(SDL_Texture* texture, uint64_t source, const Vec2 pos[4], const Vec2 uv[4],
                          const Color4B& color, BlendMode blend, bool opaque) {
    if (clippedAway_) return;
    if (!immediate()) {
        record(texture, source, pos, uv, color, blend, opaque);
        return;
    }
    joinBatch(texture, blend, opaque);
    // SDL's software rasteriser interpolates texture coordinates in 32-bit integers: once twice a
    // triangle's pixel area times the texture's size nears 2^29 it reads the wrong texels (a torn
    // image) or outside the texture (a crash), and which corner it measures from decides which
    // corner order fails first. Cutting such quads into a grid keeps every piece well under it.
    constexpr int kMaxPieces = 128;
    int pieces = 1;
    int tw = 0, th = 0;
    if (softwareRaster_ && texture) {
        float ax, ay, bx, by, dx, dy;
        toPixels(pos[0], ax, ay);
        toPixels(pos[1], bx, by);
        toPixels(pos[3], dx, dy);
        // The cross product of edges 0-1 and 0-3 is the parallelogram's area, which is twice the
        // area of either triangle.
        double area2 = std::fabs(double(bx - ax) * (dy - ay) - double(by - ay) * (dx - ax));
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        double reach = 1.0;  // texture coordinates beyond the image reach further
        for (int i = 0; uv && i < 4; ++i)
            reach = std::max({reach, double(std::fabs(uv[i].x)), double(std::fabs(uv[i].y))});
        const double kBudget = double(1 << 28);  // half of where it starts to go wrong
        // A 2000 x 2000 pixel quad with a 1024 texel texture gives 4000000 * 1024 / 2^28, about
        // 15.3. The root, rounded up, is 4 pieces per side, so each of the 16 cells has a load of
        // about 0.95.
        double load = area2 * std::max(tw, th) * reach / kBudget;
        // A piece's area falls with the square of the cuts; past the cap the quad is absurd anyway.
        if (load > 1.0) pieces = std::min(kMaxPieces, int(std::ceil(std::sqrt(load))));
    }
    // Where the grid cuts along 0->1 (s) and 0->3 (t). Cuts fall on whole texels of the image:
    // a piece starting mid-texel is sampled a texel off.
    auto cutsAlong = [&](int from, int to, std::array<float, kMaxPieces + 1>& cuts) {
        // Number of texels the edge spans. The larger of the u and v spans is taken because the
        // image may lie turned on the quad, so either can run along this edge.
        float texels = uv ? std::max(std::fabs(uv[to].x - uv[from].x) * float(tw),
                                     std::fabs(uv[to].y - uv[from].y) * float(th))
                          : 0.f;
        for (int k = 0; k <= pieces; ++k) {
            float f = float(k) / float(pieces);
            // Ten texels in four pieces give cuts at 0.3, 0.5 and 0.8 instead of 0.25, 0.5 and
            // 0.75. With less than one texel per piece rounding would make cuts coincide, so plain
            // fractions are used.
            cuts[size_t(k)] = texels >= float(pieces) ? std::round(f * texels) / texels : f;
        }
        // When the span is not a whole number of texels, rounding can miss 1 and leave a strip of
        // the quad undrawn.
        cuts[size_t(pieces)] = 1.f;
    };
    std::array<float, kMaxPieces + 1> sCuts, tCuts;
    cutsAlong(0, 1, sCuts);
    cutsAlong(0, 3, tCuts);
    // Index of this quad's first vertex in the batch; xy_ holds two floats per vertex.
    int base = int(xy_.size() / 2);
    // Grid points from corner 0; each cell keeps the quad's corner order, so the diagonal choice
    // below holds for every cell.
    for (int j = 0; j <= pieces; ++j) {
        float t = tCuts[size_t(j)];
        for (int i = 0; i <= pieces; ++i) {
            float s = sCuts[size_t(i)];
            auto mix = [&](const Vec2* c) {
                Vec2 bottom = c[0] * (1.f - s) + c[1] * s, top = c[3] * (1.f - s) + c[2] * s;
                return bottom * (1.f - t) + top * t;
            };
            // At s, t of 0 or 1 the mix gives the corner itself, bit for bit.
            float x, y;
            toPixels(mix(pos), x, y);
            xy_.push_back(x);
            xy_.push_back(y);
            colors_.push_back(color.r);
            colors_.push_back(color.g);
            colors_.push_back(color.b);
            colors_.push_back(color.a);
            // Untextured quads get dummy coordinates too, because flush passes one vertex count
            // for all the arrays and they must stay in step.
            Vec2 q = uv ? mix(uv) : Vec2(0.f, 0.f);
            uv_.push_back(q.x);
            uv_.push_back(q.y);
        }
    }
    const int* split = triangleSplit(splitsAlong02(pos));
    for (int j = 0; j < pieces; ++j)
        for (int i = 0; i < pieces; ++i) {
            const int row = pieces + 1, at = base + j * row + i;
            // Vertices are stored row by row, so the corner above is one row further on. For an
            // uncut quad at base 0 the cell is {0, 1, 3, 2}, and a split along 0-2 gives the
            // indices 0, 1, 3 and 0, 3, 2.
            const int cell[4] = {at, at + 1, at + row + 1, at + row};
            for (int k = 0; k < 6; ++k) indices_.push_back(cell[split[k]]);
        }
    // Counts whole quads, not grid cells. Flush takes zero to mean that nothing is pending.
    ++batchQuads_;
}

// True when edge 0-1 is level, which holds for an unturned quad and also for one turned by half a
// circle.
bool SdlRenderer::splitsAlong02(const Vec2 pos[4]) {
    // SDL's software path turns an axis-aligned quad split along 0-2 into a plain copy, which
    // loses a quarter-turn; splitting a turned quad along 1-3 keeps it on the triangle path.
    return std::fabs(pos[0].y - pos[1].y) < 1e-4f;
}

// Returns corner numbers from 0 to 3, six for two triangles; the caller maps them to its own
// vertex indices.
const int* SdlRenderer::triangleSplit(bool along02) {
    static const int kAlong02[6] = {0, 1, 2, 0, 2, 3};
    static const int kAlong13[6] = {0, 1, 3, 1, 2, 3};
    return along02 ? kAlong02 : kAlong13;
}

void SdlRenderer::penInClearColour() {
    // Without blending the clear colour replaces what is there, alpha included. Nothing has to
    // restore the pen, since flush sets the blend mode for its own batch.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
}

// Has to run before the quad's vertices are appended, because the flush here must send only the
// earlier ones. Sprites using textures A, A, B, A end up in three batches.
void SdlRenderer::joinBatch(SDL_Texture* texture, BlendMode blend, bool opaque) {
    if (batchQuads_ > 0 && (texture != batchTexture_ || blend != batchBlend_ || opaque != batchOpaque_))
        flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchOpaque_ = opaque;
}

void SdlRenderer::flush() {
    if (batchQuads_ == 0) return;
    // An opaque batch overwrites the destination, which gives the same picture as blending at full
    // alpha with less work.
    SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : sdlBlend(batchBlend_);
    if (batchTexture_) {
        // Custom modes (screen) are not available everywhere; additive is the nearest look.
        if (SDL_SetTextureBlendMode(batchTexture_, mode) != 0)
            SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_ADD);
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
    }
    int n = int(xy_.size() / 2);
    if (SDL_RenderGeometryRaw(renderer_, batchTexture_, xy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colors_.data()), 4, uv_.data(),
                              2 * sizeof(float), n, indices_.data(), int(indices_.size()),
                              sizeof(int)) != 0) {
        // A failed batch is logged and then dropped like a drawn one, so it is not retried with
        // the next quads.
        log("RENDER :: Draw failed for a batch of %d quads: %s", batchQuads_, SDL_GetError());
    }
    ++stats_.batches;
    xy_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    batchQuads_ = 0;
    batchTexture_ = nullptr;
    batchOpaque_ = false;
}

void SdlRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    ++stats_.quads;
    uint64_t serial = 0;
    SDL_Texture* t = textureFor(quad.texture, &serial);
    if (!t) return;
    // True means that the bands have already drawn everything visible of the quad.
    if (drawInBands(t, serial, quad)) return;
    addQuad(t, serial, quad.pos, quad.uv, quad.color, quad.blend);
}

// Draws a large upright image as horizontal bands: fully clear rows are skipped, fully opaque ones
// are copied and the rest are blended. Each band submits the whole quad under a narrower clip, so
// texture sampling does not change. False means nothing was drawn and the caller has to draw the
// quad normally.
bool SdlRenderer::drawInBands(SDL_Texture* texture, uint64_t source, const TexturedQuad& quad) {
    // Bands pay for their extra draws only on big images; SDL's software renderer cuts quads its
    // own way and blends its own way, so it keeps the plain path.
    constexpr float kMinRows = 64.f;
    if (!rowBands_ || (softwareRaster_ && !bandsInSoftware_) || clippedAway_ ||
        quad.blend != BlendMode::Normal || quad.color.a != 255)
        return false;
    const Vec2* p = quad.pos;
    const Vec2* uv = quad.uv;
    // Exact comparison is intended: only when the edges are straight and v is constant along them
    // does a pixel row read the same image rows over its whole width.
    const bool upright = p[0].y == p[1].y && p[3].y == p[2].y && p[0].x == p[3].x && p[1].x == p[2].x &&
                         uv[0].y == uv[1].y && uv[3].y == uv[2].y;
    if (!upright) return false;
    float x0, yBottom, x1, yTop;  // pixel rows grow downwards
    toPixels(p[0], x0, yBottom);
    toPixels(p[2], x1, yTop);
    if (std::fabs(yBottom - yTop) < kMinRows) return false;
    const std::vector<Texture2D::RowCover>& cover = quad.texture->getRowCover();
    const int texRows = int(cover.size());
    if (texRows == 0) return false;

    // The class of each pixel row the quad touches: the rows its linear filter reads, with one
    // more on either side to spare.
    const int first = std::max(0, int(std::floor(std::min(yTop, yBottom))));
    const int last = std::min(targetHeight_, int(std::ceil(std::max(yTop, yBottom))));
    if (last - first < int(kMinRows)) return false;
    using Cover = Texture2D::RowCover;
    std::vector<Cover> rows(size_t(last - first));
    const float vTop = uv[3].y, vBottom = uv[0].y;
    for (int r = first; r < last; ++r) {
        // Measured at the pixel's centre, 0 at the top edge and 1 at the bottom. For an image
        // drawn upside down both differences are negative, so the fraction still holds.
        const float f = (float(r) + 0.5f - yTop) / (yBottom - yTop);
        // The half is taken off because texel centres lie at half positions. A 100 row image over
        // 200 pixel rows gives 24.75 for row 50; filtering reads rows 24 and 25, and the check
        // covers 23 to 26.
        const float texel = (vTop + f * (vBottom - vTop)) * float(texRows) - 0.5f;
        const int lo = int(std::floor(texel)) - 1;
        Cover c = cover[size_t(std::clamp(lo, 0, texRows - 1))];
        for (int k = lo + 1; k <= lo + 3 && c != Cover::Mixed; ++k)
            if (cover[size_t(std::clamp(k, 0, texRows - 1))] != c) c = Cover::Mixed;
        rows[size_t(r - first)] = c;
    }
    // Where two bands meet, two rows of each go to the blended band: SDL maps clip rectangles to
    // the window's pixels with its own rounding when the frame is scaled.
    constexpr int kMargin = 2, kMinBand = 8;
    struct Band {
        int from, to;  // pixel rows [from, to)
        Cover cover;
    };
    std::vector<Band> bands;
    for (int r = 0; r < int(rows.size());) {
        int e = r;
        while (e < int(rows.size()) && rows[size_t(e)] == rows[size_t(r)]) ++e;
        bands.push_back({r + first, e + first, rows[size_t(r)]});
        r = e;
    }
    std::vector<Band> cut;
    for (size_t i = 0; i < bands.size(); ++i) {
        Band b = bands[i];
        if (b.cover != Cover::Mixed) {
            // Only sides that touch another band are trimmed. An opaque band of rows 100 to 200
            // between two others keeps 102 to 198, and the two strips cut off are blended; one of
            // 11 rows would keep 7, below the minimum, and is blended whole.
            const int from = b.from + (i > 0 ? kMargin : 0), to = b.to - (i + 1 < bands.size() ? kMargin : 0);
            if (to - from < kMinBand) {
                b.cover = Cover::Mixed;
            } else {
                if (from > b.from) cut.push_back({b.from, from, Cover::Mixed});
                cut.push_back({from, to, b.cover});
                if (to < b.to) cut.push_back({to, b.to, Cover::Mixed});
                continue;
            }
        }
        cut.push_back(b);
    }
    // Neighbouring strips of the same class are joined again so that they cost one draw instead of
    // several.
    std::vector<Band> merged;
    for (const Band& b : cut) {
        if (!merged.empty() && merged.back().cover == b.cover) {
            merged.back().to = b.to;
        } else {
            merged.push_back(b);
        }
    }
    if (merged.size() == 1 && merged[0].cover == Cover::Mixed) return false;

    // Starts as the whole target because scissorPixels leaves it untouched when no scissor is
    // pushed.
    SDL_Rect scissor{0, 0, targetWidth_, targetHeight_};
    scissorPixels(scissor);
    for (const Band& b : merged) {
        if (b.cover == Cover::Clear) continue;
        const SDL_Rect band{0, b.from, targetWidth_, b.to - b.from};
        SDL_Rect clip;
        if (!SDL_IntersectRect(&band, &scissor, &clip)) continue;
        setClip(&clip);
        // Opaque rows may skip blending only because the checks at the top let through nothing but
        // normal blending at full tint alpha.
        addQuad(texture, source, p, uv, quad.color, quad.blend, b.cover == Cover::Opaque);
    }
    // Puts the pushed scissor back. It flushes first, so the last band is still drawn under its
    // own clip.
    applyScissor();
    return true;
}

void SdlRenderer::drawFilledRect(const FilledRect& rect) {
    ++stats_.rects;
    addQuad(nullptr, 0, rect.pos, nullptr, rect.color, rect.blend);
}

// Returns the cached texture of a text, rendering it on first use. Colour is baked in at full
// alpha, while opacity comes later as a tint in drawText. The entry belongs to texts_ and lasts
// until endFrame finds it unused.
const SdlRenderer::TextEntry* SdlRenderer::textFor(const TextDraw& t, int px) {
    std::string key = textKey(t, px);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* font = FontCache::getInstance()->getFont(t.fontPath, px);
    TextEntry e;
    e.lastFrame = frame_;
    if (font) {
        std::vector<std::string> lines = splitLines(t.text);
        int skip = TTF_FontLineSkip(font);
        int outline = std::max(0, int(std::lround(t.outlineSize)));
        std::vector<SDL_Surface*> rendered;
        int widest = 0;
        for (const std::string& line : lines) {
            SDL_Surface* s = nullptr;
            if (!line.empty()) {
                SDL_Color fg{t.color.r, t.color.g, t.color.b, 255};
                s = TTF_RenderUTF8_Blended(font, line.c_str(), fg);
                if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
                    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                    SDL_FreeSurface(s);
                    s = c;
                }
                if (s && outline > 0) {
                    // The outline is the same text grown by the outline size, under the fill.
                    TTF_SetFontOutline(font, outline);
                    SDL_Color oc{t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, 255};
                    SDL_Surface* o = TTF_RenderUTF8_Blended(font, line.c_str(), oc);
                    // The font comes from a shared cache, so the outline has to be switched off
                    // again or later text in this font would be rendered grown.
                    TTF_SetFontOutline(font, 0);
                    SDL_Surface* oo = o ? SDL_ConvertSurfaceFormat(o, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
                    if (o) SDL_FreeSurface(o);
                    if (oo) {
                        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                        // The grown text extends by the outline on each side, so the fill is
                        // shifted by that much to sit in its middle.
                        SDL_Rect r{outline, outline, s->w, s->h};
                        SDL_BlitSurface(s, nullptr, oo, &r);
                        SDL_FreeSurface(s);
                        s = oo;
                    }
                }
            }
            // Empty or failed lines are stored as null, so that the index still gives the line's
            // vertical position.
            rendered.push_back(s);
            if (s) widest = std::max(widest, s->w);
        }
        // Three lines with a skip of 20 and an outline of 2 give 64 pixels.
        int height = skip * int(lines.size()) + 2 * outline;
        if (widest > 0 && height > 0) {
            SDL_Surface* block =
                SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_RGBA32);
            if (block) {
                // The background is transparent but has the text's colour, so linear filtering at
                // glyph edges does not mix in black.
                SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, t.color.r, t.color.g, t.color.b, 0));
                for (size_t i = 0; i < rendered.size(); ++i) {
                    SDL_Surface* s = rendered[i];
                    if (!s) continue;
                    int x = 0;
                    if (t.hAlign == TextHAlignment::CENTER) x = (widest - s->w) / 2;
                    if (t.hAlign == TextHAlignment::RIGHT) x = widest - s->w;
                    copyInto(s, block, x, int(i) * skip);
                }
                e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              block->w, block->h);
                if (!e.texture)
                    log("RENDER :: Text texture failed for \"%s\": %s", t.text.c_str(), SDL_GetError());
                if (e.texture) {
                    e.serial = ++serials_;
                    SDL_UpdateTexture(e.texture, nullptr, block->pixels, block->pitch);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                    e.width = block->w;
                    e.height = block->h;
                    ++stats_.uploads;
                }
                SDL_FreeSurface(block);
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
    }
    // Failures are remembered too, so a bad font does not re-render every frame.
    return &(texts_[key] = e);
}

void SdlRenderer::drawText(const TextDraw& t) {
    ++stats_.texts;
    if (t.text.empty() || t.color.a == 0) return;
    // The size is rounded to whole pixels, so anything below 0.5 draws nothing.
    int px = int(std::lround(t.fontSize));
    if (px <= 0) return;
    const TextEntry* e = textFor(t, px);
    if (!e || !e->texture) return;
    // Place the text block inside the label's box by the alignments, in box points (y up).
    float outline = float(std::max(0, int(std::lround(t.outlineSize))));
    float w = float(e->width), h = float(e->height);
    // Alignment uses the size without the outline, so adding an outline does not shift the
    // letters.
    float textW = w - 2.f * outline, textH = h - 2.f * outline;
    float x0 = 0.f;
    if (t.hAlign == TextHAlignment::CENTER) x0 = (t.box.width - textW) * 0.5f;
    if (t.hAlign == TextHAlignment::RIGHT) x0 = t.box.width - textW;
    float topGap = 0.f;
    if (t.vAlign == TextVAlignment::CENTER) topGap = (t.box.height - textH) * 0.5f;
    if (t.vAlign == TextVAlignment::BOTTOM) topGap = t.box.height - textH;
    // For a 200 x 50 box and a 104 x 24 texture with outline 2, centring gives x0 = 50 and topGap
    // = 15, so left is 48 and top is 37. Text larger than its box gets negative gaps and sticks
    // out.
    float top = t.box.height - topGap + outline;
    float left = x0 - outline;
    Vec2 pos[4] = {t.transform.apply(Vec2(left, top - h)), t.transform.apply(Vec2(left + w, top - h)),
                   t.transform.apply(Vec2(left + w, top)), t.transform.apply(Vec2(left, top))};
    const Vec2 uv[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
    // The tint is white because the texture already carries the text and outline colours; only the
    // opacity is applied here.
    addQuad(e->texture, e->serial, pos, uv, Color4B(255, 255, 255, t.color.a), BlendMode::Normal);
}

// Converts the innermost scissor to pixels. Returns false and leaves px unchanged when there is
// none; the size can come out zero or less, which applyScissor checks for.
bool SdlRenderer::scissorPixels(SDL_Rect& px) const {
    if (scissors_.empty()) return false;
    const Rect& r = scissors_.back();
    float x0, y0, x1, y1;
    toPixels(Vec2(r.getMinX(), r.getMaxY()), x0, y0);
    toPixels(Vec2(r.getMaxX(), r.getMinY()), x1, y1);
    px.x = int(std::lround(x0));
    px.y = int(std::lround(y0));
    // Edges are rounded rather than the width, so touching rectangles share a pixel edge: 10.4 to
    // 20.6 becomes 10 to 21, a width of 11.
    px.w = int(std::lround(x1)) - px.x;
    px.h = int(std::lround(y1)) - px.y;
    return true;
}

// Sets the clip for the draws that follow; null stands for the whole frame, without the bars if
// there are any.
void SdlRenderer::setClip(const SDL_Rect* clip) {
    PixelRect r = clip ? PixelRect{clip->x, clip->y, clip->x + clip->w, clip->y + clip->h} : frameRect_;
    const bool on = clip || barsClip_;
    if (clip && barsClip_) r = r.intersect(frameRect_);
    // A clip wholly in the bars draws nothing (SDL would take an empty one for none).
    clippedAway_ = on && r.empty();
    if (clippedAway_) return;
    if (immediate()) {
        // Pending quads were added under the old clip, so they have to be drawn before SDL learns
        // the new one.
        flush();
        const SDL_Rect sdl{r.x0, r.y0, std::max(0, r.x1 - r.x0), std::max(0, r.y1 - r.y0)};
        SDL_RenderSetClipRect(renderer_, on ? &sdl : nullptr);
    }
    clipOn_ = on;
    clip_ = r;
}

void SdlRenderer::applyScissor() {
    flush();
    SDL_Rect px;
    if (!scissorPixels(px)) {
        clippedAway_ = false;
        setClip(nullptr);
        return;
    }
    // An empty scissor is handled by dropping draws in addQuad and is not passed to setClip, which
    // may itself raise the flag when only bars are left.
    clippedAway_ = px.w <= 0 || px.h <= 0;
    if (!clippedAway_) setClip(&px);
}

void SdlRenderer::pushScissor(const Rect& rect) {
    // Stored already intersected with the one outside it, so the last entry is the full clip and
    // popping needs no recalculation.
    scissors_.push_back(scissors_.empty() ? rect : rect.intersectionWithRect(scissors_.back()));
    applyScissor();
}

void SdlRenderer::popScissor() {
    if (scissors_.empty()) return;
    scissors_.pop_back();
    applyScissor();
}

void SdlRenderer::pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    // Quads still pending belong to the previous target.
    flush();
    SDL_Texture* t = targetTextureFor(target);
    // Keep the pairing with popTarget even when the target is unusable: draws then go nowhere.
    targets_.push_back({target, t, scissors_});
    // The outer scissors were given for another destination. They are kept in the pushed level,
    // and popTarget brings them back.
    scissors_.clear();
    if (!t) {
        clippedAway_ = true;
        return;
    }
    SDL_SetRenderTarget(renderer_, t);
    updateMapping();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    clippedAway_ = false;
    if (clear) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // The target holds premultiplied colour, so the clear colour has to match: red 255 at
        // alpha 128 is written as 128.
        auto pm = [&](uint8_t c) { return uint8_t((c * clearColor.a + 127) / 255); };
        SDL_SetRenderDrawColor(renderer_, pm(clearColor.r), pm(clearColor.g), pm(clearColor.b), clearColor.a);
        SDL_RenderClear(renderer_);
    } else {
        // Draw on top of what the texture already shows.
        SDL_Surface* s = target->getSurface();
        std::vector<uint8_t> pixels = premultiplied(s);
        SDL_UpdateTexture(t, nullptr, pixels.data(), s->w * 4);
    }
}

// Ends drawing into a texture and returns to the one below it, or to the main target. Does nothing
// when no target is pushed, so an extra call is harmless to the pairing.
void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    flush();
    TargetLevel level = targets_.back();
    targets_.pop_back();
    if (level.sdlTexture) {
        // The texture's own pixels are the truth for sprites, saving and later targets.
        SDL_Surface* s = level.texture->getSurface();
        // Has to happen before the render target is switched, because SDL reads from the current
        // one.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
            log("RENDER :: Reading a render target failed: %s", SDL_GetError());
        unpremultiply(s);
        level.texture->markDirty();
    }
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : targets_.back().sdlTexture);
    updateMapping();
    // Restored after updateMapping, because applyScissor converts the rectangle with the scale and
    // height of the target now in force.
    scissors_ = level.scissors;
    applyScissor();
}

// Reads one pixel of an off-screen frame at a point measured from the bottom-left. Returns
// transparent black for a window or for a point outside the surface.
Color4B SdlRenderer::pixelAt(float x, float y) {
    if (!surface_) return Color4B::TRANSPARENT_BLACK;
    flush();
    // Both queues have to be emptied, this class's batch and then SDL's own commands, before the
    // surface shows the latest draws.
    SDL_RenderFlush(renderer_);
    // Measured on the main target, whatever is pushed.
    int w = surface_->w, h = surface_->h;
    float fw = frameSize_.width > 0.f ? frameSize_.width : float(w);
    float fh = frameSize_.height > 0.f ? frameSize_.height : float(h);
    int px = int(std::floor(x * float(w) / fw));
    // Surface rows start at the top: with 100 rows for 100 points, y = 0 reads row 99 and y = 99.5
    // reads row 0.
    int py = h - 1 - int(std::floor(y * float(h) / fh));
    if (px < 0 || py < 0 || px >= w || py >= h) return Color4B::TRANSPARENT_BLACK;
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch + px * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Writes the off-screen surface as PNG, including draws made so far in the current frame. A window
// renderer has no such surface and fails here, with the reason logged.
bool SdlRenderer::saveFrame(const std::string& path) {
    if (!surface_) {
        log("RENDER :: Saving the frame failed for %s: a window has no readable frame", path.c_str());
        return false;
    }
    flush();
    SDL_RenderFlush(renderer_);
    std::string error;
    if (!writeImageFile(surface_, path, false, &error)) {
        log("RENDER :: Saving the frame failed for %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
