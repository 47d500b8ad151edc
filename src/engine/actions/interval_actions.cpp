/*
 * Animates a node's position, scale, rotation and opacity over a duration. Values are captured in
 * startWithTarget, not in create, so an action begins from the state the node has when it starts;
 * update then turns the progress t into a value. Relative and absolute variants share one update
 * where the absolute one can be reduced to an offset at start. Clones take the configured
 * parameters, never the captured state.
 */
#include "engine/actions/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/create.h"
#include "engine/scene/node.h"

namespace eng {

namespace {
// Cubic Bezier on one axis: the four weights add up to 1, t = 0 gives a and t = 1 gives d. With
// points 0, 0, 100, 100 and t = 0.5 the result is 37.5 + 12.5 = 50.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

// ---- MoveBy / MoveTo ----
// Moves stack: a change made to the position by someone else meanwhile is kept.

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWith(new (std::nothrow) MoveBy(), [&](MoveBy& a) {
        a.delta_ = delta;
        // A false result makes createWith delete the action and return null, so callers must be
        // ready for null.
        return a.initWithDuration(duration);
    });
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(duration_, delta_);
}

// The target must not be null, since it is read at once. Setting previous_ equal to start_ makes
// the first update see no outside movement.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 current = target_->getPosition();
    // Whatever moved the node since the last update shifts the base. With delta 100, t = 0.5 puts
    // the node at 50; if other code moves it to 60, start_ becomes 10 and t = 0.6 gives 70.
    start_ += current - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWith(new (std::nothrow) MoveTo(), [&](MoveTo& a) {
        a.end_ = position;
        return a.initWithDuration(duration);
    });
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(duration_, end_);
}

// Reduces the absolute goal to a delta so that MoveBy's update can do the work. Outside movement
// during the run therefore shifts the final position away from end_ by the same amount.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWith(new (std::nothrow) ScaleTo(), [&](ScaleTo& a) {
        a.endX_ = scaleX;
        a.endY_ = scaleY;
        return a.initWithDuration(duration);
    });
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Written from the captured start each time, so scale changes made by other code during the
    // run are overwritten, unlike with moves.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createWith(new (std::nothrow) ScaleBy(), [&](ScaleBy& a) {
        a.byX_ = scaleX;
        a.byY_ = scaleY;
        return a.initWithDuration(duration);
    });
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(duration_, byX_, byY_);
}

// The base call must come first because it fills startX_ and startY_. The factors stay apart from
// the computed end: scale 2 by 1.5 ends at 3, and a second start from there ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// ---- RotateBy / RotateTo ----

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createWith(new (std::nothrow) RotateBy(), [&](RotateBy& a) {
        a.delta_ = deltaAngle;
        return a.initWithDuration(duration);
    });
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return createWith(new (std::nothrow) RotateTo(), [&](RotateTo& a) {
        a.end_ = angle;
        return a.initWithDuration(duration);
    });
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The short way round.
    float diff = std::fmod(end_ - start_, 360.f);
    // fmod keeps the sign and leaves a difference strictly between -360 and 360, so one correction
    // is enough. From 350 to 10 the difference is -340, which becomes 20; exactly 180 either way
    // is left alone.
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    // The short way may finish on an equivalent angle, such as 370 for a goal of 10, so the last
    // step writes end_ itself.
    target_->setRotation(t >= 1.f ? end_ : start_ + diff * t);
}

// ---- fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWith(new (std::nothrow) FadeTo(), [&](FadeTo& a) {
        a.to_ = opacity;
        return a.initWithDuration(duration);
    });
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = float(from_) + (float(to_) - float(from_)) * t;
    // An overshooting curve can pass t beyond 1: from 0 to 255, t = 1.2 gives 306, which would
    // wrap to 50 in a uint8_t without the clamp.
    target_->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    return createWith(new (std::nothrow) FadeIn(), [&](FadeIn& a) {
        // Only the goal is fixed; the fade begins at the node's current opacity, so a node already
        // at 255 shows no change.
        a.to_ = 255;
        return a.initWithDuration(duration);
    });
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createWith(new (std::nothrow) FadeOut(), [&](FadeOut& a) {
        a.to_ = 0;
        return a.initWithDuration(duration);
    });
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(duration_);
}

// ---- Bezier ----

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createWith(new (std::nothrow) BezierBy(), [&](BezierBy& a) {
        a.config_ = config;
        return a.initWithDuration(duration);
    });
}

BezierBy* BezierBy::clone() const {
    return BezierBy::create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The curve's first point is 0 because config_ holds offsets from the start position, not
    // places in the parent.
    float x = bezierAt(0.f, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
    float y = bezierAt(0.f, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
    Vec2 current = target_->getPosition();
    // Same rebasing as in MoveBy::update, so a curve also stacks with other movement.
    start_ += current - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWith(new (std::nothrow) BezierTo(), [&](BezierTo& a) {
        a.toConfig_ = config;
        return a.initWithDuration(duration);
    });
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(duration_, toConfig_);
}

// Turns the absolute points into offsets from where the node stands now. toConfig_ stays
// untouched, so each start and each clone works from the original points: starting at x = 100, an
// end at x = 300 becomes an offset of 200.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    config_.controlPoint_1 = toConfig_.controlPoint_1 - s;
    config_.controlPoint_2 = toConfig_.controlPoint_2 - s;
    config_.endPosition = toConfig_.endPosition - s;
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    return createWith(new (std::nothrow) DelayTime(),
                      [&](DelayTime& a) { return a.initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(duration_);
}

}  // namespace eng
