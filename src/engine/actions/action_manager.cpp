/*
 * Keeps one heap-allocated Element per target, found through index_ and stepped in the order of
 * elements_. Removal happens in two stages, because actions can add or remove others while they
 * are being stepped: a slot is nulled and its action put in graveyard_, and sweep() later compacts
 * the lists and drops the references. Code that walks an action list must therefore expect null
 * slots, and loops that retire actions hold a DeferredRemoval::Pass.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::retire(Action*& slot) {
    // Stopped so a composite in the middle of its step notices and goes no further.
    Action* a = slot;
    // The slot is emptied before stop() runs. stop() may call back into the manager, which then no
    // longer finds this action and cannot retire it twice; it may also grow the vector, after
    // which the slot reference must not be used.
    slot = nullptr;
    graveyard_.push_back(a);
    if (a->getTarget()) a->stop();
    removal_.marked();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        // The paused argument counts only when the target gets a new element. A target that
        // already has one keeps its current state.
        e->paused = paused;
        elements_.push_back(e);
        index_[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Elements are keyed by the original target, so the lookup does not depend on what getTarget()
    // returns at this moment.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    auto slot = std::find(e->actions.begin(), e->actions.end(), action);
    if (slot != e->actions.end()) retire(*slot);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    auto slot = std::find_if(e->actions.begin(), e->actions.end(),
                             [tag](const Action* a) { return a && a->getTag() == tag; });
    if (slot != e->actions.end()) retire(*slot);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Holds back sweep(), which would otherwise compact the vector this loop is walking.
    DeferredRemoval::Pass pass(removal_);
    for (auto& slot : e->actions)
        if (slot && slot->getTag() == tag) retire(slot);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    DeferredRemoval::Pass pass(removal_);
    for (auto& slot : e->actions)
        if (slot) retire(slot);
    // Detach the element from the target now: the target may be going away.
    e->target = nullptr;
    // Once it is out of the index, a later addAction() for the same target builds a fresh element,
    // while update() skips the detached one until sweep() deletes it.
    index_.erase(target);
    removal_.marked();
}

void ActionManager::removeAllActions() {
    DeferredRemoval::Pass pass(removal_);
    for (Element* e : elements_) {
        for (auto& slot : e->actions)
            if (slot) retire(slot);
        e->target = nullptr;
    }
    index_.clear();
    removal_.marked();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return size_t(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : elements_)
        for (Action* a : e->actions)
            if (a) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an element there is nowhere to keep the state, so pausing an idle target has no
    // effect on actions added later.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    DeferredRemoval::Pass pass(removal_);
    // Targets and actions added during this pass start stepping next frame.
    size_t n = elements_.size();
    for (size_t i = 0; i < n; ++i) {
        Element* e = elements_[i];
        if (!e->target || e->paused) continue;
        keepForFrame(e->target);
        size_t m = e->actions.size();
        // The target and the pause flag are tested again for each action, since the previous step
        // may have detached or paused this element. Slots are read by index because a step can
        // also grow the vector.
        for (size_t j = 0; j < m && e->target && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            // If the step retired the action, its slot is null and it has already been stopped.
            // The pointer is still valid for the comparison because graveyard_ holds the reference
            // until sweep().
            if (e->actions[j] == a && a->isDone()) {
                a->stop();
                // stop() may have retired the action too. Putting it in the graveyard a second
                // time would release it twice.
                if (e->actions[j] == a) {
                    e->actions[j] = nullptr;
                    graveyard_.push_back(a);
                    removal_.marked();
                }
            }
        }
    }
}

void ActionManager::sweep() {
    for (Element* e : elements_)
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    for (Element* e :
         extractIf(elements_, [](const Element* e) { return !e->target || e->actions.empty(); })) {
        // Detached elements left the index when their target was cleared; those that merely ran
        // out of actions are still in it and must be erased before the delete.
        if (e->target) index_.erase(e->target);
        delete e;
    }
    // Releasing can run destructors that stop more actions; those land in a fresh list.
    std::vector<Action*> dead;
    dead.swap(graveyard_);
    for (Action* a : dead) a->release();
}

}  // namespace eng
