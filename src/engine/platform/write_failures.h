// Writes that did not reach the disk. Each layer that writes a file (the save store, analytics, the
// screenshot writer, the replay recorder) logs its own line when a write fails and reports it here
// too, so the host can tell whether anything the player expects on disk is missing without knowing
// who writes what. Any thread; listeners run on the reporting thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace eng {

struct WriteFailure {
    std::string path;    // the file that was being written
    std::string reason;  // e.g. "write: No space left on device"
};

void reportWriteFailure(const std::string& path, const std::string& reason);

// Failures reported since the start (or the last reset), and the first of them.
size_t getWriteFailureCount();
std::optional<WriteFailure> getFirstWriteFailure();

// Called after every report; null removes it. The host uses it to say so at the first failure.
void setWriteFailureListener(std::function<void(const WriteFailure&)> listener);

// Count and first failure back to none; the listener stays.
void resetWriteFailures();

}  // namespace eng
