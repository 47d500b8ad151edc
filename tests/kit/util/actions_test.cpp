/*
 * Runs the action helpers on small node trees in a live scene and moves time forward by hand
 * through the stage. Timed helpers are checked by stepping to just before and just after a
 * deadline, while the recursive callback walk is checked at once, since it finishes within the
 * call. Results are read from counters, node positions or the order of visited names.
 */
#include "kit/util/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/interval_actions.h"
#include "engine/scene/scene.h"
#include "support/stage.h"

namespace {

// The scene is running before a test adds nodes to it, so actions started on those nodes progress
// as the stage advances.
class KitActions : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = eng::Scene::create();
        stage.run(scene);
    }
    // A named node under parent.
    eng::Node* add(eng::Node* parent, const std::string& name) {
        auto* node = eng::Node::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    Stage stage;
    eng::Scene* scene = nullptr;
};

TEST_F(KitActions, DelayedCallbackFiresOnceAfterItsDelayAndStopsByTag) {
    int fired = 0;
    int cancelled = 0;
    auto* node = add(scene, "n");
    vrk::runDelayedCallback(
        node, [&] { ++fired; }, 0.5f, 7);
    vrk::runDelayedCallback(
        node, [&] { ++cancelled; }, 0.5f, 8);
    // Both callbacks sit on the same node with the same delay and differ only in tag, so stopping
    // 8 must leave 7 running.
    node->stopActionByTag(8);

    // The steps straddle the 0.5 s delay: nothing at 0.45 s, one call by 0.55 s, and no repeat a
    // second later.
    stage.advance(0.45f);
    EXPECT_EQ(fired, 0);
    stage.advance(0.1f);
    EXPECT_EQ(fired, 1);
    stage.advance(1.f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);

    // delayedCallback alone runs nothing until a node runs it.
    int later = 0;
    // The RefPtr keeps the sequence alive during the advance, while no node holds it yet.
    eng::RefPtr<eng::Sequence> sequence = vrk::delayedCallback(0.1f, [&] { ++later; });
    stage.advance(0.2f);
    EXPECT_EQ(later, 0);
    node->runAction(sequence.get());
    stage.advance(0.2f);
    EXPECT_EQ(later, 1);
}

TEST_F(KitActions, RecursiveActionMovesTheWholeTreeWithClones) {
    auto* root = add(scene, "root");
    auto* child = add(root, "child");
    auto* grandchild = add(child, "grandchild");
    auto* sibling = add(root, "sibling");
    eng::RefPtr<eng::MoveBy> move = eng::MoveBy::create(0.2f, eng::Vec2(10.f, 0.f));
    vrk::runRecursiveAction(root, move.get());
    stage.advance(0.5f);
    // Positions are relative to the parent, so each node reads 10 although the grandchild has
    // travelled 30 in the scene (10 from root, 10 from child, 10 of its own).
    for (auto* node : {root, child, grandchild, sibling}) {
        EXPECT_FLOAT_EQ(node->getPositionX(), 10.f) << node->getName();
    }
    EXPECT_EQ(move->getTarget(), nullptr);  // the given action itself never ran
}

TEST_F(KitActions, RecursiveCallbackVisitsParentsBeforeChildrenInChildOrder) {
    auto* root = add(scene, "root");
    auto* a = add(root, "a");
    add(a, "a1");
    add(a, "a2");
    add(root, "b");
    std::vector<std::string> visited;
    vrk::runRecursiveCallback(root, [&](eng::Node* n) { visited.push_back(n->getName()); });
    // The walk goes depth first: the whole subtree of a comes before its sibling b.
    EXPECT_EQ(visited, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));

    // A callback that removes the node it is given does not disturb the walk.
    visited.clear();
    vrk::runRecursiveCallback(root, [&](eng::Node* n) {
        visited.push_back(n->getName());
        // Removing a1 shortens the child list of a in mid-walk; a2 must still be visited, and a is
        // left with that one child.
        if (n->getName() == "a1") n->removeFromParentAndCleanup(true);
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));
    EXPECT_EQ(a->getChildrenCount(), 1u);

    // An empty callback is not skipped quietly: calling it raises the standard exception, which
    // reaches the caller.
    EXPECT_THROW(vrk::runRecursiveCallback(root, std::function<void(eng::Node*)>()), std::bad_function_call);
}

}  // namespace
