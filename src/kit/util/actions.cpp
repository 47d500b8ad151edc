/*
 * Builds delayed callbacks from engine sequences and applies actions or callbacks to a whole node
 * tree. Both tree walks recurse over a copied child list, so their depth on the stack follows the
 * depth of the tree.
 */
#include "kit/util/actions.h"

#include <vector>

#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"

namespace vrk {
namespace {

// The children as they are now, kept alive while a callback may remove some of them.
std::vector<eng::RefPtr<eng::Node>> snapshotChildren(eng::Node* node) {
    std::vector<eng::RefPtr<eng::Node>> children;
    for (auto* child : node->getChildren()) children.emplace_back(child);
    return children;
}

}  // namespace

eng::Sequence* delayedCallback(float delay, const std::function<void()>& callback) {
    return eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(callback));
}

void runDelayedCallback(eng::Node* node, const std::function<void()>& callback, float delay, int tag) {
    auto* action = delayedCallback(delay, callback);
    action->setTag(tag);
    node->runAction(action);
}

void runRecursiveAction(eng::Node* node, eng::ActionInterval* action) {
    // The template is passed down unchanged and only clones run.
    node->runAction(action->clone());
    for (const auto& child : snapshotChildren(node)) runRecursiveAction(child.get(), action);
}

void runRecursiveCallback(eng::Node* node, const std::function<void(eng::Node*)>& callback) {
    callback(node);
    // The copy is made after the callback on node, so children it added are visited and those it
    // removed are not. A child removed by a sibling's callback is still visited.
    for (const auto& child : snapshotChildren(node)) runRecursiveCallback(child.get(), callback);
}

}  // namespace vrk
