/*
 * Runs actions whose whole effect happens in one update call, with the time argument ignored. Each
 * create stores its parameters inside the createWith callback, so the caller gets an autoreleased
 * object, or null if allocation failed. Clones are rebuilt from those parameters alone and carry
 * no target over.
 */
#include "engine/actions/instant_actions.h"

#include "engine/core/create.h"
#include "engine/scene/node.h"

namespace eng {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return createWith(new (std::nothrow) CallFunc(), [&](CallFunc& a) {
        a.func_ = func;
        return true;
    });
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(func_);
}

void CallFunc::update(float /*t*/) {
    // Calling an empty std::function throws std::bad_function_call, so an action made without a
    // callback does nothing instead.
    if (func_) func_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWith(new (std::nothrow) RemoveSelf(), [&](RemoveSelf& a) {
        a.cleanup_ = cleanup;
        return true;
    });
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(cleanup_);
}

void RemoveSelf::update(float /*t*/) {
    // Leaving the parent may drop the node's last reference, so nothing here touches target_
    // afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() {
    return createWith(new (std::nothrow) Show(), [](Show&) { return true; });
}
Show* Show::clone() const {
    return Show::create();
}
void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createWith(new (std::nothrow) Hide(), [](Hide&) { return true; });
}
Hide* Hide::clone() const {
    return Hide::create();
}
void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return createWith(new (std::nothrow) Place(), [&](Place& a) {
        a.position_ = position;
        return true;
    });
}

Place* Place::clone() const {
    return Place::create(position_);
}

void Place::update(float /*t*/) {
    if (target_) target_->setPosition(position_);
}

}  // namespace eng
