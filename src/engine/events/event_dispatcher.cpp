/*
 * Delivers touches, keys, mouse and acceleration events to registered listeners, in an order built
 * anew for each event from fixed priorities and the scene graph. The dispatch methods build the
 * event, ordered picks and sorts the listeners, and deliver calls them while guarding against
 * changes made by the handlers. A touch is offered to the sorted listeners only when it begins;
 * those that accept it are stored in claims_ and alone receive its moves and its end. Removal
 * clears registered_ at once, while the reference held by listeners_ is dropped later in sweep.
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

namespace eng {

namespace {

// Keeps listeners alive while a dispatch calls into game code.
struct Guard {
    std::vector<EventListener*> listeners;
    // The list is taken by value, so handlers may add or remove listeners without disturbing the
    // loop over it.
    explicit Guard(std::vector<EventListener*> l) : listeners(std::move(l)) {
        for (EventListener* x : listeners) x->retain();
    }
    ~Guard() {
        for (EventListener* x : listeners) x->release();
    }
};

bool shownOnStage(const Node* n) {
    if (!n->isRunning()) return false;
    // One hidden ancestor is enough to hide the node, so the walk goes up to the root.
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Visit order of every node that has a listener; invisible subtrees are skipped for touches.
void rank(Node* node, const std::unordered_set<const Node*>& wanted, bool skipInvisible,
          std::unordered_map<const Node*, int>& order, int& counter) {
    // Returning here leaves the whole subtree without ranks, and ordered then drops its listeners.
    if (skipInvisible && !node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with a negative local z are drawn before their parent and so rank below it. With
    // children A at -1 and B at 2 under P, all having listeners, the ranks are A 0, P 1, B 2, and
    // a touch is offered to B, then P, then A.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rank(children[i], wanted, skipInvisible, order, counter);
    if (wanted.count(node)) order[node] = counter++;
    for (; i < children.size(); ++i) rank(children[i], wanted, skipInvisible, order, counter);
}

EventTouch touchEvent(EventTouch::EventCode code, Touch* touch) {
    EventTouch ev;
    ev.setEventCode(code);
    ev.setTouches({touch});
    return ev;
}

EventListenerTouchOneByOne* asTouch(EventListener* l) {
    // The cast is unchecked, so it may only be given listeners of type TOUCH_ONE_BY_ONE. Claimers
    // qualify because they all come from a list ordered by that type.
    return static_cast<EventListenerTouchOneByOne*>(l);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Claims hold references of their own, apart from those of listeners_, so both sets must be
    // released. Clearing registered_ below lets a listener that someone else still holds be added
    // again elsewhere.
    cancelAllTouches();
    for (EventListener* l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    listeners_.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("ENGINE :: addEventListener failed for a null listener or node");
        return;
    }
    // Priority 0 is what marks a listener as belonging to the scene graph. The node is not
    // retained here, so its listeners must be removed before it is destroyed.
    if (!adopt(listener, node, 0)) return;
    // A listener that was paused in an earlier registration starts out active.
    listener->paused_ = false;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Zero is refused because ordered would take the listener for a scene graph one and, finding
    // no node, never call it.
    if (!listener || fixedPriority == 0) {
        log("ENGINE :: addEventListener failed for a null listener or priority 0");
        return;
    }
    adopt(listener, nullptr, fixedPriority);
}

bool EventDispatcher::adopt(EventListener* listener, Node* node, int fixedPriority) {
    // A listener has room for one node, one priority and one place in the order, so it can be
    // registered only once at a time.
    if (listener->registered_) {
        log("ENGINE :: addEventListener failed for a listener that is already added (clone it)");
        return false;
    }
    // This reference belongs to listeners_ and is released by sweep or the destructor.
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    listener->orderAdded_ = nextOrder_++;
    listeners_.push_back(listener);
    return true;
}

void EventDispatcher::forget(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    // One listener may have claimed several fingers, so every claim is searched. Releasing a
    // claim's reference cannot destroy the listener yet, as listeners_ still holds its own until
    // the sweep.
    for (auto& kv : claims_) {
        auto& c = kv.second.claimers;
        auto it = std::find(c.begin(), c.end(), listener);
        if (it != c.end()) {
            c.erase(it);
            listener->release();
        }
    }
    removal_.marked();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->registered_) forget(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // The open pass puts off the sweep, so listeners_ keeps its shape during this loop and those
    // of the recursive calls.
    DeferredRemoval::Pass pass(removal_);
    for (EventListener* l : listeners_)
        if (l->registered_ && l->node_ == target) forget(l);
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
    DeferredRemoval::Pass pass(removal_);
    for (EventListener* l : listeners_)
        if (l->registered_) forget(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    // The mark is read only when ordered builds a list. A touch claimed before the pause therefore
    // still gets its moves and its end.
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

size_t EventDispatcher::getListenerCount() const {
    // Listeners already removed but not yet swept are left out.
    return size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                [](const EventListener* l) { return l->registered_; }));
}

void EventDispatcher::sweep() {
    for (EventListener* l : extractIf(listeners_, [](const EventListener* l) { return !l->registered_; }))
        l->release();
}

std::vector<EventListener*> EventDispatcher::ordered(int type, bool forTouch) {
    // Negative priorities come first, then the scene graph, then positive ones: -5, -1, graph, 3.
    // A smaller number runs earlier, and equal numbers run in the order they were added.
    std::vector<EventListener*> negative, graph, positive;
    std::unordered_set<const Node*> wanted;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || int(l->type_) != type) continue;
        if (l->fixedPriority_ < 0) {
            negative.push_back(l);
        } else if (l->fixedPriority_ > 0) {
            positive.push_back(l);
        } else if (l->node_ && !l->paused_ && l->node_->isRunning()) {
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
    // The tree is walked only when some scene graph listener could use the ranks.
    if (!graph.empty()) {
        // The counter runs on across all scenes shown, so nodes of a later scene rank higher and
        // are served first. With no running scene the ranks stay empty and all scene graph
        // listeners drop out.
        int counter = 0;
        if (Scene* root = Director::getInstance()->getRunningScene())
            for (Scene* shown : root->getScenesShown()) rank(shown, wanted, forTouch, order, counter);
    }
    // Only nodes reached from the scenes shown (and visible, for touches) take part.
    graph.erase(
        std::remove_if(graph.begin(), graph.end(), [&](EventListener* l) { return !order.count(l->node_); }),
        graph.end());
    // Top-most (drawn last) first; on one node, in the order the listeners were added.
    std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
        int oa = order[a->node_], ob = order[b->node_];
        if (oa != ob) return oa > ob;
        return a->orderAdded_ < b->orderAdded_;
    });
    std::vector<EventListener*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

// Calls the listeners in turn. handlerOf(listener) points at the listener's handler for this
// event (or is null); call(listener, handler) runs it and returns true to end the delivery (a
// swallowed touch). A listener is passed over when it was removed or disabled, has no handler,
// or its node was taken off stage (or, with mustBeShown, hidden) by an earlier handler: that is
// checked again at each call. Listeners and their nodes stay alive while game code runs, and
// listeners removed meanwhile are swept once the outermost delivery is over.
template <class HandlerOf, class Call>
void EventDispatcher::deliver(std::vector<EventListener*> listeners, Event& event, bool mustBeShown,
                              HandlerOf handlerOf, Call call) {
    Guard guard(std::move(listeners));
    DeferredRemoval::Pass pass(removal_);
    for (EventListener* l : guard.listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        auto* handler = handlerOf(l);
        if (!handler || !*handler) continue;
        Node* node = l->node_;
        // A fixed priority listener has no node and so skips the stage check.
        if (node && !(mustBeShown ? shownOnStage(node) : node->isRunning())) continue;
        keepForFrame(node);
        event.setCurrentTarget(node);
        // Either the call's result or a handler stopping the event ends the loop.
        if (call(l, *handler) || event.isStopped()) break;
    }
}

// ---- touches ----

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // During a transition new touches are ignored, but those already down can still move and end.
    if (!enabled_ || Director::getInstance()->isInTransition()) return;
    // A second began for a finger still down: the old touch is over.
    if (touches_.count(id)) endTouch(id, touches_[id]->getLocation(), true);
    Touch* touch = Touch::create(id, location);
    // This reference belongs to touches_ and is given up in endTouch or cancelAllTouches.
    touch->retain();
    touches_[id] = touch;
    EventTouch ev = touchEvent(EventTouch::EventCode::BEGAN, touch);
    deliver(
        ordered(int(EventListener::Type::TOUCH_ONE_BY_ONE), true), ev, true,
        [](EventListener* l) { return &asTouch(l)->onTouchBegan; },
        [&](EventListener* l, auto& began) {
            // A handler may remove its own listener and still return true. The removal has already
            // cleared its claims, so adding one now would leave a claim for an unregistered
            // listener.
            if (!began(touch, &ev) || !l->registered_) return false;
            EventListenerTouchOneByOne* claimer = asTouch(l);
            claimer->retain();
            // If A accepts without swallowing and B below it accepts and swallows, both are
            // claimers and a listener C further down is never asked.
            claims_[id].claimers.push_back(claimer);
            // Read after the handler: it may decide per touch.
            return claimer->isSwallowTouches();
        });
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto t = touches_.find(id);
    if (!enabled_ || t == touches_.end()) return;
    Touch* touch = t->second;
    // The position is kept up to date even when nobody claimed the touch.
    touch->setLocation(location);
    auto c = claims_.find(id);
    if (c == claims_.end()) return;
    EventTouch ev = touchEvent(EventTouch::EventCode::MOVED, touch);
    // The list is a copy because a handler may remove listeners and so change the claim. Claimers
    // whose node was hidden since the touch began are still called, as long as the node is
    // running.
    deliver(
        std::vector<EventListener*>(c->second.claimers.begin(), c->second.claimers.end()), ev, false,
        [](EventListener* l) { return &asTouch(l)->onTouchMoved; },
        [&](EventListener*, auto& moved) {
            moved(touch, &ev);
            return false;
        });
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
    // The touch leaves the map before any handler runs, so a handler that ends the same id again
    // finds nothing, and one that begins it starts a new touch.
    touches_.erase(t);
    touch->setLocation(location);
    // The claim's references are ours now; dropped after the calls.
    std::vector<EventListener*> claimers;
    auto c = claims_.find(id);
    if (c != claims_.end()) {
        claimers.assign(c->second.claimers.begin(), c->second.claimers.end());
        // With the claim gone, forget cannot release these references a second time if a handler
        // removes a claimer.
        claims_.erase(c);
    }
    // While disabled no handler is called, but the touch is still closed and its references are
    // released.
    if (enabled_) {
        EventTouch ev =
            touchEvent(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, touch);
        deliver(
            claimers, ev, false,
            [cancelled](EventListener* l) {
                return cancelled ? &asTouch(l)->onTouchCancelled : &asTouch(l)->onTouchEnded;
            },
            [&](EventListener*, auto& ended) {
                ended(touch, &ev);
                return false;
            });
    }
    for (EventListener* l : claimers) l->release();
    touch->release();
}

void EventDispatcher::cancelAllTouches() {
    // Drops all touches silently: no cancelled handler is called.
    for (auto& kv : claims_)
        for (EventListener* l : kv.second.claimers) l->release();
    claims_.clear();
    for (auto& kv : touches_) kv.second->release();
    touches_.clear();
}

// ---- other input ----

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    if (!enabled_) return;
    EventKeyboard ev(code, pressed);
    // Keys also reach listeners on hidden nodes, since neither the ranking nor the delivery asks
    // for visibility here. Only a stopped event ends the round early.
    deliver(
        ordered(int(EventListener::Type::KEYBOARD), false), ev, false,
        [pressed](EventListener* l) {
            auto* kl = static_cast<EventListenerKeyboard*>(l);
            return pressed ? &kl->onKeyPressed : &kl->onKeyReleased;
        },
        [&](EventListener*, auto& handler) {
            handler(code, &ev);
            return false;
        });
}

void EventDispatcher::dispatchMouse(EventMouse& event) {
    if (!enabled_) return;
    // Handlers work on the caller's own event, so its current target and any stop remain set on it
    // afterwards.
    deliver(
        ordered(int(EventListener::Type::MOUSE), false), event, false,
        [&event](EventListener* l) -> std::function<void(EventMouse*)>* {
            auto* ml = static_cast<EventListenerMouse*>(l);
            switch (event.getMouseEventType()) {
                case EventMouse::MouseEventType::MOUSE_DOWN:
                    return &ml->onMouseDown;
                case EventMouse::MouseEventType::MOUSE_UP:
                    return &ml->onMouseUp;
                case EventMouse::MouseEventType::MOUSE_MOVE:
                    return &ml->onMouseMove;
                case EventMouse::MouseEventType::MOUSE_SCROLL:
                    return &ml->onMouseScroll;
                default:
                    // A null handler makes deliver pass over the listener, so other mouse event
                    // types reach nobody.
                    return nullptr;
            }
        },
        [&](EventListener*, auto& handler) {
            handler(&event);
            return false;
        });
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (!enabled_) return;
    EventAcceleration ev(acc);
    // Handlers get a pointer to this one copy. A change made by one is seen by the next, while the
    // caller's value stays as it was.
    Acceleration copy = acc;
    deliver(
        ordered(int(EventListener::Type::ACCELERATION), false), ev, false,
        [](EventListener* l) { return &static_cast<EventListenerAcceleration*>(l)->onAccelerationEvent; },
        [&](EventListener*, auto& handler) {
            handler(&copy, &ev);
            return false;
        });
}

}  // namespace eng
