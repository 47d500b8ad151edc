/*
 * Keeps a tree of reference-counted nodes, passes enter and exit calls down it, and draws it in
 * z-order. Adding goes through canAdopt and insertChild, removal through detachChild; together
 * they keep the child list, parent_ and the reference count in step. running_ decides whether a
 * new child is entered at once and whether new actions and schedules start paused. Changes of z
 * only mark the list as unsorted, and visit sorts it before drawing. World transforms are not
 * cached but rebuilt by walking up the parents.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/touch.h"
#include "engine/platform/console.h"
#include "engine/scene/scene.h"

namespace eng {

namespace {
// Shared by all parents and only ever counted up, so a later arrival has the higher number
// whichever parent it joins.
uint64_t gNextArrival = 1;

// Holds a snapshot of children alive while hooks run; hooks may add or remove siblings.
struct ChildSnapshot {
    std::vector<Node*> nodes;
    // The copied list stays valid when a hook changes children_, and the extra references keep
    // removed nodes usable until the loop is over.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes(children) {
        for (Node* n : nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes) n->release();
    }
};
}  // namespace

Node::Node() {}

bool Node::init() {
    return true;
}

// The scheduled update callback captures a bare this, so schedules must be dropped before the node
// is gone. Children held elsewhere outlive it, hence their parent_ is cleared before the release.
// No exit hooks run here.
Node::~Node() {
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getScheduler()->resumeTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// ---- children ----

void Node::addChild(Node* child) {
    // The test for null only protects the read of the z-order; canAdopt then logs and refuses the
    // null child.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("ENGINE :: addChild failed for a null child");
        return false;
    }
    // Checked in every build: a cycle would make every walk up the tree (getScene) endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("ENGINE :: addChild failed for a node that is the parent itself or one of its ancestors "
                "(a node cannot contain itself: add it to a node outside this branch)");
            return false;
        }
    }
    // The walk above is still needed beside this test: the root of the branch has no parent and
    // would pass here.
    if (child->parent_) {
        log("ENGINE :: addChild failed for a node that already has a parent (remove it first)");
        return false;
    }
    return true;
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Callers must have passed canAdopt first. The child is fully linked before its hooks run, so they
// can already reach the parent and the scene. If this node is not running, the child waits for
// this node's own onEnter.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->localZOrder_ = z;
    child->orderOfArrival_ = gNextArrival++;
    child->parent_ = this;
    children_.push_back(child);
    reorderDirty_ = true;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children only and returns the first match. With duplicate tags the answer can
// change after a sort, since the list order changes.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep it alive through its exit hooks; the last reference may be ours.
    child->retain();
    // The exit hooks and cleanup run while the child is still linked, so they can still use
    // getParent and getScene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Hooks may have reshuffled the list.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A hook has already removed the child, and that removal gave back the parent's reference,
        // so only the one taken above is left to release.
        if (it == children_.end()) {
            child->release();
            return;
        }
        index = size_t(it - children_.begin());
    }
    children_.erase(children_.begin() + long(index));
    child->parent_ = nullptr;
    child->release();  // the parent's reference
    child->release();  // ours
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Taking the last child each time means no others have to shift. The list is tested afresh on
// every pass, so children added by exit hooks are removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new arrival number is given even when z stays the same, which moves the child in front of
    // its equals: of two siblings at z 0 with arrivals 1 and 2, reordering the first to 0 gives it
    // a later number and it draws last.
    child->orderOfArrival_ = gNextArrival++;
    reorderDirty_ = true;
}

// Goes through the parent because the parent's list is what needs sorting again. Without a parent
// the value is just kept, and addChild without a z argument uses it later.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Children given as (z, arrival) pairs (1, 1), (0, 3), (0, 2) end up as (0, 2), (0, 3), (1,
    // 1).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The cast gives null when the topmost node is not a scene, as in a branch not yet attached to
    // one. Called on a scene without a parent, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- transform properties ----

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// ---- geometry ----

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position [+ A]) * R * S * translate(-A): scale and rotation pivot on the anchor.
    Vec2 a = getAnchorPointInPoints();
    // Take position (10, 20), size 100 x 50 and a middle anchor, so a is (50, 25). Normally the
    // anchor lands on the position and the lower-left corner on (-40, -5). With the flag set, t
    // becomes (60, 45) and the corner lands on (10, 20). That holds at scale 1 without rotation;
    // at scale 2 the corner moves out to (-40, -5), because the pivot is still the anchor.
    Vec2 t = ignoreAnchorPointForPosition_ ? position_ + a : position_;
    AffineTransform rs = AffineTransform::scaling(scaleX_, scaleY_);
    // The scale is applied first, along the node's own axes, and the result is then turned.
    if (rotation_ != 0.f) rs = AffineTransform::rotation(rotation_) * rs;
    // rs * translate(-A), then translate(t).
    AffineTransform m = rs;
    m.tx = t.x - (rs.a * a.x + rs.c * a.y);
    m.ty = t.y - (rs.b * a.x + rs.d * a.y);
    return m;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent multiplies from the left, so the node's own transform applies first and the
    // root's last. The cost grows with depth, and the setters have nothing to invalidate.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is subtracted in the node's own unscaled units: for a 100 x 50 node with a middle
    // anchor, its lower-left corner comes out as (-50, -25).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// ---- actions ----

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}
Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("ENGINE :: runAction failed for a null action");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and the resume in onEnter sets it
    // going. Actions can therefore be given to a node while it is still being built.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::scheduleUpdate() {
    getScheduler()->schedule([this](float dt) { update(dt); }, this, 0.f, Scheduler::REPEAT_FOREVER, 0.f,
                             !running_, Scheduler::kUpdateKey, this);
}

void Node::unscheduleUpdate() {
    getScheduler()->unschedule(Scheduler::kUpdateKey, this);
}

bool Node::isUpdateScheduled() const {
    return getScheduler()->isScheduled(Scheduler::kUpdateKey, this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    // The key together with this node identifies the callback, and unschedule and isScheduled look
    // it up by the same pair.
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key, this);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

// Leaves running_ and the children alone. An action or schedule added after pausing a running node
// is therefore not added as paused.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- lifecycle ----

void Node::onEnter() {
    if (running_) return;
    // Set before the children are entered: a child added by one of their hooks is then entered by
    // insertChild, and as it is not in the snapshot it is not entered twice.
    running_ = true;
    resume();
    ChildSnapshot snap(children_);
    // An earlier hook may have removed this child or moved it elsewhere; the parent test skips it
    // then.
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    if (!running_) return;
    // The node pauses itself before its children leave. With running_ cleared before the loop, a
    // child added by an exit hook is not entered.
    pause();
    running_ = false;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onExit();
}

// Event listeners are not removed here but in the destructor. Removing a child without cleanup
// leaves its actions and schedules paused, and they go on when it is added to a running parent
// again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes) c->cleanup();
}

// ---- drawing ----

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Hiding a node hides its whole branch, since the children are visited only from here.
    if (!visible_) return;
    AffineTransform t = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    size_t i = 0;
    // Relies on the sort just above. With children at z -1, 0 and 2, the loop draws the first and
    // stops at index 1; the node then draws itself, and the last loop draws the other two over it.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, t, parentFlags);
    draw(renderer, t, parentFlags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, t, parentFlags);
}

void Node::visit() {
    Renderer* r = Director::getInstance()->getRenderer();
    // This call does not come down from the parent, so the parent's world transform is worked out
    // here; a node without a parent starts from identity.
    AffineTransform parent = parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    visit(r, parent, 0);
}

}  // namespace eng
