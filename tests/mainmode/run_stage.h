// A main-mode run in the harness: a running scene holding one LayerGameplay with a delegate that
// records what the run reports, and helpers that play it like a person (press, hold, release,
// wait for the catch and the turn).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/random.h"
#include "support/game_stage.h"
#include "gameplay/object_football.h"
#include "gameplay/object_platform.h"
#include "gameplay/object_player.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_planner.h"
#include "screenkit/scene_flow.h"

struct RecordingGameplayDelegate : LayerGameplayDelegate {
    void onGameplayLose(int score) override { losses.push_back(score); }
    void onGameplayTutorial() override { ++tutorials; }
    void onGameplayCoins() override { ++coins; }

    std::vector<int> losses;
    int tutorials = 0;
    int coins = 0;
};

class RunStage {
  public:
    explicit RunStage(eng::Size frame = {1080.f, 1920.f}, const std::string& quality = "H")
        : game(frame, quality) {}

    // A fresh layer in a running scene, assembled; seed (when not 0) is set first, so the skin and
    // the platforms follow from it.
    LayerGameplay* start(bool fromMenu = false, uint32_t seed = 0, bool tutorialShown = false) {
        if (tutorialShown) game.data()->setBool("tutorial_shown", true);
        if (seed) eng::setRandomSeed(seed);
        layer = LayerGameplay::create();
        layer->setLayerGameplayDelegate(&delegate);
        stage().run(screenkit::wrapContent(layer));
        layer->assemble(fromMenu);
        return layer;
    }

    Stage& stage() { return game.stage; }
    eng::Vec2 centre() { return {stage().frameSize().width * 0.5f, stage().frameSize().height * 0.5f}; }

    void press() { stage().touchDown(0, centre()); }
    void release() { stage().touchUp(0, centre()); }
    // Press, hold for frames frames, release.
    void pass(int frames) {
        press();
        stage().frames(frames);
        release();
    }

    // Steps until done() or maxFrames have passed; true when done() came true.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int n = 0; n < maxFrames; ++n) {
            if (done()) return true;
            stage().step();
        }
        return done();
    }
    bool inFlight() { return !layer->getThrower(); }
    // A player holds the ball and may pass.
    bool holding() {
        return layer->getThrower() && layer->getInput()->getButtonEnabled() && !layer->getLost();
    }
    // The run is over and the delegate has heard.
    bool reported() { return !delegate.losses.empty(); }

    // One pass planned from the geometry; true when a team-mate caught it and the turn has ended.
    bool playPlannedTurn() {
        if (!stepUntil([&] { return holding(); })) return false;
        const pass_planner::Plan plan = pass_planner::plan(layer);
        pass(plan.holdFrames);
        const int before = layer->getScore();
        stepUntil([&] { return holding() || layer->getLost(); }, 1200);
        return !layer->getLost() && layer->getScore() > before;
    }

    // The platform entry a player stands on.
    const LayerGameplay::PLATFORM_CONFIG* entryOf(ObjectPlayer* player) {
        for (const auto& e : layer->getPlatforms()) {
            if (e.player == player) return &e;
        }
        return nullptr;
    }

    GameStage game;
    RecordingGameplayDelegate delegate;
    LayerGameplay* layer = nullptr;
};
