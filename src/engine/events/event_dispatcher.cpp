/*
 * Stores listeners and carries each input event to them in a fixed order. Adding goes through
 * adopt(), which retains the listener in listeners_; every dispatch then takes an ordered()
 * snapshot or a touch's claimers, holds it in a Guard and calls the handlers with dispatching_
 * raised. Removal only marks a listener through forget(), and compact() drops the marked ones once
 * no dispatch is running. A touch is offered to listeners when it begins, and those that accept it
 * are kept in claims_ and are the only ones to get its moves and its end. No lock protects this
 * state, so calls must not overlap across threads.
 */
#include "engine/events/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/director/director.h"
#include "engine/events/event_listener.h"
#include "engine/events/event_listener_acceleration.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_mouse.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/platform/console.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"

namespace eng {

namespace {

// Keeps listeners (and their nodes) alive while a dispatch calls into game code.
struct Guard {
    // Only the listeners are retained here; each node is held separately by keepNodeForFrame just
    // before its handler runs. A Guard must not be copied, since the copy would release references
    // it never took.
    std::vector<EventListener*> listeners;
    explicit Guard(std::vector<EventListener*> l) : listeners(std::move(l)) {
        for (EventListener* x : listeners) x->retain();
    }
    ~Guard() {
        for (EventListener* x : listeners) x->release();
    }
};

// Checked again at each call: an earlier handler of the same touch may have hidden an ancestor.
bool shownOnStage(const Node* n) {
    // Running is asked of the node alone, while visibility is checked on the node and every
    // ancestor up to the root.
    if (!n->isRunning()) return false;
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The retain is paired with an autorelease, so the count evens out when the pool is drained. Until
// then the node survives even if the handler takes it out of the scene. Null stands for a
// fixed-priority listener.
void keepNodeForFrame(Node* n) {
    if (!n) return;
    n->retain();
    n->autorelease();
}

// Visit order of every node that has a listener; invisible subtrees are skipped for touches.
void rank(Node* node, const std::unordered_set<const Node*>& wanted, bool skipInvisible,
          std::unordered_map<const Node*, int>& order, int& counter) {
    // Returning here leaves the whole subtree without a rank, and ordered() then drops the
    // listeners on those nodes.
    if (skipInvisible && !node->isVisible()) return;
    // The two loops below split the children at the first one with z-order 0 or more, which works
    // only on a sorted list.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children below 0 come before the node itself and the rest after it. With children at -1, 0
    // and 2, all wanted, the child at -1 gets rank 0, the node 1, and the other two 2 and 3. The
    // index carries over, so no child is visited twice.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rank(children[i], wanted, skipInvisible, order, counter);
    if (wanted.count(node)) order[node] = counter++;
    for (; i < children.size(); ++i) rank(children[i], wanted, skipInvisible, order, counter);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Claims hold references of their own, so they are given back before the references of
    // listeners_ are released below.
    cancelAllTouches();
    for (EventListener* l : listeners_) {
        // Game code may still hold the listener after this, so it must not look registered or
        // point to a node.
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    listeners_.clear();
}

// The node is kept as a plain pointer and not retained, so its listeners have to be removed before
// it is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("ENGINE :: addEventListener failed for a null listener or node");
        return;
    }
    if (!adopt(listener, node, 0)) return;
    // Removal does not clear the pause flag, so a listener that was paused, removed and added
    // again would otherwise stay silent.
    listener->paused_ = false;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || fixedPriority == 0) {
        log("ENGINE :: addEventListener failed for a null listener or priority 0");
        return;
    }
    adopt(listener, nullptr, fixedPriority);
}

bool EventDispatcher::adopt(EventListener* listener, Node* node, int fixedPriority) {
    // A listener has room for one node and one priority only, so it can be registered once at a
    // time.
    if (listener->registered_) {
        log("ENGINE :: addEventListener failed for a listener that is already added (clone it)");
        return false;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // Breaks ties between listeners with the same priority or on the same node: the lower number
    // is called first.
    listener->orderAdded_ = nextOrder_++;
    // Appending during a dispatch is harmless to it, because handlers run from a snapshot; the new
    // listener first takes part in the next one.
    listeners_.push_back(listener);
    return true;
}

// Marks the listener but leaves it in listeners_, so callers may loop over that list while
// forgetting. The list's own reference is released later by compact().
void EventDispatcher::forget(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Without this, the touch would keep a reference to a listener that no longer takes part.
    for (auto& kv : claims_) {
        auto& c = kv.second.claimers;
        auto it = std::find(c.begin(), c.end(), listener);
        if (it != c.end()) {
            c.erase(it);
            // Not the last reference, since listeners_ still holds one until compact().
            listener->release();
        }
    }
    dirty_ = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    forget(listener);
    // During a dispatch the entry stays in the list; the dispatch calls compact() itself when it
    // finishes.
    if (!dispatching_) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    bool any = false;
    for (EventListener* l : listeners_) {
        if (l->registered_ && l->node_ == target) {
            forget(l);
            any = true;
        }
    }
    // Runs after the loop over listeners_ has ended, because the nested calls may compact that
    // list.
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
    if (any && !dispatching_) compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_)
        if (l->registered_) forget(l);
    if (!dispatching_) compact();
}

// The flag is set on the listeners, not on the node, so one added later starts unpaused. Only
// ordered() reads it: a listener that has already claimed a touch still gets its moves and end,
// and fixed-priority listeners are unaffected.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    for (EventListener* l : listeners_)
        if (l->node_ == target) l->paused_ = true;
    if (recursive)
        for (Node* c : target->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    for (EventListener* l : listeners_)
        if (l->node_ == target) l->paused_ = false;
    if (recursive)
        for (Node* c : target->getChildren()) resumeEventListenersForTarget(c, true);
}

// The list size would be too high during a dispatch, when removed listeners are still in it.
size_t EventDispatcher::getListenerCount() const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                [](const EventListener* l) { return l->registered_; }));
}

// dispatching_ is a depth, since a handler may start another dispatch; only when the outermost one
// has ended may entries be dropped.
void EventDispatcher::compact() {
    if (!dirty_ || dispatching_) return;
    dirty_ = false;
    std::vector<EventListener*> keep, gone;
    for (EventListener* l : listeners_) (l->registered_ ? keep : gone).push_back(l);
    // The list is put in its final state before anything is released, so code run by a listener's
    // destruction finds no removed entries in it.
    listeners_.swap(keep);
    for (EventListener* l : gone) l->release();
}

std::vector<EventListener*> EventDispatcher::ordered(int type, bool forTouch) {
    std::vector<EventListener*> negative, graph, positive;
    std::unordered_set<const Node*> wanted;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || int(l->type_) != type) continue;
        if (l->fixedPriority_ < 0) {
            negative.push_back(l);
        } else if (l->fixedPriority_ > 0) {
            positive.push_back(l);
        } else if (l->node_ && !l->paused_ && l->node_->isRunning()) {
            // Paused listeners and those whose node is off stage are left out here, before any
            // ranking work is done.
            graph.push_back(l);
            wanted.insert(l->node_);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->orderAdded_ < b->orderAdded_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    std::unordered_map<const Node*, int> order;
    if (!graph.empty()) {
        int counter = 0;
        Scene* root = Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<TransitionScene*>(root)) {
            // Both scenes share one counter, with the outgoing scene ranked first. Nodes of the
            // incoming scene get the higher numbers, so their listeners are called first.
            rank(t->getOutScene(), wanted, forTouch, order, counter);
            rank(t->getInScene(), wanted, forTouch, order, counter);
        } else if (root) {
            rank(root, wanted, forTouch, order, counter);
        }
    }
    // Only nodes reached from the running scene (and visible, for touches) take part.
    graph.erase(
        std::remove_if(graph.begin(), graph.end(), [&](EventListener* l) { return !order.count(l->node_); }),
        graph.end());
    // Top-most (drawn last) first; on one node, in the order the listeners were added.
    std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
        // Each node left in graph has a rank after the erase above, so these lookups never insert
        // a default 0.
        int oa = order[a->node_], ob = order[b->node_];
        if (oa != ob) return oa > ob;
        return a->orderAdded_ < b->orderAdded_;
    });
    std::vector<EventListener*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    // For example, priorities -5, -1 and 3 plus some scene-graph listeners give -5, -1, the scene
    // graph from the top down, then 3.
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

// ---- touches ----

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    if (!enabled_ || Director::getInstance()->isInTransition()) return;
    // A second began for a finger still down: the old touch is over.
    if (touches_.count(id)) endTouch(id, touches_[id]->getLocation(), true);
    Touch* touch = Touch::create(id, location);
    // This reference belongs to touches_ and is released by endTouch() or cancelAllTouches().
    touch->retain();
    touches_[id] = touch;
    Guard guard(ordered(int(EventListener::Type::TOUCH_ONE_BY_ONE), true));
    ++dispatching_;
    EventTouch ev;
    ev.setEventCode(EventTouch::EventCode::BEGAN);
    ev.setTouches({touch});
    for (EventListener* l : guard.listeners) {
        // Tested for each listener because an earlier handler may have removed or disabled it
        // since the snapshot was taken.
        if (!l->registered_ || !l->enabled_) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        // Claiming is possible only through this handler, so a listener without it never receives
        // the moves or the end of a touch.
        if (!tl->onTouchBegan) continue;
        Node* node = l->node_;
        if (node && !shownOnStage(node)) continue;
        keepNodeForFrame(node);
        ev.setCurrentTarget(node);
        bool claimed = tl->onTouchBegan(touch, &ev);
        // The handler may have removed its own listener. forget() has then already run, so a claim
        // added now would not be cleaned up by it.
        if (claimed && l->registered_) {
            // The guard's reference ends with this call, while the claim lasts until the touch
            // ends, so it needs one of its own.
            tl->retain();
            claims_[id].claimers.push_back(tl);
            // Read after the handler: it may decide per touch.
            if (tl->isSwallowTouches()) break;
        }
        // Comes after the claim, so a listener can stop the event and still own the touch.
        if (ev.isStopped()) break;
    }
    // Must come before compact(), which does nothing while the depth is above 0.
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto t = touches_.find(id);
    if (!enabled_ || t == touches_.end()) return;
    Touch* touch = t->second;
    // Done before looking for claimers, so getActiveTouches() shows the current position even for
    // a touch nobody claimed.
    touch->setLocation(location);
    auto c = claims_.find(id);
    if (c == claims_.end()) return;
    // A copy, because a handler that removes a listener makes forget() erase from the claim's own
    // list.
    std::vector<EventListener*> claimers(c->second.claimers.begin(), c->second.claimers.end());
    Guard guard(claimers);
    ++dispatching_;
    EventTouch ev;
    ev.setEventCode(EventTouch::EventCode::MOVED);
    ev.setTouches({touch});
    for (EventListener* l : guard.listeners) {
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        if (!l->registered_ || !l->enabled_ || !tl->onTouchMoved) continue;
        // Visibility is not asked again: a listener that claimed the touch keeps following it
        // after its node is hidden, but not once the node is off stage.
        if (l->node_ && !l->node_->isRunning()) continue;
        keepNodeForFrame(l->node_);
        ev.setCurrentTarget(l->node_);
        tl->onTouchMoved(touch, &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    endTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    endTouch(id, location, true);
}

void EventDispatcher::endTouch(int id, const Vec2& location, bool cancelled) {
    auto t = touches_.find(id);
    if (t == touches_.end()) return;
    Touch* touch = t->second;
    // Removed before any handler runs, so a handler already finds the id free. The reference held
    // by touches_ passes to the local pointer and is released at the end.
    touches_.erase(t);
    touch->setLocation(location);
    std::vector<EventListener*> claimers;
    auto c = claims_.find(id);
    if (c != claims_.end()) {
        claimers.assign(c->second.claimers.begin(), c->second.claimers.end());
        claims_.erase(c);
    }
    // The claim references move into the guard's hands and are dropped after the calls.
    Guard guard(claimers);
    // The guard has already retained these listeners; releasing first could destroy one before its
    // end handler is called.
    for (EventListener* l : claimers) l->release();
    // While the dispatcher is disabled no handler is called, but the touch and its claims are
    // still cleared, so nothing is left behind for that id.
    if (enabled_) {
        ++dispatching_;
        EventTouch ev;
        ev.setEventCode(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED);
        ev.setTouches({touch});
        for (EventListener* l : guard.listeners) {
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
            auto& handler = cancelled ? tl->onTouchCancelled : tl->onTouchEnded;
            if (!l->registered_ || !l->enabled_ || !handler) continue;
            if (l->node_ && !l->node_->isRunning()) continue;
            keepNodeForFrame(l->node_);
            ev.setCurrentTarget(l->node_);
            handler(touch, &ev);
            if (ev.isStopped()) break;
        }
        --dispatching_;
    }
    touch->release();
    compact();
}

// Drops the references only; no onTouchCancelled handler runs, unlike with
// dispatchTouchCancelled().
void EventDispatcher::cancelAllTouches() {
    for (auto& kv : claims_)
        for (EventListener* l : kv.second.claimers) l->release();
    claims_.clear();
    for (auto& kv : touches_) kv.second->release();
    touches_.clear();
}

// ---- other input ----

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    if (!enabled_) return;
    Guard guard(ordered(int(EventListener::Type::KEYBOARD), false));
    ++dispatching_;
    EventKeyboard ev(code, pressed);
    for (EventListener* l : guard.listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        if (l->node_ && !l->node_->isRunning()) continue;  // taken off stage by an earlier handler
        auto* kl = static_cast<EventListenerKeyboard*>(l);
        // A listener may set just one of the two handlers; the other kind of key event then passes
        // it by.
        auto& handler = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (!handler) continue;
        keepNodeForFrame(l->node_);
        ev.setCurrentTarget(l->node_);
        handler(code, &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
    compact();
}

// The caller's own event is used, so its stop flag and last target can be read afterwards. It
// should arrive unstopped.
void EventDispatcher::dispatchMouse(EventMouse& event) {
    if (!enabled_) return;
    Guard guard(ordered(int(EventListener::Type::MOUSE), false));
    ++dispatching_;
    for (EventListener* l : guard.listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        if (l->node_ && !l->node_->isRunning()) continue;
        auto* ml = static_cast<EventListenerMouse*>(l);
        // A pointer rather than a reference, so that null can stand for an event type with no
        // handler; the test below covers that and a handler that was never set.
        std::function<void(EventMouse*)>* handler = nullptr;
        switch (event.getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN:
                handler = &ml->onMouseDown;
                break;
            case EventMouse::MouseEventType::MOUSE_UP:
                handler = &ml->onMouseUp;
                break;
            case EventMouse::MouseEventType::MOUSE_MOVE:
                handler = &ml->onMouseMove;
                break;
            case EventMouse::MouseEventType::MOUSE_SCROLL:
                handler = &ml->onMouseScroll;
                break;
            default:
                break;
        }
        if (!handler || !*handler) continue;
        keepNodeForFrame(l->node_);
        event.setCurrentTarget(l->node_);
        (*handler)(&event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (!enabled_) return;
    Guard guard(ordered(int(EventListener::Type::ACCELERATION), false));
    ++dispatching_;
    EventAcceleration ev(acc);
    // Handlers get a pointer to this copy, so a change made by one is seen by those after it,
    // while the caller's reading and the one inside the event stay as they were.
    Acceleration copy = acc;
    for (EventListener* l : guard.listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        if (l->node_ && !l->node_->isRunning()) continue;
        auto* al = static_cast<EventListenerAcceleration*>(l);
        if (!al->onAccelerationEvent) continue;
        keepNodeForFrame(l->node_);
        ev.setCurrentTarget(l->node_);
        al->onAccelerationEvent(&copy, &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
    compact();
}

}  // namespace eng
