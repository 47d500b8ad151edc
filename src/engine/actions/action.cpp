/*
 * Keeps time for actions and reports progress through update(). An interval action turns summed
 * seconds into a value from 0 to 1, while an instant action sends a single 1 on its first step.
 * startWithTarget() clears that progress, so an action can run again.
 */
#include "engine/actions/action.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

namespace {
// Frame times add up in float; a duration reached within this counts as reached.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float /*dt*/) {}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= double(duration_);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += double(dt);
    float t = 1.f;
    // Uses the tolerance of isDone(), so the finishing step sends exactly 1: with duration 1, an
    // elapsed 0.999995 counts as reached. A zero duration skips the division and finishes on its
    // first step.
    if (duration_ > 0.f && elapsed_ + kTimeEpsilon < double(duration_))
        t = float(std::max(0.0, elapsed_ / double(duration_)));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    if (done_) return;
    done_ = true;
    update(1.f);
}

}  // namespace eng
