/*
 * Runs timed and per-frame callbacks from one list, entries_, whose order is the run order, while
 * byTarget_ indexes the live entries for lookup by owner. Removing an entry marks it dead and
 * drops it from the index at once; sweep frees it later through removal_, so a running pass never
 * loses an entry under its feet. Functions handed over from other threads wait in pending_, apart
 * from the timed entries, until runPendingFunctions is called; update does not run them.
 */
#include "engine/director/scheduler.h"

#include <algorithm>

#include "engine/core/ref.h"

namespace eng {

namespace {
// Interval timers compare accumulated frame times; this absorbs float rounding.
constexpr double kEps = 1e-6;
}  // namespace

const std::string Scheduler::kUpdateKey = "__update__";

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Entry* e : entries_) delete e;
}

Scheduler::Entry* Scheduler::find(const std::string& key, const void* target) const {
    auto range = byTarget_.equal_range(target);
    for (auto it = range.first; it != range.second; ++it)
        if (!it->second->dead && it->second->key == key) return it->second;
    return nullptr;
}

// An empty callback is refused before anything changes. The paused flag acts on the whole target,
// not just this key, and passing false does not lift an earlier pause.
void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key, Ref* refTarget) {
    if (!callback) return;
    if (paused) paused_.insert(target);
    if (Entry* e = find(key, target)) {
        // Same key again: new settings, same place in the order.
        e->callback = callback;
        e->interval = std::max(0.f, interval);
        e->repeat = repeat;
        e->delay = std::max(0.f, delay);
        e->delayDone = e->delay <= 0.0;
        e->elapsed = 0.0;
        e->timesRun = 0;
        e->refTarget = refTarget;
        return;
    }
    Entry* e = new Entry();
    e->callback = callback;
    e->target = target;
    e->refTarget = refTarget;
    e->key = key;
    e->interval = std::max(0.f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.f, delay);
    e->delayDone = e->delay <= 0.0;
    entries_.push_back(e);
    byTarget_.emplace(target, e);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

// Only this entry's index pair is erased, since other keys of the same target share the range.
// From here on find no longer sees the key, so scheduling it again makes a new entry at the end of
// the order.
void Scheduler::forget(Entry* e) {
    e->dead = true;
    auto range = byTarget_.equal_range(e->target);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == e) {
            byTarget_.erase(it);
            break;
        }
    removal_.marked();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Entry* e = find(key, target)) forget(e);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto range = byTarget_.equal_range(target);
    if (range.first == range.second) return;
    for (auto it = range.first; it != range.second; ++it) it->second->dead = true;
    byTarget_.erase(range.first, range.second);
    removal_.marked();
}

// Pause marks go too, but functions waiting in pending_ stay queued.
void Scheduler::unscheduleAll() {
    for (Entry* e : entries_) e->dead = true;
    byTarget_.clear();
    paused_.clear();
    removal_.marked();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    paused_.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(const std::function<void()>& function) {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.push_back(function);
}

void Scheduler::runPendingFunctions() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // Taking the list under the lock and running it unlocked lets a function queue another one
        // without deadlock; that one waits for the next call.
        run.swap(pending_);
    }
    for (auto& f : run)
        if (f) f();
}

size_t Scheduler::getEntryCount() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry* e) { return !e->dead; }));
}

void Scheduler::update(float dt) {
    DeferredRemoval::Pass pass(removal_);
    size_t n = entries_.size();  // entries added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i];
        // A paused entry gathers no time, so it resumes with the delay or interval it had left.
        if (e->dead || (!paused_.empty() && paused_.count(e->target))) continue;
        double fireWith = -1.0;
        if (!e->delayDone) {
            e->elapsed += dt;
            if (e->elapsed + kEps >= e->delay) {
                e->delayDone = true;
                fireWith = e->elapsed;
                e->elapsed = 0.0;
            }
        } else if (e->interval <= 0.0) {
            fireWith = dt;
        } else {
            // With an interval of 0.5 and frames of 0.2, the third frame reaches 0.6 and the
            // callback receives 0.6. The extra 0.1 is not carried over.
            e->elapsed += dt;
            if (e->elapsed + kEps >= e->interval) {
                fireWith = e->elapsed;
                e->elapsed = 0.0;
            }
        }
        if (fireWith < 0.0) continue;
        // With repeat 2 the third run makes timesRun 3, and the entry is forgotten before its
        // callback is called, so that callback may schedule the key afresh.
        ++e->timesRun;
        // repeat counts the runs after the first.
        if (e->repeat != REPEAT_FOREVER && e->timesRun > e->repeat) forget(e);
        keepForFrame(e->refTarget);
        // The entry itself is only freed after the pass, so it may unschedule itself. It may also
        // schedule its own key again, which replaces the callback: run a moved-out copy so the
        // running one is not destroyed under itself.
        Callback running = std::move(e->callback);
        e->callback = nullptr;
        running(float(fireWith));
        if (!e->callback) e->callback = std::move(running);
    }
}

void Scheduler::sweep() {
    // Destroying callbacks can release captured objects, whose destructors may unschedule more.
    for (Entry* e : extractIf(entries_, [](const Entry* e) { return e->dead; })) delete e;
}

}  // namespace eng
