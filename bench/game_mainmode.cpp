// A main-mode run in play, headless and without drawing (the null renderer), at 1080 x 1920 with
// the package at H quality.
//
// A bot plays: it taps to pass whenever a player holds the ball and, once the ball has flown for
// a while, carries it into the catch zone of the next team-mate ahead (now and then the one after,
// for a coin), so every pass is caught and the run never ends. Everything else is the real game:
// the catch, its animation and burst, the coin award with its "+1", the turn and the camera move,
// platforms generated and pooled, the background.
//
// BM_MainFrameInFlight: one frame with the ball in flight. Target: median at most 0.2 ms (counter
// median_us).
// BM_ThousandCatches: 1,000 catches in one run. Frame cost (median over a window of frames) and
// memory (live nodes of the scene, resident set) after catch 100 and after catch 1,000. Target:
// all flat within 10% (counters *_ratio at most 1.10). The pool of platform pairs keeps the most
// the layout ever needed at once, so one more pair (7 nodes) may join it late in a run; pairs_at_*
// and transient_at_* (bursts and rewards still playing) tell that apart from a leak.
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
#include "gameplay/object_football.h"
#include "gameplay/object_player.h"
#include "headless_game.h"
#include "kit/nodes/node_button.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_flight.h"
#include "screenkit/scene_flow.h"

namespace {

namespace fs = std::filesystem;

const float kFrame = 1.f / 60.f;
const eng::Vec2 kCentre{540.f, 960.f};
// Frames a pass flies before the bot carries it to the receiver (sooner if it nears a player).
const int kFlightFrames = 20;

struct CountingDelegate : LayerGameplayDelegate {
    void onGameplayLose(int) override { ++losses; }
    void onGameplayTutorial() override {}
    void onGameplayCoins() override { ++coins; }
    int losses = 0;
    int coins = 0;
};

class Game {
  public:
    Game() : writable_(fs::temp_directory_path() / "gp_bench_mainmode") {
        bench::setUpHeadlessGame(writable_);
        DataExternalUser::getInstance()->setBool("tutorial_shown", true);
        layer_ = LayerGameplay::create();
        layer_->setLayerGameplayDelegate(&delegate_);
        director()->runWithScene(screenkit::wrapContent(layer_));
        layer_->assemble(false);
        director()->mainLoop(kFrame);
    }
    ~Game() { bench::tearDownHeadlessGame(writable_); }

    static eng::Director* director() { return eng::Director::getInstance(); }
    LayerGameplay* layer() { return layer_; }
    int catches() const { return catches_; }
    bool inFlight() { return !layer_->getThrower() && layer_->getFootball()->isVisible(); }

    // The bot's move before a frame.
    void play() {
        eng::GLView* view = director()->getOpenGLView();
        if (touching_) {
            view->handleTouchEnded(0, kCentre);
            touching_ = false;
        } else if (layer_->getThrower() && layer_->getInput()->getButtonEnabled()) {
            view->handleTouchBegan(0, kCentre);
            touching_ = true;
            thrower_ = layer_->getThrower();
            throwerX_ = thrower_->getPositionX();
        }
        director()->dispatchQueuedInput();
        if (inFlight() && (++flown_ >= kFlightFrames || nearNextPlayer())) carryToReceiver();
        if (layer_->getThrower() && layer_->getThrower() != thrower_ && thrower_) {
            ++catches_;
            thrower_ = nullptr;
        }
    }
    void frame() { director()->mainLoop(kFrame); }

  private:
    // The ball is about to reach the player after the passer, who might be an opponent. Players
    // are found by x: the passer's pair may already have been pooled, even reused, in flight.
    bool nearNextPlayer() {
        for (const auto& e : layer_->getPlatforms()) {
            if (e.player->getPositionX() <= throwerX_) continue;
            return layer_->getFootball()->getBoundingBox().getMaxX() > e.player->getBoundingBox().getMinX();
        }
        return false;
    }
    void carryToReceiver() {
        flown_ = 0;
        int mates = (catches_ % 3 == 2) ? 2 : 1;  // every third pass skips one, for a coin
        const LayerGameplay::PLATFORM_CONFIG* target = nullptr;
        for (const auto& e : layer_->getPlatforms()) {
            if (e.player->getPositionX() <= throwerX_ || !e.player->getPlayerFriendly()) continue;
            target = &e;
            if (--mates == 0) break;
        }
        if (!target) return;
        const eng::Rect zone = pass_flight::catchZones(target->player->getBoundingBox()).low;
        ObjectFootball* ball = layer_->getFootball();
        ball->setPosition(zone.getMidX() - ball->getBoundingBox().size.width * 0.5f, zone.getMidY());
    }

    fs::path writable_;
    CountingDelegate delegate_;
    LayerGameplay* layer_ = nullptr;
    ObjectPlayer* thrower_ = nullptr;
    float throwerX_ = 0.f;
    bool touching_ = false;
    int flown_ = 0;
    int catches_ = 0;
};

using bench::countNodes;
using bench::medianOf;
using bench::residentKiB;
using bench::timedFrame;

void BM_MainFrameInFlight(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 600; ++i) timedFrame(game);  // warm up: textures, fonts, a few catches
    std::vector<double> samples;
    for (auto _ : state) {
        // Only frames that start with the ball in the air count.
        for (int guard = 0; !game.inFlight() && !game.layer()->getLost() && guard < 600; ++guard)
            timedFrame(game);
        samples.push_back(timedFrame(game));
    }
    state.counters["median_us"] = medianOf(samples);
    state.counters["catches"] = game.catches();
    state.counters["score"] = game.layer()->getScore();
}

void BM_ThousandCatches(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        struct Checkpoint {
            double frameUs = 0.0;
            double nodes = 0.0;
            double residentKiB = 0.0;
            double pairs = 0.0;
            double transient = 0.0;  // map children besides the pooled pairs and the ball
        };
        auto measureAt = [&](int catches) {
            while (game.catches() < catches && !game.layer()->getLost()) timedFrame(game);
            std::vector<double> samples;
            for (int i = 0; i < 600; ++i) samples.push_back(timedFrame(game));
            Checkpoint c;
            c.frameUs = medianOf(samples);
            c.nodes = double(countNodes(game.director()->getRunningScene()));
            c.residentKiB = residentKiB();
            c.pairs =
                double(game.layer()->getPlatforms().size() + game.layer()->getRecycledPlatforms().size());
            c.transient = double(game.layer()->getMap()->getChildrenCount()) - 1.0 - 2.0 * c.pairs;
            return c;
        };
        const Checkpoint early = measureAt(100);
        const Checkpoint late = measureAt(1000);
        state.counters["catches"] = game.catches();
        state.counters["score"] = game.layer()->getScore();
        state.counters["lost"] = game.layer()->getLost();
        state.counters["frame_us_at_100"] = early.frameUs;
        state.counters["frame_us_at_1000"] = late.frameUs;
        state.counters["frame_ratio"] = late.frameUs / early.frameUs;
        state.counters["nodes_at_100"] = early.nodes;
        state.counters["nodes_at_1000"] = late.nodes;
        state.counters["nodes_ratio"] = late.nodes / early.nodes;
        state.counters["pairs_at_100"] = early.pairs;
        state.counters["pairs_at_1000"] = late.pairs;
        state.counters["transient_at_100"] = early.transient;
        state.counters["transient_at_1000"] = late.transient;
        state.counters["rss_ratio"] = late.residentKiB / early.residentKiB;
    }
}

}  // namespace

BENCHMARK(BM_MainFrameInFlight)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_ThousandCatches)->Unit(benchmark::kMillisecond)->Iterations(1);
