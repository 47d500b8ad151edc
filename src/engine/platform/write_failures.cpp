/*
 * Counts failed writes, keeps the first one and passes each to an optional listener; one mutex
 * guards all of that state.
 */
#include "engine/platform/write_failures.h"

#include <mutex>

namespace eng {

namespace {

struct State {
    std::mutex mutex;
    size_t count = 0;
    std::optional<WriteFailure> first;
    std::function<void(const WriteFailure&)> listener;
};

State& state() {
    static State* s = new State();  // reports may come while statics are destroyed at exit
    return *s;
}

}  // namespace

void reportWriteFailure(const std::string& path, const std::string& reason) {
    State& s = state();
    std::function<void(const WriteFailure&)> listener;
    const WriteFailure failure{path, reason};
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.count;
        // Later failures only raise the count; after a reset, the next one becomes the first.
        if (!s.first) s.first = failure;
        // Copied under the lock and called after its release, so a listener can call the functions
        // below without deadlocking on the mutex, and replacing the listener meanwhile leaves this
        // copy intact.
        listener = s.listener;
    }
    if (listener) listener(failure);
}

size_t getWriteFailureCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.count;
}

std::optional<WriteFailure> getFirstWriteFailure() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.first;
}

void setWriteFailureListener(std::function<void(const WriteFailure&)> listener) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listener = std::move(listener);
}

void resetWriteFailures() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.count = 0;
    s.first.reset();
}

}  // namespace eng
