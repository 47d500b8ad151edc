// One-by-one touch dispatch: order, claiming, swallowing, routing of moves and ends, and changes
// to the tree or the listeners while a touch is being delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Checks who hears a touch, key, mouse or tilt event, and in what order. The fixture runs an empty
// scene, and its box() helper adds sprites whose listeners write each call to a shared log; a test
// then plays fingers through the stage and compares the log line by line. A listener that returns
// true from onTouchBegan claims that finger and gets its later events, and a swallowing one also
// keeps the touch from those asked after it. The InputListeners tests at the end build their own
// stage and use events that are not claimed.
struct TouchStage : ::testing::Test {
    std::vector<std::string> log;  // outlives the stage
    Stage stage{{1080, 1920}};
    void SetUp() override { stage.run(Scene::create()); }

    // A 100 x 100 box at the given centre whose listener claims touches inside it.
    Sprite* box(const std::string& name, Vec2 centre, Node* parent = nullptr, int z = 0,
                bool swallow = true) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 100, 100));
        s->setPosition(centre);
        s->setName(name);
        (parent ? parent : stage.scene())->addChild(s, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, s, name](Touch* t, Event*) {
            // The bounding box is in the parent's coordinates, so the touch is converted to that
            // space first. For a child at (50, 50) in a box centred on (500, 500), a tap at (500,
            // 500) becomes (50, 50) and hits.
            bool inside =
                s->getBoundingBox().containsPoint(s->getParent()->convertToNodeSpace(t->getLocation()));
            log.push_back((inside ? "began " : "missed ") + name);
            return inside;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back("moved " + name); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back("ended " + name); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back("cancelled " + name); };
        // Tying the listener to the sprite makes the drawing order decide its turn, and leaves it
        // out while the sprite is off stage or hidden.
        s->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        return s;
    }
};

using Touches = TouchStage;

}  // namespace

// None of the three swallows, so one tap shows the full order. The ends arrive in the same order
// as the begans.
TEST_F(Touches, TopmostIsAskedFirstByZOrderThenArrival) {
    box("low", {500, 500}, nullptr, 0, false);
    box("high", {500, 500}, nullptr, 5, false);
    box("mid_late", {500, 500}, nullptr, 0, false);  // same z as low, arrived later: drawn above it
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began high", "began mid_late", "began low", "ended high",
                                             "ended mid_late", "ended low"}));
}

// Both boxes swallow and share z 0, so the later one is asked first and its claim ends the search.
TEST_F(Touches, SwallowingClaimerHidesTheTouchFromListenersBelow) {
    box("below", {500, 500});
    box("above", {500, 500});
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began above", "ended above"}));
    log.clear();
    // The boxes span 450 to 550, so x = 560 misses them. A listener that returns false swallows
    // nothing, whatever its flag says, and the next one is still asked.
    stage.tap({560, 500});  // outside both: everyone is asked, nobody claims
    EXPECT_EQ(log, (std::vector<std::string>{"missed above", "missed below"}));
}

TEST_F(Touches, NestedChildDrawnOverItsParentIsAskedFirst) {
    Sprite* parent = box("parent", {500, 500});
    box("child", {50, 50}, parent);  // centred on the parent
    // Added last but at z -1, behind its parent. If arrival counted for more than z, the log would
    // start with this one.
    box("under", {50, 50}, parent, -1);
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began child", "ended child"}));
}

// Only onTouchBegan tests the position. Moves and ends follow the claim made for that finger id,
// so a hears its move at (900, 900) although its box spans 150 to 250.
TEST_F(Touches, MovesAndEndGoOnlyToTheClaimersOfThatFinger) {
    box("a", {200, 200});
    box("b", {800, 800});
    stage.touchDown(0, {200, 200});
    stage.touchDown(1, {800, 800});
    stage.touchMove(0, {900, 900});  // dragged over b: still a's
    stage.touchUp(1, {800, 800});
    stage.touchUp(0, {900, 900});
    // b arrived later so it is asked first; finger 1 is swallowed by b before a sees it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"missed b", "began a", "began b", "moved a", "ended b", "ended a"}));
}

TEST_F(Touches, ListenerMayChooseToSwallowPerTouchInsideBegan) {
    box("below", {500, 500}, nullptr, 0, false);
    Sprite* top = Sprite::create();
    stage.scene()->addChild(top, 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, l](Touch* t, Event*) {
        // The flag is read after onTouchBegan returns, so setting it here decides about this very
        // touch: 510 is swallowed, 490 passes on. It has to be set on every touch, because the
        // value stays on the listener.
        l->setSwallowTouches(t->getLocation().x > 500);
        log.push_back("top");
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    stage.tap({510, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"top"}));
    log.clear();
    stage.tap({490, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"top", "began below", "ended below"}));
}

TEST_F(Touches, InvisibleAncestorHidesButTransparencyDoesNot) {
    Node* hiddenParent = Node::create();
    // The box under this node stays visible itself; the dispatcher has to look at its ancestors to
    // leave it out. At z 10 it would otherwise be asked first.
    hiddenParent->setVisible(false);
    stage.scene()->addChild(hiddenParent, 10);
    box("hidden", {500, 500}, hiddenParent, 0, false);
    Sprite* clear = box("transparent", {500, 500}, nullptr, 0, false);
    clear->setOpacity(0);
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began transparent", "ended transparent"}));
}

TEST_F(Touches, PanelHiddenByAnEarlierHandlerTakesNoMoreOfThatTouch) {
    Node* panel = Node::create();
    stage.scene()->addChild(panel);
    box("in panel", {500, 500}, panel, 0, false);
    Sprite* closer = Sprite::create();
    stage.scene()->addChild(closer, 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("closer hides the panel");
        panel->setVisible(false);
        // Returning false rules out claiming and swallowing as the cause, so only the panel's new
        // visibility can keep its box from being asked. That means visibility is checked at each
        // listener's turn, not once when the touch starts.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, closer);
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"closer hides the panel"}));
}

TEST_F(Touches, OffStageNodesAreIgnoredUntilTheyJoin) {
    // The reference keeps the sprite alive through the first tap, when no parent holds it yet.
    RefPtr<Sprite> offstage(Sprite::create());
    offstage->setTextureRect(Rect(0, 0, 2000, 2000));
    int began = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts and claims without looking at the position, so began tells only whether the
    // dispatcher asked this listener.
    l->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, offstage.get());
    stage.tap({500, 500});
    EXPECT_EQ(began, 0);
    // Joining the stage is enough: the listener registered earlier is not added again.
    stage.scene()->addChild(offstage.get());
    stage.tap({500, 500});
    EXPECT_EQ(began, 1);
}

TEST_F(Touches, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    Sprite* lower = box("lower", {500, 500}, nullptr, 0, false);
    Sprite* upper = Sprite::create();
    stage.scene()->addChild(upper, 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("upper removes lower's listener");
        // Takes a listener out of the list that is being walked. The lower box is still on stage,
        // visible and under the finger, so it would log a began if the dispatcher kept using the
        // old list.
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(lower);
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended upper"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, upper);
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"upper removes lower's listener", "ended upper"}));
}

// The listener goes while its finger is still down. The claim is dropped silently: neither the
// move, the end nor a cancel reaches it.
TEST_F(Touches, ClaimerRemovingItselfGetsNoMoreOfTheTouch) {
    Sprite* s = box("self", {500, 500});
    stage.touchDown(0, {500, 500});
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(s);
    stage.touchMove(0, {510, 500});
    stage.touchUp(0, {510, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began self"}));
}

TEST_F(Touches, NodeDestroyedInsideItsOwnHandlerIsSafe) {
    Sprite* doomed = Sprite::create();
    doomed->setTextureRect(Rect(0, 0, 2000, 2000));
    stage.scene()->addChild(doomed, 1);
    box("below", {500, 500}, nullptr, 0, false);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, doomed](Touch*, Event*) {
        // Drops the parent's hold on the node whose handler is running. The next line still reads
        // the node, so it must live until the handler returns.
        doomed->removeFromParentAndCleanup(true);
        log.push_back(std::string("doomed still readable: ") + doomed->getName());
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended doomed"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, doomed);
    stage.touchDown(0, {500, 500});
    stage.step();  // frees it
    stage.touchUp(0, {500, 500});
    // Its claim went with it; the touch was not swallowed so the box below saw it.
    EXPECT_EQ(log, (std::vector<std::string>{"doomed still readable: ", "began below", "ended below"}));
}

// Negative fixed priorities come before the scene graph and positive ones after it. The loop
// registers 5 before -5, so the expected log also shows that the number decides, not the order of
// registration.
TEST_F(Touches, FixedPrioritiesWrapTheSceneGraph) {
    box("graph", {500, 500}, nullptr, 0, false);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int p : {5, -5}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, p](Touch*, Event*) {
            // The comma expression logs and then yields false, so neither fixed listener claims
            // the touch and only the graph box gets an end.
            return log.push_back("fixed " + std::to_string(p)), false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, p);
    }
    stage.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -5", "began graph", "fixed 5", "ended graph"}));
}

TEST_F(Touches, CancelledTouchGoesToTheCancelHandler) {
    box("a", {500, 500});
    stage.touchDown(0, {500, 500});
    stage.touchCancel(0, {500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began a", "cancelled a"}));
    // A cancel has to forget the finger just as an end does, or it would still count as down.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->getActiveTouches().empty());
}

TEST_F(Touches, TouchKnowsWhereItStartedAndWhereItWas) {
    Vec2 start, prev, now;
    Sprite* s = Sprite::create();
    stage.scene()->addChild(s);
    auto* l = EventListenerTouchOneByOne::create();
    // Moves go only to claimers, so without returning true for finger 0 the handler below would
    // not run.
    l->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 0; };
    // Each move overwrites the three values, so the checks see the second one: the start stays
    // (10, 10), the previous point is the first move's (20, 10) and the current one is (30, 15).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
    };
    s->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
    stage.touchDown(0, {10, 10});
    stage.touchMove(0, {20, 10});
    stage.touchMove(0, {30, 15});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(prev, Vec2(20, 10));
    EXPECT_EQ(now, Vec2(30, 15));
}

TEST(InputListeners, KeyboardMouseAndAccelerationReachEveryListenerOnStage) {
    std::vector<std::string> log;
    Stage stage;
    stage.run(Scene::create());
    Node* a = Node::create();
    Node* b = Node::create();
    b->setVisible(false);  // visibility does not matter for keys
    stage.scene()->addChild(a);
    stage.scene()->addChild(b);
    // Held by this reference alone and never added to the scene, so its key listener must stay
    // silent.
    RefPtr<Node> off(Node::create());
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (Node* n : {a, b, off.get()}) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [&log, n, a](EventKeyboard::KeyCode code, Event*) {
            // Every node other than a logs as b, so a call to the off-stage node would show up as
            // an extra "b key 6".
            log.push_back(std::string(n == a ? "a" : "b") + " key " + std::to_string(int(code)));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(k, n);
    }
    stage.key(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"b key 6", "a key 6"}));

    auto* m = EventListenerMouse::create();
    m->onMouseDown = [&](EventMouse* e) {
        log.push_back("mouse " + std::to_string(int(e->getMouseButton())) + " at " +
                      std::to_string(int(e->getCursorX())));
    };
    m->onMouseScroll = [&](EventMouse* e) {
        log.push_back("scroll " + std::to_string(int(e->getScrollY())));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(m, a);
    // The mouse and tilt events are handed straight to the view, which queues them. The log still
    // holds just the two key lines until step() delivers all three in the order they came in.
    EventMouse down(EventMouse::MouseEventType::MOUSE_DOWN);
    down.setMouseButton(EventMouse::MouseButton::BUTTON_RIGHT);
    down.setCursorPosition(40, 50);
    Director::getInstance()->getOpenGLView()->handleMouse(down);
    EventMouse wheel(EventMouse::MouseEventType::MOUSE_SCROLL);
    wheel.setScrollData(0, -3);
    Director::getInstance()->getOpenGLView()->handleMouse(wheel);
    Device::setAccelerometerEnabled(true);
    auto* acc = EventListenerAcceleration::create(
        [&](Acceleration* x, Event*) { log.push_back("tilt " + std::to_string(int(x->x * 90))); });
    // A reading of 0.5 gives 0.5 * 90 = 45 in the log.
    dispatcher->addEventListenerWithSceneGraphPriority(acc, a);
    Acceleration reading;
    reading.x = 0.5;
    Director::getInstance()->getOpenGLView()->handleAcceleration(reading);
    EXPECT_EQ(log.size(), 2u);  // queued: nothing before the next frame
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b key 6", "a key 6", "mouse 1 at 40", "scroll -3", "tilt 45"}));
}

TEST(InputListeners, NodeTakenOffStageByAnEarlierKeyHandlerHearsNoMore) {
    std::vector<std::string> log;
    Stage stage;
    stage.run(Scene::create());
    RefPtr<Node> below(Node::create());  // kept alive after it leaves the stage
    Node* dialog = Node::create();
    stage.scene()->addChild(below.get());
    // At z 1 the dialog is asked before the node at z 0, so its handler runs while the other
    // listener is still waiting for its turn.
    stage.scene()->addChild(dialog, 1);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* closes = EventListenerKeyboard::create();
    closes->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) {
        log.push_back("dialog closes the screen below");
        // The node stays alive through its RefPtr, so it is leaving the stage, not being
        // destroyed, that has to silence it.
        below->removeFromParentAndCleanup(false);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(closes, dialog);
    auto* hears = EventListenerKeyboard::create();
    hears->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("below hears it"); };
    dispatcher->addEventListenerWithSceneGraphPriority(hears, below.get());
    stage.key(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog closes the screen below"}));
}
