// The headless harness: a fresh director with the null renderer, recording audio, scripted HTTP,
// the package at H quality, a temporary writable directory (removed afterwards), seed 1 and
// captured console lines. Frames are a fixed 1/60 s through the real director. Touches and keys
// go through the real view and dispatcher and are delivered at once (no time passes).
// One Stage at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/recording_audio_engine.h"
#include "engine/core/size.h"
#include "engine/core/vec2.h"
#include "engine/events/event.h"
#include "engine/net/scripted_http_client.h"
#include "engine/render/null_renderer.h"
#include "support/stage_pixels.h"

namespace eng {
class Scene;
class Director;
}  // namespace eng

class Stage {
  public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit Stage(eng::Size frameSize = {1080.f, 1920.f}, const std::string& quality = "H");
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Runs the scene: at once when none runs yet, otherwise as a replacement that takes effect in
    // one frame (step() is called).
    void run(eng::Scene* scene);
    // One frame of 1/60 s.
    void step();
    // Whole frames covering the time (rounded to the nearest frame, at least one for > 0).
    void advance(float seconds);
    void frames(int count);

    // World points, origin bottom-left. The first finger is id 0.
    void touchDown(int id, eng::Vec2 point);
    void touchMove(int id, eng::Vec2 point);
    void touchUp(int id, eng::Vec2 point);
    void touchCancel(int id, eng::Vec2 point);
    // Down and up at one point, no frame between.
    void tap(eng::Vec2 point, int id = 0);
    // Press and release. The back key is code 6 (KEY_ESCAPE / KEY_BACK).
    void key(eng::EventKeyboard::KeyCode code);
    void keyDown(eng::EventKeyboard::KeyCode code);
    void keyUp(eng::EventKeyboard::KeyCode code);
    // Typed into the attached text field, if any.
    void typeText(const std::string& text);

    eng::RecordingAudioEngine& audio();
    eng::ScriptedHttpClient& http();
    eng::NullRenderer& renderer();
    eng::Director* director() const;
    eng::Scene* scene() const;
    const eng::Size& frameSize() const { return frameSize_; }

    // The running scene drawn now by the real renderer (see stage_pixels.h). A relative file name
    // lands in <build>/screenshots/. Returns the path written, empty on failure.
    std::string screenshot(const std::string& file);
    // The colour of pixel (x, y) counted from the bottom-left, as drawn now.
    eng::Color4B pixelAt(float x, float y);

    // The writable directory (ends with '/').
    const std::string& writablePath() const { return writable_; }
    // Console lines since the stage was made (or last clearLog).
    const std::vector<std::string>& log() const { return log_; }
    bool logContains(const std::string& fragment) const;
    void clearLog() { log_.clear(); }

  private:
    eng::Size frameSize_;
    std::string writable_;
    std::vector<std::string> log_;
    eng::RecordingAudioEngine* audio_ = nullptr;
    eng::ScriptedHttpClient* http_ = nullptr;
    eng::NullRenderer* renderer_ = nullptr;
};
