// One headless frame step of a busy tree: 2,000 nodes, 500 running actions, 200 per-frame updates.
// Target: median at most 0.3 ms.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

using namespace eng;

namespace {

// A sprite whose own update does a little work each step, so the frame includes virtual update
// calls as well as actions. It does nothing per frame until scheduleUpdate is called on it, which
// buildScene does.
class Stepper : public Sprite {
  public:
    static Stepper* create() {
        auto* s = new Stepper();
        s->init();
        s->autorelease();
        return s;
    }
    void update(float dt) override {
        // A little of what game objects do each frame: move, read the box.
        setPositionX(getPositionX() + 10.f * dt);
        // At 1/60 s a step moves the sprite by about 0.17 units. Once the right edge of its box
        // passes 1080 it starts again at x = 0, so long runs never carry it away.
        if (getBoundingBox().getMaxX() > 1080.f) setPositionX(0.f);
    }
};

Scene* buildScene() {
    Scene* scene = Scene::create();
    int nodes = 1, actions = 0, updates = 0;
    // The count starts at 1 for the scene itself, and layers count too. A full layer adds 100
    // nodes (itself and 99 sprites), so 19 layers reach 1,901 and the twentieth stops at 98
    // sprites, giving exactly 2,000.
    while (nodes < 2000) {
        Layer* layer = Layer::create();
        scene->addChild(layer);
        ++nodes;
        for (int i = 0; i < 99 && nodes < 2000; ++i, ++nodes) {
            // Even positions become steppers, 50 per full layer, so the first four layers supply
            // all 200. The plain sprites then take actions until 500 are running.
            Sprite* s = updates < 200 && i % 2 == 0 ? Stepper::create() : Sprite::create();
            s->setTextureRect(Rect(0, 0, 20, 20));
            s->setPosition(float((nodes * 37) % 1080), float((nodes * 53) % 1920));
            s->setColor(Color3B(uint8_t(nodes), 79, 81));
            layer->addChild(s, i % 3);
            if (dynamic_cast<Stepper*>(s)) {
                s->scheduleUpdate();
                ++updates;
            } else if (actions < 500) {
                auto* wobble =
                    Sequence::create(MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {-30, 0}), nullptr);
                // Odd counts get the move, whose two halves cancel out, and even counts the eased
                // turn. The cast gives both branches of the conditional one pointer type.
                s->runAction(RepeatForever::create(actions % 2
                                                       ? static_cast<ActionInterval*>(wobble)
                                                       : EaseSineInOut::create(RotateBy::create(1.f, 90))));
                ++actions;
            }
        }
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    if (!d->getOpenGLView()) d->setOpenGLView(GLView::create("bench"));
    d->getOpenGLView()->setFrameSize(1080, 1920);
    d->runWithScene(buildScene());
    // One step outside the timed loop keeps the cost of the scene's first frame out of the
    // samples.
    d->mainLoop(1.f / 60.f);
    for (auto _ : state) d->mainLoop(1.f / 60.f);
    state.counters["actions"] = double(d->getActionManager()->getNumberOfRunningActions());
    state.counters["schedules"] = double(d->getScheduler()->getEntryCount());
    d->reset();
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
