// One run of the game on the current director: the launch, then fixed frames of 1/60 s fed with
// live, replayed or demo input, screenshots when asked, and the exit the platform would make.
// Knows nothing of SDL: the desktop runner gives it live input and a way to save the frame, and
// the tests drive it on the headless harness.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "host/demo_player.h"
#include "host/options.h"
#include "host/replay.h"

namespace eng {
class GLView;
class Scene;
}  // namespace eng

namespace host {

class Session {
  public:
    static constexpr float kStep = 1.f / 60.f;

    // Writes the frame just drawn as a PNG; false when it could not.
    using Screenshot = std::function<bool(const std::string& path)>;

    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the replay file and opens the record file; false with error() set when either fails.
    // Chooses the seed: --seed, else the one a replay's header names, else a fresh random one.
    bool prepare();
    uint32_t seed() const { return seed_; }
    // Seeds the generator, makes the view (frame size from the options) unless the director has one,
    // and runs the launch; then replaces the first scene when --start asks for another.
    void launch();
    // One frame: live input (time left at 0; stamped here), then due replay and demo input, then
    // the director's frame, then screenshots.
    void frame(std::vector<InputEvent> live = {});
    // --frames reached, the replay of a headless run over, or the game asked to quit.
    bool finished() const;
    // Whether the coming frame is written out as a screenshot (so it must be drawn).
    bool screenshotsNextFrame() const;
    // Exit as the platform would: the background notification (which saves), then the game data
    // is released (saving again) and the record file closed.
    void shutdown();

    void setScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }
    // The record file stopped taking lines (a full disk, say): the recording is cut short.
    bool recordFailed() const { return recordFile_.is_open() && !recordFile_.good(); }
    long frameCount() const { return frame_; }
    // The next frame is the run's last (--frames, the demo, a headless replay's end).
    bool lastFrameNext() const {
        const long last = lastFrame();
        return last >= 0 && frame_ + 1 == last;
    }
    const std::string& error() const { return error_; }
    // Where the demo's screenshots go (set by the runner).
    void setDemoFolder(const std::string& folder) { demoFolder_ = folder; }

  private:
    void apply(const InputEvent& event);
    void record(const InputEvent& event);
    // After each write to the record file: a failure is said once, and recording stops.
    void checkRecordFile();
    void startRequestedScene();
    void screenshots();
    // The frame count at which the run ends by itself; -1 when only a quit ends it.
    long lastFrame() const;

    Options options_;
    std::vector<InputEvent> replay_;
    size_t replayNext_ = 0;
    long replayEnd_ = -1;  // the frame a headless replay stops at
    std::ofstream recordFile_;
    bool recordFailed_ = false;
    std::map<int, eng::Vec2> held_;  // fingers down, where they last were (engine points)
    std::unique_ptr<DemoPlayer> demo_;
    std::string demoFolder_;
    eng::Scene* demoScene_ = nullptr;  // the attempt the demo player is in (not owned)
    Screenshot screenshot_;
    long frame_ = 0;
    uint32_t seed_ = 1;
    bool launched_ = false;
    bool shutDown_ = false;
    std::string error_;
};

// A recording replays the game it was made in: the size, first scene and seed its header names
// stand in for options the command line left out. Names the host does not know are ignored.
void adoptReplayHeader(Options& options, const std::string& replayText);

// The name --screenshot-every numbers: --screenshot's, else "frame.png" (in the current folder).
std::string everyScreenshotBase(const Options& options);

// Frames a demo runs: 60 seconds of game time.
constexpr long kDemoFrames = 3600;

}  // namespace host
