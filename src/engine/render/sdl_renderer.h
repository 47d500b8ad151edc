// The real drawing backend over SDL2's renderer API. One code path serves two targets: a window the
// host created (accelerated where the machine has it) and an off-screen RGBA surface drawn by SDL's
// software renderer (headless runs, tests, screenshots).
//
// What to know:
// - World points (origin bottom-left, y up) map to target pixels; the frame size given to
//   beginFrame is stretched over the whole output, or with setLetterbox scaled to fit it and
//   centred, the bars left in the clear colour.
// - Consecutive quads, rectangles and text with the same texture and blend become one
//   SDL_RenderGeometry call; scissor, target or blend changes end a batch.
// - Under SDL's software renderer a large textured quad goes out as a grid of smaller ones, which
//   its rasteriser draws without tearing.
// - Otherwise (a window on OpenGL, where a machine without a GPU shades every pixel on the CPU) a
//   big upright image drawn plainly goes out in bands of rows: fully transparent rows are skipped,
//   fully opaque ones drawn without blending. Each band is the very same quad under a clip, so
//   every pixel comes out as it would in one piece.
// - A window whose back buffer keeps the frame it showed (found out in its first frames) records
//   each frame's draws and redraws only the pixels where they differ from the frame on screen
//   (FrameDamage); a frame that changes nothing is not presented again. Every pixel comes out as a
//   whole redraw would draw it.
// - Images are uploaded once per texture version; label texts are rendered once per text, font,
//   size, colour and alignment and dropped at the end of a frame that did not draw them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_damage.h"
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
        int uploads = 0;              // image and text textures sent to the backend
        long long pixelsRedrawn = 0;  // of the target, cleared and drawn again
        bool presented = false;       // a window's frame was shown (not when nothing changed)
    };
    // Whether a window's back buffer still holds the frame it showed when the next one starts.
    enum class KeptFrame { Unknown, Kept, NotKept };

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
    // Over every frame drawn so far.
    struct Totals {
        long frames = 0;
        long long pixelsRedrawn = 0;
        int frameWidth = 0, frameHeight = 0;  // of the last frame, in target pixels
    };
    const Totals& totals() const { return totals_; }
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
    // The frame keeps its shape in a window of any size: scaled alike both ways to fit, centred,
    // nothing drawn in the bars. Clip rectangles then stay whole window pixels, which a frame
    // scaled by SDL's logical size would round its own way.
    void setLetterbox(bool on) { letterbox_ = on; }
    // Redrawing only what changed in a window that keeps its last frame (on by default); off to
    // compare: every frame is then drawn whole.
    void setRedrawChangesOnly(bool on);
    KeptFrame keptFrame() const { return kept_; }
    // The window was uncovered (the next frame is shown even if nothing changed) or its buffers
    // may be gone (restored, resized: the next frame is drawn whole).
    void windowChanged(bool buffersLost) {
        presentNext_ = true;
        wholeNext_ = wholeNext_ || buffersLost;
    }
    // Hands the window's pixels (RGBA32) at the end of the next frame, before it is shown, to
    // `take`: pictures of the window itself, to compare. Windows only.
    void captureNextWindowFrame(std::function<void(SDL_Surface*)> take) { windowShot_ = std::move(take); }
    // The same, written as a PNG (a line in the log when it cannot be).
    void saveNextWindowFrame(const std::string& path);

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
        uint64_t serial = 0;
    };
    struct TargetLevel {
        Texture2D* texture;
        SDL_Texture* sdlTexture;
        std::vector<Rect> scissors;
    };

    SDL_Texture* textureFor(const Texture2D* texture, uint64_t* serial = nullptr);
    SDL_Texture* targetTextureFor(Texture2D* texture);
    const TextEntry* textFor(const TextDraw& text, int pixelSize);
    // Appends one quad to the batch, flushing first when texture or blend differ; opaque draws it
    // without blending. While a window's frame is recorded it goes to the record instead.
    // `source` is the content serial of the texture (0 untextured).
    void addQuad(SDL_Texture* texture, uint64_t source, const Vec2 pos[4], const Vec2 uv[4],
                 const Color4B& color, BlendMode blend, bool opaque = false);
    void record(SDL_Texture* texture, uint64_t source, const Vec2 pos[4], const Vec2 uv[4],
                const Color4B& color, BlendMode blend, bool opaque);
    // Flushes the batch when the next quad cannot join it.
    void joinBatch(SDL_Texture* texture, BlendMode blend, bool opaque);
    // A quad with these corners is sent as two triangles split along corners 0-2 (else 1-3);
    // triangleSplit gives their six corner indices.
    static bool splitsAlong02(const Vec2 pos[4]);
    static const int* triangleSplit(bool along02);
    // Fills and clears draw the clear colour, unblended.
    void penInClearColour();
    void batchRecorded(const DrawItem& item);
    // Draws are sent now rather than recorded (no recording, or a render texture is the target).
    bool immediate() const { return !recording_ || !targets_.empty(); }
    // The clip for the draws that follow: sent to SDL when drawing now, kept for the record.
    void setClip(const SDL_Rect* clip);
    // Draws the quad in bands of rows by its image's row cover; false when it does not apply.
    bool drawInBands(SDL_Texture* texture, uint64_t source, const TexturedQuad& quad);
    // The scissor in force in target pixels; false when there is none.
    bool scissorPixels(SDL_Rect& out) const;
    void flush();
    void applyScissor();
    // Recording a window's frame (sdl_renderer_changes.cpp).
    bool startRecording();
    // Draws the recorded frame: whole, or the damaged rectangles. False when nothing needs
    // presenting.
    bool drawRecorded();
    // Sends the recorded draws that touch `area` (all of them, with their own clips, when null).
    void replay(const PixelRect* area);
    void drawRecordedWhole();
    // Draws what was recorded so far and the rest of the frame as it comes (a texture the record
    // uses is about to change).
    void stopRecording();
    // Finding out whether the window keeps what it shows: the buffer is compared, before a frame
    // is drawn, with rows of the frame shown last.
    bool checkKeptFrame();  // true when it holds the frame shown
    void rememberShownFrame();
    bool readProbe(std::vector<uint8_t>& pixels);
    void decideKeptFrame(KeptFrame kept, const char* why);
    void captureWindow();
    void toPixels(const Vec2& p, float& x, float& y) const;
    void updateMapping();

    std::shared_ptr<Device> device_;
    SDL_Renderer* renderer_ = nullptr;  // owned by device_
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned, off-screen only
    bool softwareRaster_ = false;     // SDL draws triangles on the CPU (large quads are cut up)
    bool rowBands_ = true;
    bool bandsInSoftware_ = false;

    // Redrawing only what changed.
    bool changesOnly_ = true;
    bool recording_ = false;  // this frame's draws to the window are recorded, drawn at endFrame
    KeptFrame kept_ = KeptFrame::Unknown;
    int keptChecks_ = 0;          // frames found kept so far while finding out
    std::vector<uint8_t> probe_;  // rows of the last frame while finding out
    int outputWidth_ = 0, outputHeight_ = 0;
    bool wholeNext_ = false;
    bool presentNext_ = false;
    int stripRow_ = 0;  // the next strip of rows redrawn whatever changed
    FrameDamage damage_;
    Color4B clearColor_;
    bool clipOn_ = false;  // the clip in force, in target pixels
    PixelRect clip_;
    uint64_t serials_ = 0;  // content serials of uploads and texts
    std::function<void(SDL_Surface*)> windowShot_;

    // Mapping of the current target: pixel = (x * sx + ox, (height - y) * sy + oy).
    Size frameSize_;
    float sx_ = 1.f, sy_ = 1.f, heightPoints_ = 0.f;
    float ox_ = 0.f, oy_ = 0.f;
    bool letterbox_ = false;
    bool barsClip_ = false;                   // the frame does not fill the output: draws stay inside it
    PixelRect frameRect_;                     // the frame's pixels, when letterboxed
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
    Totals totals_;
};

}  // namespace eng
