// Delayed and recursive actions on the scene graph.
#pragma once

#include <functional>

#include "engine/actions/action.h"
#include "engine/actions/composite_actions.h"
#include "engine/scene/node.h"

namespace vrk {

// An unstarted sequence: wait delay seconds, then call callback once.
eng::Sequence* delayedCallback(float delay, const std::function<void()>& callback);
// node runs delayedCallback(delay, callback) under tag, so node->stopActionByTag(tag) cancels it.
void runDelayedCallback(eng::Node* node, const std::function<void()>& callback, float delay, int tag);
// node and every descendant (depth first, parent before children) run their own clone of action;
// action itself is never run.
void runRecursiveAction(eng::Node* node, eng::ActionInterval* action);
// callback on node, then on every descendant (depth first, parent before children). An empty
// callback throws std::bad_function_call.
void runRecursiveCallback(eng::Node* node, const std::function<void(eng::Node*)>& callback);

}  // namespace vrk
