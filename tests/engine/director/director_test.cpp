// Scene replace / push / pop with enter and exit counts, the fade, the frame order, the animation switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Steps the director frame by frame and checks which scene runs, what is drawn and which callbacks
// arrive. Requested scene changes wait for a point late in the frame, after the updates, so the
// tests step the stage before looking at the result. The counting scenes of a test write to one
// shared journal, which gives the order of entering and leaving across scenes as a single list.
// That journal is declared before the stage and so outlives it, which lets scenes still write
// while the stage is torn down.
class CountingScene : public Scene {
  public:
    // The scene comes back autoreleased. A test that looks at it after it has left the stage must
    // hold its own reference.
    static CountingScene* create(std::vector<std::string>* journal, const std::string& name) {
        auto* s = new CountingScene();
        s->init();
        // Set before the scene can enter, since onEnter and onExit write through this pointer
        // without a null check.
        s->journal_ = journal;
        s->setName(name);
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
        journal_->push_back("enter " + getName());
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
        journal_->push_back("exit " + getName());
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++arrivals;
    }
    int enters = 0;
    int exits = 0;
    int arrivals = 0;  // the entrance finished (after the fade, when there is one)

  private:
    // Borrowed from the test, which owns the vector.
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace

TEST(Director, ReplacePushAndPopEnterAndExitScenesOnce) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    auto* a = CountingScene::create(&j, "a");
    stage.run(a);
    EXPECT_EQ(j, (std::vector<std::string>{"enter a"}));
    auto* b = CountingScene::create(&j, "b");
    d->replaceScene(b);
    EXPECT_EQ(d->getRunningScene(), a);  // not before the frame's change point
    stage.step();
    EXPECT_EQ(d->getRunningScene(), b);
    auto* shop = CountingScene::create(&j, "shop");
    d->pushScene(shop);
    stage.step();
    EXPECT_EQ(d->getSceneCount(), 2u);
    d->popScene();
    stage.step();
    EXPECT_EQ(d->getRunningScene(), b);
    // A push makes the covered scene exit and a pop makes it enter again, so b enters twice
    // although it was created once.
    EXPECT_EQ(j, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter shop",
                                           "exit shop", "enter b"}));
}

TEST(Director, PoppedOverSceneKeepsItsStateButReplacedSceneIsCleanedUp) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    auto* main = CountingScene::create(&j, "main");
    RefPtr<Scene> keep(main);  // to look at it after it is replaced
    stage.run(main);
    int ticks = 0;
    main->schedule([&](float) { ++ticks; }, "t");
    d->pushScene(CountingScene::create(&j, "shop"));
    stage.step();
    // Read after the step, because the frame that carries out the push still runs main's updates
    // before the change.
    int atPush = ticks;
    stage.frames(5);
    EXPECT_EQ(ticks, atPush);  // paused underneath
    d->popScene();
    // The pop takes effect at the end of the first frame, so main ticks again only in the second.
    stage.frames(2);
    EXPECT_GT(ticks, atPush);  // resumed, schedule kept
    d->replaceScene(CountingScene::create(&j, "next"));
    stage.step();
    // Being replaced removes the schedule, unlike being covered. The reference held above keeps
    // the object valid for this call.
    EXPECT_FALSE(main->isScheduled("t"));
}

TEST(Director, SceneLeftUnderneathByAPushThenAReplaceInOneFrameKeepsItsState) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    auto* main = CountingScene::create(&j, "main");
    stage.run(main);
    int ticks = 0;
    main->schedule([&](float) { ++ticks; }, "t");
    d->pushScene(CountingScene::create(&j, "shop"));
    // Both requests are made before any frame runs, so the replacement has to apply to the waiting
    // shop and not to the scene still running.
    d->replaceScene(CountingScene::create(&j, "dialog"));  // replaces the shop, not main
    stage.step();
    EXPECT_EQ(d->getSceneCount(), 2u);
    d->popScene();
    stage.frames(2);
    EXPECT_EQ(d->getRunningScene(), main);
    EXPECT_TRUE(main->isScheduled("t"));
    // One tick comes from the frame that made the change, and at least one more after main is back
    // on top.
    EXPECT_GT(ticks, 1);
    // The shop is missing because it was replaced before it ever entered.
    EXPECT_EQ(j, (std::vector<std::string>{"enter main", "exit main", "enter dialog", "exit dialog",
                                           "enter main"}));
}

TEST(Director, ReplacementAskedDuringAnUpdateTakesEffectAfterThatFramesUpdates) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    auto* a = CountingScene::create(&j, "a");
    stage.run(a);
    std::vector<std::string> order;
    // Nothing else holds b until the callback passes it to the director. The autorelease pool
    // keeps it through the first frame, which is when the callback runs.
    auto* b = CountingScene::create(&j, "b");
    a->schedule(
        [&](float) {
            order.push_back("first");
            d->replaceScene(b);
        },
        "first");
    a->schedule(
        [&](float) { order.push_back(std::string("second, running ") + d->getRunningScene()->getName()); },
        "second");
    stage.step();
    // The second callback still finds a running: the request made by the first only takes effect
    // once the frame's updates are done.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second, running a"}));
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(stage.renderer().lastFrame().frames, 1);
}

TEST(Director, FadeEntersTheNewSceneAtOnceExitsTheOldAtTheEndAndBlocksTouches) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    auto* a = CountingScene::create(&j, "a");
    RefPtr<Scene> keepA(a);  // counts are read after it is gone from the stage
    stage.run(a);
    int touches = 0;
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    // Fixed priority ties the listener to no scene, so during the fade it stays silent because
    // touches are blocked, not because its scene has left.
    d->getEventDispatcher()->addEventListenerWithFixedPriority(catcher, 1);

    auto* b = CountingScene::create(&j, "b");
    auto* fade = TransitionFade::create(0.4f, b, Color3B(41, 79, 81));
    RefPtr<Scene> keepFade(fade);
    d->replaceScene(fade);
    // Drops "enter a", so the journal holds only what the fade causes.
    j.clear();
    stage.step();  // the transition takes over at this frame's change point; its clock starts next frame
    EXPECT_EQ(j, (std::vector<std::string>{"enter b"}));
    EXPECT_EQ(b->arrivals, 0);
    EXPECT_TRUE(d->isInTransition());
    stage.tap({10, 10});
    EXPECT_EQ(touches, 0);
    stage.frames(12);  // 0.2 s: the colour fully covers the screen
    EXPECT_EQ(fade->getOverlayOpacity(), 255);
    // Frame 23 of the 24 that make up 0.4 s, so the transition is still on. The next frame ends
    // it.
    stage.frames(11);
    EXPECT_TRUE(d->isInTransition());
    stage.frames(1);
    // When the fade ends, b goes from being shown by the transition to being the running scene,
    // without exiting or entering again.
    EXPECT_EQ(b->exits, 0);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(j, (std::vector<std::string>{"enter b", "exit a"}));
    EXPECT_EQ(b->arrivals, 1);
    stage.tap({10, 10});
    EXPECT_EQ(touches, 1);
}

TEST(Director, KeysReachBothScenesDuringAFadeThenOnlyTheNewOne) {
    std::vector<std::string> heard;
    Stage stage;
    Director* d = Director::getInstance();
    auto listenOn = [&](Scene* scene, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        // The name is copied into the handler because the parameter refers to a temporary string
        // that is gone once listenOn returns.
        l->onKeyReleased = [&heard, name](EventKeyboard::KeyCode, Event*) { heard.push_back(name); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    };
    Scene* a = Scene::create();
    listenOn(a, "a");
    stage.run(a);
    Scene* b = Scene::create();
    listenOn(b, "b");
    d->replaceScene(TransitionFade::create(0.4f, b, Color3B(41, 79, 81)));
    stage.frames(6);
    stage.key(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));  // the incoming scene ranks on top
    // Longer than the 0.4 s fade, so a has left the stage and its listener must no longer hear
    // keys.
    stage.advance(0.5f);
    heard.clear();
    stage.key(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST(Director, FadeDrawsTheOldSceneThenTheNewUnderTheColour) {
    std::vector<std::string> j;
    Stage stage;
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    a->addChild(Label::createWithSystemFont("old", "DejaVu Sans", 20));
    stage.run(a);
    Scene* b = Scene::create();
    Sprite* box = Sprite::create();
    // With a rectangle but no texture the sprite is drawn as a filled box, the letter r in the
    // trace. The label gives t.
    box->setTextureRect(Rect(0, 0, 10, 10));
    b->addChild(box);
    d->replaceScene(TransitionFade::create(0.4f, b, Color3B(41, 79, 81)));
    // One frame for the change and two of the fade: still in the first half, where the old scene
    // is drawn.
    stage.frames(3);
    EXPECT_EQ(stage.renderer().trace(), "tr");  // old label, then the overlay
    // 17 fade frames are 0.283 s, past the 0.2 s midpoint, so the new scene has taken the old
    // one's place.
    stage.frames(15);
    EXPECT_EQ(stage.renderer().trace(), "rr");  // new box, then the overlay
    Sprite* overlay = Sprite::create();
    overlay->setTextureRect(Rect(0, 0, 4, 4));
    d->getRunningScene()->addChild(overlay);  // the transition is the running scene now
    stage.step();
    EXPECT_EQ(stage.renderer().trace(), "rrr");  // new box, the colour, then what was attached on top
    // This makes 28 fade frames, more than the 24 needed. The sprite attached to the transition
    // goes away with it, leaving only the box.
    stage.frames(10);
    EXPECT_EQ(stage.renderer().trace(), "r");
}

TEST(Director, StoppedAnimationNeitherUpdatesNorDraws) {
    Stage stage;
    Director* d = Director::getInstance();
    stage.run(Scene::create());
    int ticks = 0;
    stage.scene()->scheduleUpdate();
    stage.scene()->schedule([&](float) { ++ticks; }, "t");
    stage.step();
    d->stopAnimation();
    stage.frames(10);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(stage.renderer().lastFrame().frames, 1);
    d->startAnimation();
    // The ten stopped frames are not made up for: one step adds one tick and one drawn frame.
    stage.step();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(stage.renderer().lastFrame().frames, 2);
}

TEST(Director, AfterDrawHookMayClearOrReplaceItselfWhileRunning) {
    Stage stage;
    Director* d = Director::getInstance();
    stage.run(Scene::create());
    std::vector<std::string> calls;
    auto tag = std::make_shared<std::string>("once");
    // Replacing the stored hook could destroy the closure that is still running, along with its
    // captures. Reading the tag after the replacement checks that the running hook survives until
    // it returns.
    d->setAfterDrawHook([d, &calls, tag] {
        d->setAfterDrawHook([&calls] { calls.push_back("replacement"); });
        calls.push_back(*tag);  // still its own captures after replacing itself
    });
    stage.frames(2);
    d->setAfterDrawHook([d, &calls, tag] {
        d->setAfterDrawHook(nullptr);
        calls.push_back(*tag + " more");
    });
    // The second of these frames has no hook left, so "once more" is recorded a single time.
    stage.frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "replacement", "once more"}));
}

TEST(Director, ViewGivesTheVisibleSizeContextAttributesAndScissor) {
    Stage stage{{720, 1280}};
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getVisibleSize(), Size(720, 1280));
    GLContextAttrs attrs{8, 8, 8, 8, 24, 8, 0};
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);

    // A clipped node the way a scroll view does it: enable, set, draw, disable; nested views intersect.
    struct Clipped : Node {
        Rect clip;
        // Members rather than locals, because the renderer is given their addresses and runs them
        // after visit has returned.
        CustomCommand before, after;
        void visit(Renderer* r, const AffineTransform& t, uint32_t f) override {
            GLView* v = Director::getInstance()->getOpenGLView();
            before.init(getGlobalZOrder());
            // The scissor is set when the renderer reaches this command, not during the visit. Set
            // right away, it would not line up with the children's drawing, which is also queued.
            before.func = [this, v] {
                v->setScissorEnabled(true);
                v->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
            };
            r->addCommand(&before);
            Node::visit(r, t, f);
            // Queued after the children, so the clip covers their drawing and ends behind it.
            after.init(getGlobalZOrder());
            after.func = [v] { v->setScissorEnabled(false); };
            r->addCommand(&after);
        }
    };
    Scene* scene = Scene::create();
    auto* outer = new Clipped();
    outer->autorelease();
    outer->clip = Rect(0, 0, 100, 100);
    auto* inner = new Clipped();
    inner->autorelease();
    // Spans 50 to 150 on both axes. Cut by the outer 0 to 100, that leaves the 50 by 50 square at
    // (50, 50) expected below.
    inner->clip = Rect(50, 50, 100, 100);
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 5, 5));
    inner->addChild(s);
    outer->addChild(inner);
    scene->addChild(outer);
    stage.run(scene);
    std::vector<Rect> seen;
    struct Spy : NullRenderer {
        std::vector<Rect>* seen;
        void drawFilledRect(const FilledRect& r) override {
            // Notes the scissor in force at the moment of drawing. A rectangle of -1s records that
            // none was set, so an unclipped draw cannot pass for a clipped one.
            NullRenderer::drawFilledRect(r);
            seen->push_back(currentScissor() ? *currentScissor() : Rect(-1, -1, -1, -1));
        }
    };
    auto spy = std::make_unique<Spy>();
    // Done before the move below, which hands the renderer to the director and leaves this pointer
    // null.
    spy->seen = &seen;
    d->setRenderer(std::move(spy));
    stage.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Rect(50, 50, 50, 50));
    EXPECT_FALSE(d->getOpenGLView()->isScissorEnabled());
}

TEST(Director, HttpResponsesArriveOnTheNextFrame) {
    Stage stage;
    stage.run(Scene::create());
    stage.http().scriptOk("http://time.example/now", "{\"t\":1}");
    std::vector<HttpResponse> got;
    HttpRequest req;
    req.url = "http://time.example/now";
    req.tag = "time";
    HttpClient::getInstance()->send(req, [&](const HttpResponse& r) { got.push_back(r); });
    // The request object is reused. The first response must still answer the first address, so
    // changing it after send must not affect what was sent.
    req.url = "http://unscripted.example/";
    HttpClient::getInstance()->send(req, [&](const HttpResponse& r) { got.push_back(r); });
    // Callbacks do not run inside send, not even for a scripted answer.
    EXPECT_TRUE(got.empty());
    stage.step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].succeed);
    EXPECT_EQ(got[0].responseCode, 200);
    EXPECT_EQ(got[0].body, "{\"t\":1}");
    EXPECT_EQ(got[0].tag, "time");
    // An address with no script fails with code 0, yet its callback still runs and the request is
    // still recorded.
    EXPECT_FALSE(got[1].succeed);
    EXPECT_EQ(got[1].responseCode, 0);
    EXPECT_EQ(stage.http().requests().size(), 2u);
}

TEST(Director, ResetLeavesNothingRunning) {
    { Stage warmUp; }  // the view made by the first stage stays for the process
    int64_t before = Ref::liveCount();
    {
        std::vector<std::string> j;
        Stage stage;
        stage.run(CountingScene::create(&j, "a"));
        Director::getInstance()->pushScene(CountingScene::create(&j, "b"));
        stage.step();
        // A 1 s fade is only just under way when the stage closes, so the running transition, the
        // incoming scene and the one lower in the stack all have to be released for the count to
        // match.
        Director::getInstance()->replaceScene(TransitionFade::create(1.f, CountingScene::create(&j, "c")));
        stage.step();
    }
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}
