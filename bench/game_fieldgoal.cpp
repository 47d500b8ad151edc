// The untimed field-goal game in play, headless and without drawing (the null renderer), at
// 1080 x 1920 with the package at H quality.
//
// A bot plays: it taps to kick whenever the kicker is ready and carries each ball, once it is in
// the air, into the goal's scoring window, so every kick is a goal and the attempt never ends.
// Everything else is the real game: scoring, the coin counter saving the game data, the best score
// in the key-value store, the board, the floating reward, the goal moving, the background.
//
// BM_UntimedFrameInPlay: one frame. Target: median at most 0.2 ms (counter median_us).
// BM_ThousandGoals: 1,000 goals in one attempt. Frame cost (median over a window of frames) and
// memory (live nodes of the scene, resident set) after goal 100 and after goal 1,000. Target: both
// flat within 10% (counters *_ratio at most 1.10).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "gameplay/object_football.h"
#include "headless_game.h"
#include "kit/nodes/node_button.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "screenkit/scene_flow.h"

namespace {

namespace fs = std::filesystem;

const float kFrame = 1.f / 60.f;
const eng::Vec2 kCentre{540.f, 960.f};

class Game {
  public:
    Game() : writable_(fs::temp_directory_path() / "gp_bench_fieldgoal") {
        bench::setUpHeadlessGame(writable_);
        director()->runWithScene(SceneBonusNoTimer::createScene());
        director()->mainLoop(kFrame);
    }
    ~Game() { bench::tearDownHeadlessGame(writable_); }

    static eng::Director* director() { return eng::Director::getInstance(); }
    SceneBonusNoTimer* scene() {
        eng::Scene* s = director()->getRunningScene();
        return screenkit::contentOf<SceneBonusNoTimer>(s);
    }

    // The bot's move before a frame: kick when ready, carry a flying ball into the window.
    void play() {
        SceneBonusNoTimer* s = scene();
        if (!s) return;
        eng::GLView* view = director()->getOpenGLView();
        if (touching_) {
            view->handleTouchEnded(0, kCentre);
            touching_ = false;
        } else if (s->getCanKick()) {
            view->handleTouchBegan(0, kCentre);
            touching_ = true;
        }
        director()->dispatchQueuedInput();
        const eng::Rect window = s->getScoringWindow();
        for (const SceneBonus::Ball& entry : s->getBalls()) {
            if (entry.ball->isVisible() && !entry.ball->getFootballScored() && entry.vx != 0.f) {
                entry.ball->setPosition(window.getMidX(), window.getMidY());
            }
        }
    }
    void frame() { director()->mainLoop(kFrame); }

  private:
    fs::path writable_;
    bool touching_ = false;
};

using bench::countNodes;
using bench::medianOf;
using bench::residentKiB;
using bench::timedFrame;

void BM_UntimedFrameInPlay(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 600; ++i) timedFrame(game);  // warm up: textures, fonts, a few goals
    std::vector<double> samples;
    for (auto _ : state) samples.push_back(timedFrame(game));
    state.counters["median_us"] = medianOf(samples);
    state.counters["goals"] = game.scene() ? game.scene()->getGoals() : -1;
}

void BM_ThousandGoals(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        struct Checkpoint {
            double frameUs = 0.0;
            double nodes = 0.0;
            double residentKiB = 0.0;
        };
        auto measureAt = [&](int goals) {
            while (game.scene() && game.scene()->getGoals() < goals) timedFrame(game);
            std::vector<double> samples;
            for (int i = 0; i < 600; ++i) samples.push_back(timedFrame(game));
            Checkpoint c;
            c.frameUs = medianOf(samples);
            c.nodes = game.scene() ? double(countNodes(game.scene())) : 0.0;
            c.residentKiB = residentKiB();
            return c;
        };
        const Checkpoint early = measureAt(100);
        const Checkpoint late = measureAt(1000);
        state.counters["goals"] = game.scene() ? game.scene()->getGoals() : -1;
        state.counters["frame_us_at_100"] = early.frameUs;
        state.counters["frame_us_at_1000"] = late.frameUs;
        state.counters["frame_ratio"] = late.frameUs / early.frameUs;
        state.counters["nodes_at_100"] = early.nodes;
        state.counters["nodes_at_1000"] = late.nodes;
        state.counters["nodes_ratio"] = late.nodes / early.nodes;
        state.counters["rss_ratio"] = late.residentKiB / early.residentKiB;
    }
}

}  // namespace

BENCHMARK(BM_UntimedFrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_ThousandGoals)->Unit(benchmark::kMillisecond)->Iterations(1);
