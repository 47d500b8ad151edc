/*
 * Wraps an interval action and bends its progress through a curve. The wrapper keeps the time, and
 * its update() passes the curved value straight to the inner action's update(), so the inner
 * action is started and stopped here but not stepped. Two macros generate create(), clone() and
 * update() for each easing, the second adding a parameter that clone() must carry over.
 */
#include "engine/actions/ease_actions.h"

#include "engine/actions/tween_function.h"
#include "engine/core/create.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // The duration is copied once, so changing the inner action's duration later does not change
    // how long the easing runs.
    initWithDuration(action->getDuration());
    action->retain();
    inner_ = action;
    return true;
}

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Needed because update() drives the inner action directly; without this it would have no
    // target to work on.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// expr is pasted into update() and must be written in terms of its parameter t. The ends bypass
// the curve and give exactly 0 and 1, since a curve value just below 1 would keep an inner
// Sequence or Repeat from finishing. In between, the result is not clamped.
#define ENG_DEFINE_EASE(Name, expr)                                                                      \
    Name* Name::create(ActionInterval* action) {                                                         \
        return createWith(new (std::nothrow) Name(), [&](Name& e) { return e.initWithAction(action); }); \
    }                                                                                                    \
    Name* Name::clone() const {                                                                          \
        return Name::create(inner_->clone());                                                            \
    }                                                                                                    \
    void Name::update(float t) {                                                                         \
        inner_->update(t <= 0.f ? 0.f : t >= 1.f ? 1.f : (expr));                                        \
    }

// These curves depend on t alone. Those that take a period or a rate use the second macro, which
// stores the value before initWithAction() runs.
ENG_DEFINE_EASE(EaseSineIn, tweenfunc::sineEaseIn(t))
ENG_DEFINE_EASE(EaseSineOut, tweenfunc::sineEaseOut(t))
ENG_DEFINE_EASE(EaseSineInOut, tweenfunc::sineEaseInOut(t))
ENG_DEFINE_EASE(EaseBackIn, tweenfunc::backEaseIn(t))
ENG_DEFINE_EASE(EaseBackOut, tweenfunc::backEaseOut(t))

#define ENG_DEFINE_PARAM_EASE(Name, Member, expr)                   \
    Name* Name::create(ActionInterval* action, float value) {       \
        return createWith(new (std::nothrow) Name(), [&](Name& e) { \
            e.Member = value;                                       \
            return e.initWithAction(action);                        \
        });                                                         \
    }                                                               \
    Name* Name::clone() const {                                     \
        return Name::create(inner_->clone(), Member);               \
    }                                                               \
    void Name::update(float t) {                                    \
        inner_->update(t <= 0.f ? 0.f : t >= 1.f ? 1.f : (expr));   \
    }

ENG_DEFINE_PARAM_EASE(EaseElasticIn, period_, tweenfunc::elasticEaseIn(t, period_))
ENG_DEFINE_PARAM_EASE(EaseElasticOut, period_, tweenfunc::elasticEaseOut(t, period_))
ENG_DEFINE_PARAM_EASE(EaseElasticInOut, period_, tweenfunc::elasticEaseInOut(t, period_))
ENG_DEFINE_PARAM_EASE(EaseIn, rate_, tweenfunc::easeIn(t, rate_))
ENG_DEFINE_PARAM_EASE(EaseOut, rate_, tweenfunc::easeOut(t, rate_))
ENG_DEFINE_PARAM_EASE(EaseInOut, rate_, tweenfunc::easeInOut(t, rate_))

}  // namespace eng
