// Ownership, draw order, enter/exit hooks and removal from inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Counts its hooks and notes its destruction.
class Probe : public Node {
  public:
    // The returned probe is autoreleased, so the caller owns no reference: it lives past the frame
    // only if a parent or a retain() holds it. Without a journal the hooks still count, but
    // nothing is written.
    static Probe* create(std::vector<std::string>* journal = nullptr, const std::string& name = "") {
        Probe* p = new Probe();
        p->journal_ = journal;
        p->setName(name);
        p->autorelease();
        return p;
    }
    // The Node part is destroyed after this body, so getName() still works here. The journal must
    // outlive the probe, which is why tests that pass one declare it before the Stage.
    ~Probe() override {
        if (journal_) journal_->push_back("~" + getName());
    }
    // An override replaces the base hook, so Node::onEnter() has to be called by hand or the
    // node's own enter handling is skipped. The same goes for onExit() below.
    void onEnter() override {
        Node::onEnter();
        ++enters;
        if (journal_) journal_->push_back("enter " + getName());
    }
    void onExit() override {
        Node::onExit();
        ++exits;
        if (journal_) journal_->push_back("exit " + getName());
    }
    // Writes a line instead of drawing, so the order of journal entries is the order of the draw
    // calls, and a node that is skipped leaves no entry.
    void draw(Renderer*, const AffineTransform&, uint32_t) override {
        if (journal_) journal_->push_back("draw " + getName());
    }
    int enters = 0;
    int exits = 0;

  private:
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace

TEST(Node, UnreferencedNodeIsFreedAtTheEndOfTheFrame) {
    std::vector<std::string> journal;  // outlives the stage: destructors write to it
    Stage stage;
    stage.run(Scene::create());
    Probe::create(&journal, "loose");
    Node* kept = Probe::create(&journal, "kept");
    // The scene is already running, so adding the child enters it at once, before any step.
    stage.scene()->addChild(kept);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter kept"}));  // the loose one lives to the frame end
    stage.step();
    // Within one step the drawing comes first and the autoreleased objects go afterwards. "loose"
    // was never drawn because it has no parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter kept", "draw kept", "~loose"}));
    // The autorelease has been settled by now, so the one reference left is the parent's.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

TEST(Node, RemovingWithCleanupStopsActionsAndSchedulesAndFreesIt) {
    std::vector<std::string> journal;  // outlives the stage: destructors write to it
    Stage stage;
    stage.run(Scene::create());
    Probe* p = Probe::create(&journal, "p");
    stage.scene()->addChild(p);
    int ticks = 0;
    p->schedule([&](float) { ++ticks; }, "tick");
    p->runAction(MoveBy::create(1.f, {100, 0}));
    stage.step();
    EXPECT_EQ(ticks, 1);
    // Holds the probe through its removal. Without this the parent's reference would be the last
    // one and the checks below would read a freed object.
    p->retain();
    p->removeFromParentAndCleanup(true);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(p->isScheduled("tick"));
    EXPECT_EQ(p->exits, 1);
    // The step above already settled the autorelease and the removal dropped the parent's
    // reference, so this release is the last and destroys the probe at once, with no frame end
    // needed.
    p->release();
    EXPECT_EQ(journal.back(), "~p");
    // Another frame shows that the callback is really gone and not merely reported as unscheduled:
    // ticks stays at 1.
    stage.step();
    EXPECT_EQ(ticks, 1);
}

TEST(Node, RemovingWithoutCleanupKeepsActionsForReAdding) {
    Stage stage;
    stage.run(Scene::create());
    Node* n = Node::create();
    stage.scene()->addChild(n);
    // 60 units in one second make 1 unit per step of 1/60 s, the distance the final check expects.
    n->runAction(MoveBy::create(1.f, {60, 0}));
    stage.step();
    // Removal drops the parent's reference, so the test needs its own until the scene takes the
    // node back; the release() after re-adding balances it.
    n->retain();
    n->removeFromParentAndCleanup(false);
    stage.step();  // off stage: paused
    // Read after the step spent off stage, so the final check measures just the one step that
    // follows re-adding.
    float x = n->getPositionX();
    stage.scene()->addChild(n);
    n->release();
    stage.step();
    EXPECT_NEAR(n->getPositionX(), x + 1.f, 1e-3f);
}

TEST(Node, SiblingsDrawByZThenArrivalNegativeBeforeParent) {
    std::vector<std::string> journal;
    Stage stage;
    Scene* scene = Scene::create();
    Probe* parent = Probe::create(&journal, "parent");
    scene->addChild(parent);
    // The children are added out of z order on purpose (1, -1, 0, 1), so drawing them in plain
    // arrival order would fail the check.
    parent->addChild(Probe::create(&journal, "z1a"), 1);
    parent->addChild(Probe::create(&journal, "z-1"), -1);
    parent->addChild(Probe::create(&journal, "z0"), 0);
    parent->addChild(Probe::create(&journal, "z1b"), 1);
    Probe* hidden = Probe::create(&journal, "hidden");
    // With z 2 this one would be drawn last. Its absence from the expected list shows that
    // invisible nodes are skipped.
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    stage.run(scene);
    // Running the scene wrote the enter lines; they are dropped so that the comparison sees draws
    // alone.
    journal.clear();
    stage.step();
    // Negative z comes before the parent's own draw, zero and above after it. The two children
    // with z 1 keep the order in which they were added.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"draw z-1", "draw parent", "draw z0", "draw z1a", "draw z1b"}));
    // Reordering counts as a new arrival among equals.
    parent->getChildByName("z1a")->setLocalZOrder(1);
    // The z value given was the one it already had, yet "z1a" now goes behind "z1b".
    journal.clear();
    stage.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"draw z-1", "draw parent", "draw z0", "draw z1b", "draw z1a"}));
}

TEST(Node, EnterAndExitFollowTheRunningScene) {
    Stage stage;
    Scene* scene = Scene::create();
    Probe* early = Probe::create();
    RefPtr<Node> keepEarly(early);  // read after its scene is gone
    scene->addChild(early);
    // Belonging to a scene is not enough: hooks wait until that scene runs.
    EXPECT_FALSE(early->isRunning());
    stage.run(scene);
    EXPECT_EQ(early->enters, 1);
    Probe* late = Probe::create();
    Probe* grandchild = Probe::create();
    RefPtr<Node> keepGrandchild(grandchild);
    // Joined while neither node is on a scene, so the grandchild can only be entered through its
    // parent, when that parent is added to the running scene.
    late->addChild(grandchild);
    scene->addChild(late);
    EXPECT_EQ(late->enters, 1);
    EXPECT_EQ(grandchild->enters, 1);
    EXPECT_TRUE(grandchild->isRunning());
    // Replacing the scene exits the old tree and lets go of it. The two RefPtrs keep the probes
    // readable for the checks that follow; "late" has none and is not touched again.
    stage.run(Scene::create());
    EXPECT_EQ(early->exits, 1);
    EXPECT_EQ(grandchild->exits, 1);
}

TEST(Node, TagsNamesAndChildLookup) {
    Stage stage;
    Node* root = Node::create();
    Node* a = Node::create();
    // The third argument is a tag when it is an int and a name when it is a string, as in the next
    // addChild().
    root->addChild(a, 3, 890);
    Node* b = Node::create();
    root->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(root->getChildByTag(890), a);
    EXPECT_EQ(a->getLocalZOrder(), 3);
    EXPECT_EQ(root->getChildByName("bee"), b);
    EXPECT_EQ(root->getChildByTag(1), nullptr);
    EXPECT_EQ(a->getParent(), root);
    root->addChild(a);  // already has a parent: refused with a log line
    EXPECT_TRUE(stage.logContains("ENGINE :: addChild failed"));
    // The refused call neither listed the child a second time nor removed it.
    EXPECT_EQ(root->getChildrenCount(), 2u);
    root->removeChildByTag(890);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST(Node, AddChildRefusesTheNodeItselfAndEveryAncestorInEveryBuild) {
    Stage stage;
    stage.run(Scene::create());
    Node* grandparent = Node::create();
    stage.scene()->addChild(grandparent);
    Node* parent = Node::create();
    grandparent->addChild(parent);
    Node* node = Node::create();
    parent->addChild(node);
    // Each would close a loop; the scene is a root, so the has-a-parent check alone misses it.
    const std::string refusal =
        "ENGINE :: addChild failed for a node that is the parent itself or one of its ancestors "
        "(a node cannot contain itself: add it to a node outside this branch)";
    // Covers the node itself and each level above it up to the scene. The cast gives the braced
    // list a single element type.
    for (Node* loop : {node, parent, grandparent, static_cast<Node*>(stage.scene())}) {
        stage.clearLog();
        node->addChild(loop);
        node->addChild(loop, 0, std::string("by name"));
        // The log is cleared in each round, so this demands exactly one line from each of the two
        // addChild() forms and nothing else.
        EXPECT_EQ(stage.log(), (std::vector<std::string>{refusal, refusal}));
    }
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getParent(), grandparent);
    // getScene() climbs through the parents, so a loop in the tree would keep it from returning.
    EXPECT_EQ(node->getScene(), stage.scene());  // the walk up the tree still ends
    stage.step();
}

TEST(Node, RemovesItselfFromInsideItsOwnCallbacks) {
    std::vector<std::string> journal;  // outlives the stage: destructors write to it
    Stage stage;
    stage.run(Scene::create());

    // Takes itself out of the tree in its per-frame update. The journal then shows both the state
    // right after the removal and the moment of destruction.
    struct SelfRemover : public Node {
        std::vector<std::string>* journal = nullptr;
        void update(float) override {
            removeFromParentAndCleanup(true);
            // Still safe to touch members after removal: freed at the end of the frame.
            journal->push_back(std::string("after removal ") + (isRunning() ? "running" : "stopped"));
        }
        ~SelfRemover() override { journal->push_back("freed"); }
    };
    auto* updater = new SelfRemover();
    updater->journal = &journal;
    // Hands the reference from new to the frame's end, leaving the scene as the owner until
    // update() removes the node.
    updater->autorelease();
    stage.scene()->addChild(updater);
    updater->scheduleUpdate();

    Node* viaSchedule = Node::create();
    stage.scene()->addChild(viaSchedule);
    int runs = 0;
    // The pointer is captured by value while runs is captured by reference, so the count can be
    // read after the node has gone.
    viaSchedule->schedule(
        [&, viaSchedule](float) {
            ++runs;
            viaSchedule->removeFromParentAndCleanup(true);
        },
        "gone");
    Node* viaAction = Node::create();
    stage.scene()->addChild(viaAction);
    // The 0.01 s delay is shorter than one step of about 0.0167 s, so the delay ends and
    // RemoveSelf runs within the first step. The nullptr ends the argument list.
    viaAction->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create(), nullptr));

    stage.step();
    // Both entries come from a single step: the node had stopped running as soon as it was
    // removed, but was destroyed only after update() had returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"after removal stopped", "freed"}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
    stage.step();
    EXPECT_EQ(runs, 1);
}

TEST(Node, RemovingTheRunningSceneNodesDuringAnUpdatePassDoesNotDisturbIt) {
    Stage stage;
    stage.run(Scene::create());
    std::vector<int> order;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    for (Node* n : {a, b, c}) stage.scene()->addChild(n);
    // Scheduled first and so called first, which means b is removed while its own callback is
    // still due in the same pass.
    a->schedule(
        [&](float) {
            order.push_back(1);
            b->removeFromParentAndCleanup(true);  // b's pending callback must not run
        },
        "a");
    b->schedule([&](float) { order.push_back(2); }, "b");
    c->schedule([&](float) { order.push_back(3); }, "c");
    stage.step();
    // The missing 2 shows that b was skipped, and the 3 that the pass went on to c after the
    // removal.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Node, LiveObjectCountReturnsToItsStartAfterAStage) {
    { Stage warmUp; }  // the view made by the first stage stays for the process
    // Taken after the warm-up stage, so that the view it leaves behind is already in the count.
    int64_t before = Ref::liveCount();
    {
        Stage stage;
        Scene* scene = Scene::create();
        for (int i = 0; i < 10; ++i) {
            Sprite* s = Sprite::create();
            // An endless action and a schedule never finish by themselves, so the count can return
            // to its start only if tearing down the stage releases them.
            s->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
            s->schedule([](float) {}, "x");
            scene->addChild(s);
        }
        stage.run(scene);
        stage.advance(0.2f);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
