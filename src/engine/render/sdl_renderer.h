// The real drawing backend over SDL2's renderer API. One code path serves two targets: a window the
// host created (accelerated where the machine has it) and an off-screen RGBA surface drawn by SDL's
// software renderer (headless runs, tests, screenshots).
//
// What to know:
// - World points (origin bottom-left, y up) map to target pixels; the frame size given to
//   beginFrame is stretched over the whole output.
// - Consecutive quads, rectangles and text with the same texture and blend become one
//   SDL_RenderGeometry call; scissor, target or blend changes end a batch.
// - Under SDL's software renderer a large textured quad goes out as a grid of smaller ones, which
//   its rasteriser draws without tearing.
// - Otherwise (a window on OpenGL, where a machine without a GPU shades every pixel on the CPU) a
//   big upright image drawn plainly goes out in bands of rows: fully transparent rows are skipped,
//   fully opaque ones drawn without blending. Each band is the very same quad under a clip, so
//   every pixel comes out as it would in one piece.
// - Images are uploaded once per texture version; label texts are rendered once per text, font,
//   size, colour and alignment and dropped at the end of a frame that did not draw them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class SdlRenderer : public Renderer {
  public:
    struct Stats {
        int batches = 0;  // backend draw calls
        int quads = 0;
        int rects = 0;
        int texts = 0;
        int uploads = 0;  // image and text textures sent to the backend
    };

    // Draws into the window; presents at endFrame. Null (and one log line) when SDL refuses.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync = true);
    // Draws into an RGBA surface of width x height pixels. Null (and one log line) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Size& frameSize, const Color4B& clearColor) override;
    void endFrame() override;
    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawFilledRect(const FilledRect& rect) override;
    void drawText(const TextDraw& text) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void popTarget() override;
    void render() override;

    // The off-screen pixels (RGBA32, row 0 at the top); null for a window.
    SDL_Surface* getSurface() const { return surface_; }
    // The colour of the last frame at a world point; pixel (i, j) covers [i, i+1) x [j, j+1) from
    // the bottom-left. Off-screen only: transparent black outside the surface or for a window.
    Color4B pixelAt(float x, float y);
    // Writes the off-screen pixels as PNG with alpha. False (and one log line) when it cannot.
    bool saveFrame(const std::string& path);

    const Stats& lastFrameStats() const { return last_; }
    const Stats& currentStats() const { return stats_; }
    size_t textCacheSize() const { return texts_.size(); }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Drawing big images in bands of rows (on by default where it applies); off to compare. Tests
    // turn them on in software too: SDL's software blending of an opaque texel gives the same
    // bytes as a copy, so its pictures show whether the bands are cut in the right places.
    void setRowBands(bool on, bool evenInSoftware = false) {
        rowBands_ = on;
        bandsInSoftware_ = evenInSoftware;
    }

    // Owns the SDL renderer; textures uploaded to it hold a weak link so they free themselves only
    // while it lives (SDL frees the rest with the renderer).
    struct Device;

  private:
    SdlRenderer() = default;
    bool init(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface);

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastFrame = 0;
    };
    struct TargetLevel {
        Texture2D* texture;
        SDL_Texture* sdlTexture;
        std::vector<Rect> scissors;
    };

    SDL_Texture* textureFor(const Texture2D* texture);
    SDL_Texture* targetTextureFor(Texture2D* texture);
    const TextEntry* textFor(const TextDraw& text, int pixelSize);
    // Appends one quad to the batch, flushing first when texture or blend differ; opaque draws it
    // without blending.
    void addQuad(SDL_Texture* texture, const Vec2 pos[4], const Vec2 uv[4], const Color4B& color,
                 BlendMode blend, bool opaque = false);
    // Draws the quad in bands of rows by its image's row cover; false when it does not apply.
    bool drawInBands(SDL_Texture* texture, const TexturedQuad& quad);
    // The scissor in force in target pixels; false when there is none.
    bool scissorPixels(SDL_Rect& out) const;
    void flush();
    void applyScissor();
    void toPixels(const Vec2& p, float& x, float& y) const;
    void updateMapping();

    std::shared_ptr<Device> device_;
    SDL_Renderer* renderer_ = nullptr;  // owned by device_
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned, off-screen only
    bool softwareRaster_ = false;     // SDL draws triangles on the CPU (large quads are cut up)
    bool rowBands_ = true;
    bool bandsInSoftware_ = false;

    // Mapping of the current target: pixel = (x * sx, (height - y) * sy).
    Size frameSize_;
    float sx_ = 1.f, sy_ = 1.f, heightPoints_ = 0.f;
    int targetWidth_ = 0, targetHeight_ = 0;  // in target pixels

    std::vector<Rect> scissors_;  // of the current target, intersected
    bool clippedAway_ = false;    // the scissor in force is empty
    std::vector<TargetLevel> targets_;

    // The batch being built.
    std::vector<float> xy_;
    std::vector<uint8_t> colors_;  // rgba per vertex
    std::vector<float> uv_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool batchOpaque_ = false;
    int batchQuads_ = 0;

    std::unordered_map<std::string, TextEntry> texts_;
    uint64_t frame_ = 0;
    Stats stats_;
    Stats last_;
};

}  // namespace eng
