// Twenty player skeletons on screen at once (a full main-mode field and then some), each running
// its idle loop. Target: the advance of all twenty takes at most 0.5 ms per frame (median).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/render/null_renderer.h"
#include "skeleton/skeleton_animation.h"

namespace {

constexpr int kPlayers = 20;
constexpr float kFrame = 1.f / 60.f;

// Players take these in turn by i % 8, so with twenty players the first four names are used three
// times and the rest twice.
const char* kIdles[] = {"idle_with_ball_0",
                        "idle_with_ball_1",
                        "idle_without_ball_0",
                        "idle_without_ball_2",
                        "kick_IDLE",
                        "catching_idle",
                        "turn2",
                        "pass_high"};

// Builds the players without a scene or director; the benchmarks step them by hand. Each is
// retained here, so the caller must release every one.
std::vector<skel::SkeletonAnimation*> makePlayers() {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->setDefaultResourceRootPath(std::string(GP_PACKAGE_DIR) + "/");
    fu->setSearchPaths({"H/", "files/animations/1/"});
    std::vector<skel::SkeletonAnimation*> players;
    for (int i = 0; i < kPlayers; ++i) {
        auto* p = skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
        p->retain();
        // Spreads the row from x = 60 to x = 1010.
        p->setPosition(60.f + 50.f * i, 400.f);
        p->setMix("idle_with_ball_0", "idle_with_ball_1", 0.1f);
        std::string first = kIdles[i % 8];
        // Played once, not looped: the repeat comes from the completion listener, so the timed
        // updates include the cost of queueing and changing plays.
        p->setAnimation(0, first, false);
        // The idle loop: every completion queues the next play.
        p->setCompleteListener([p, first](int track, int) { p->addAnimation(track, first, false, 0.f); });
        // Offsets run from 0 to 1.33 s. This has to follow the listener, so that an animation
        // ending within its offset still queues its next play.
        p->update(i * 0.07f);  // out of step with each other
        players.push_back(p);
    }
    return players;
}

// Times update alone, with no drawing, which is the part the target covers.
void BM_AdvanceTwentyPlayers(benchmark::State& state) {
    std::vector<skel::SkeletonAnimation*> players = makePlayers();
    for (auto _ : state) {
        for (skel::SkeletonAnimation* p : players) p->update(kFrame);
        benchmark::ClobberMemory();
    }
    for (skel::SkeletonAnimation* p : players) p->release();
}

void BM_AdvanceAndDrawTwentyPlayers(benchmark::State& state) {
    std::vector<skel::SkeletonAnimation*> players = makePlayers();
    eng::NullRenderer renderer;
    for (auto _ : state) {
        // Each pass is a whole frame on the null renderer, so the draw calls do their work of
        // producing quads but no pixels are filled.
        renderer.beginFrame(eng::Size(1080, 1920), eng::Color4B());
        for (skel::SkeletonAnimation* p : players) {
            p->update(kFrame);
            // The players have no parent, so their own transform serves as the complete one.
            p->draw(&renderer, p->getNodeToParentTransform(), 0);
        }
        renderer.endFrame();
        benchmark::ClobberMemory();
    }
    // Describes just the last frame, so it has to be read after endFrame. The number varies with
    // the pose.
    state.counters["quads"] = renderer.lastFrame().quads;
    for (skel::SkeletonAnimation* p : players) p->release();
}

}  // namespace

// Nine repetitions are reduced to aggregates, among them the median that the target refers to.
BENCHMARK(BM_AdvanceTwentyPlayers)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AdvanceAndDrawTwentyPlayers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
