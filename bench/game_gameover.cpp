// The game-over screen flying in over a lost main-mode run, headless and without drawing (the null
// renderer), at 1080 x 1920 with the package at H quality.
//
// BM_GameOverFlyInFrame: each round builds a fresh main scene, ends its run (the bookkeeping and its
// save happen there, untimed) and times every frame of the next 1.7 s: the content sliding in, the
// bar moving, the buttons rising, the shop button starting to blink. Target: median frame at most
// 0.2 ms (counter median_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "headless_game.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "screenkit/scene_flow.h"
#include "screens/scene_main.h"

namespace {

namespace fs = std::filesystem;

const float kFrame = 1.f / 60.f;
const int kFlyInFrames = 102;

using bench::director;
using bench::medianOf;

void setUp(const fs::path& writable) {
    bench::setUpHeadlessGame(writable);
    // A balance that makes the shop button blink: the busiest fly-in.
    DataExternalUser::getInstance()->setInt("coins", 250);
    DataExternalUser::getInstance()->setBool("tutorial_shown", true);
}

void BM_GameOverFlyInFrame(benchmark::State& state) {
    const fs::path writable = fs::temp_directory_path() / "gp_bench_gameover";
    setUp(writable);
    director()->runWithScene(screenkit::createRestartScene());
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        director()->replaceScene(screenkit::createRestartScene());
        for (int i = 0; i < 3; ++i) director()->mainLoop(kFrame);
        auto* scene = screenkit::contentOf<SceneMain>(director()->getRunningScene());
        if (!scene) {
            state.SkipWithError("no main scene");
            break;
        }
        scene->onGameplayLose(7);
        state.ResumeTiming();
        for (int i = 0; i < kFlyInFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            director()->mainLoop(kFrame);
            samples.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["median_us"] = medianOf(samples);
    state.counters["frames"] = double(samples.size());
    bench::tearDownHeadlessGame(writable);
}

}  // namespace

BENCHMARK(BM_GameOverFlyInFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
