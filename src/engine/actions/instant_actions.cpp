/*
 * Implements actions whose whole effect happens in update(), which ignores t. The factories return
 * autoreleased objects, and clone() builds a new one from the same settings. The node actions do
 * nothing when there is no target.
 */
#include "engine/actions/instant_actions.h"

#include "engine/scene/node.h"

namespace eng {

namespace {
template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

CallFunc* CallFunc::create(const std::function<void()>& func) {
    CallFunc* a = new CallFunc();
    a->func_ = func;
    return autoreleased(a);
}

CallFunc* CallFunc::clone() const {
    // Copies the std::function, so state captured by value is duplicated while captured pointers
    // and references still refer to the same objects.
    return CallFunc::create(func_);
}

void CallFunc::update(float /*t*/) {
    // An empty function is skipped, because calling an empty std::function throws.
    if (func_) func_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(cleanup_);
}

void RemoveSelf::update(float /*t*/) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return Show::create();
}
void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return Hide::create();
}
void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    Place* a = new Place();
    a->position_ = position;
    return autoreleased(a);
}

Place* Place::clone() const {
    return Place::create(position_);
}

void Place::update(float /*t*/) {
    if (target_) target_->setPosition(position_);
}

}  // namespace eng
