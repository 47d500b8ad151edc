/*
 * Builds longer actions out of child actions by sharing out time. Sequence, Spawn and Repeat turn
 * the progress they receive into a goal in seconds and step their children up to it, while
 * RepeatForever passes on raw frame time. A child is started before it is stepped and stopped once
 * it has had its full time. Since a child may stop its parent from within a step, target_ is
 * tested again afterwards, before the parent's state is touched.
 */
#include "engine/actions/composite_actions.h"

#include <algorithm>

#include "engine/core/create.h"
#include "engine/scene/node.h"

namespace eng {

namespace {
// Slack in seconds for rounding: a child with 0.500005 s left counts as finished when it is handed
// 0.5 s.
constexpr double kEps = 1e-5;

// Time a started child still needs.
double timeLeft(FiniteTimeAction* a) {
    // Anything that is not an interval needs no time, so an instant child finishes in the same
    // update that starts it.
    if (auto* i = dynamic_cast<ActionInterval*>(a))
        return std::max(0.0, double(i->getDuration()) - i->getElapsed());
    return 0.0;
}

double elapsedOf(FiniteTimeAction* a) {
    if (auto* i = dynamic_cast<ActionInterval*>(a)) return i->getElapsed();
    return 0.0;
}
}  // namespace

// ---- ActionList ----

ActionList::~ActionList() {
    for (FiniteTimeAction* a : actions_) a->release();
}

bool ActionList::initWithList(const std::vector<FiniteTimeAction*>& actions, bool together) {
    float d = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        // Children of 1 s and 2 s give 3 s one after another and 2 s together.
        d = together ? std::max(d, a->getDuration()) : d + a->getDuration();
    }
    return initWithDuration(d);
}

std::vector<FiniteTimeAction*> ActionList::cloneChildren() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return copies;
}

// ---- Sequence ----

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new (std::nothrow) Sequence(),
                      [&](Sequence& s) { return s.initWithList(actions, false); });
}

Sequence* Sequence::clone() const {
    return createWithList(cloneChildren());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starting again rewinds to the first child, which lets a Repeat run the same sequence many
    // times.
    current_ = 0;
    started_ = false;
    progressed_ = 0.0;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped in update() as they
    // finished, and later ones have not started.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    started_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    bool final = t >= 1.f;
    double goal = final ? double(duration_) : double(t) * double(duration_);
    // An easing can make t fall back. The goal then lies below progressed_, remaining becomes 0,
    // and the children wait instead of running backwards.
    double remaining = std::max(0.0, goal - progressed_);
    progressed_ = std::max(progressed_, goal);
    // Hand the time to the children in turn, so one that ends mid-frame passes the rest on.
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!started_) {
            a->startWithTarget(target_);
            started_ = true;
        }
        double left = timeLeft(a);
        // Suppose 0.6 s is to be handed out and the children are a move with 0.1 s left, an
        // instant action and a 2 s move. The first takes 0.1 s and ends, the instant action takes
        // nothing and ends, and the second move starts and receives 0.5 s. At t of 1 or more this
        // exit is skipped, so the remaining children all run to their end whatever rounding has
        // left over.
        if (!final && remaining + kEps < left) {
            a->step(float(remaining));
            return;
        }
        a->step(float(left));
        if (!target_) return;  // stopped from inside the child
        a->stop();
        remaining = std::max(0.0, remaining - left);
        ++current_;
        started_ = false;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new (std::nothrow) Spawn(), [&](Spawn& s) { return s.initWithList(actions, true); });
}

Spawn* Spawn::clone() const {
    return createWithList(cloneChildren());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Finished children were already stopped in update(). The size test covers a spawn that was
    // never started, whose finished_ is still empty.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    // Marking every child finished keeps a second stop() from reaching them again.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    bool final = t >= 1.f;
    double goal = final ? double(duration_) : double(t) * double(duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        double d = a->getDuration();
        // Children shorter than the spawn end early: in a 2 s spawn, a 1 s child is completed and
        // stopped at t = 0.5.
        if (final || goal + kEps >= d) {
            a->step(float(timeLeft(a)));
            if (!target_) return;
            a->stop();
            finished_[i] = true;
        } else {
            // Each child's own elapsed time records how far it has come, so no progressed_ is
            // needed. With the goal at 1.2 s and 1.1 s elapsed it is stepped by 0.1 s; a goal that
            // moved back gives a negative delta and no step.
            double delta = goal - elapsedOf(a);
            if (delta > 0.0) a->step(float(delta));
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    return createWith(new (std::nothrow) Repeat(), [&](Repeat& r) {
        action->retain();
        r.inner_ = action;
        r.times_ = times;
        // Three rounds of 0.5 s last 1.5 s. With times 0 the duration is 0 and isDone() is true
        // from the start.
        return r.initWithDuration(action->getDuration() * float(times));
    });
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

Repeat* Repeat::clone() const {
    return Repeat::create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    innerStarted_ = false;
    progressed_ = 0.0;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return total_ >= times_ || ActionInterval::isDone();
}

void Repeat::update(float t) {
    if (!target_) return;
    bool final = t >= 1.f;
    double goal = final ? double(duration_) : double(t) * double(duration_);
    double remaining = std::max(0.0, goal - progressed_);
    progressed_ = std::max(progressed_, goal);
    // total_ bounds the loop even when the inner action has no length; all its rounds then run
    // within one update.
    while (total_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double left = timeLeft(inner_);
        if (!final && remaining + kEps < left) {
            inner_->step(float(remaining));
            return;
        }
        inner_->step(float(left));
        // stop() has already reset innerStarted_ by now, and the interrupted round is not counted.
        if (!target_) return;
        inner_->stop();
        innerStarted_ = false;
        remaining = std::max(0.0, remaining - left);
        ++total_;
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return createWith(new (std::nothrow) RepeatForever(), [&](RepeatForever& r) {
        action->retain();
        r.inner_ = action;
        // The duration is that of a single round; it does not end the action, because isDone()
        // stays false.
        return r.initWithDuration(action->getDuration());
    });
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

// With no end there is no progress to compute, so this overrides step() and works from dt. If the
// inner action lasts 0.5 s with 0.1 s left and dt is 0.25, the round ends, a new one starts and
// receives the other 0.15 s.
void RepeatForever::step(float dt) {
    elapsed_ += double(dt);
    double remaining = double(dt);
    while (target_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double left = timeLeft(inner_);
        if (remaining + kEps < left) {
            inner_->step(float(remaining));
            return;
        }
        inner_->step(float(left));
        if (!target_) return;
        inner_->stop();
        innerStarted_ = false;
        remaining = std::max(0.0, remaining - left);
        // Zero-length content runs once a frame instead of spinning.
        if (inner_->getDuration() <= 0.f) return;
    }
}

}  // namespace eng
