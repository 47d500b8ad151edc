// Per-frame updates and keyed callbacks, run in the order they were scheduled. A callback with
// an interval runs when its accumulated time reaches the interval and receives the time since
// its last run. Entries added during a pass first run in the next frame; removals are safe at
// any time.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/deferred_removal.h"

namespace eng {

class Ref;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;

    Scheduler();
    ~Scheduler();

    // target identifies the owner (for pause and unschedule); refTarget, when set, is kept
    // alive while its callback runs. Re-scheduling an existing key updates it in place.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key, Ref* refTarget = nullptr);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Runs a function on the main thread at the start of the next frame (safe from any thread).
    void performFunctionInMainThread(const std::function<void()>& function);
    void runPendingFunctions();

    void update(float dt);
    size_t getEntryCount() const;

    // Key used by Node::scheduleUpdate for the per-frame update().
    static const std::string kUpdateKey;

  private:
    struct Entry {
        Callback callback;
        void* target = nullptr;
        Ref* refTarget = nullptr;
        std::string key;
        double interval = 0.0;
        double elapsed = 0.0;
        double delay = 0.0;
        unsigned int repeat = REPEAT_FOREVER;
        unsigned int timesRun = 0;
        bool dead = false;
        bool delayDone = true;
    };
    Entry* find(const std::string& key, const void* target) const;
    void forget(Entry* e);
    void sweep();

    std::vector<Entry*> entries_;
    std::unordered_multimap<const void*, Entry*> byTarget_;
    std::unordered_set<const void*> paused_;
    std::vector<std::function<void()>> pending_;
    std::mutex pendingMutex_;
    DeferredRemoval removal_{[this] { sweep(); }};
};

}  // namespace eng
