// The writes of a run that failed: the host's own (screenshots, the record file) and the lower
// layers' (the saves, analytics.jsonl). Each kind is said once on the console, when it first
// fails; the game plays on, and a headless or --frames run then ends with status 1, so a script
// knows its files are not all there. A full disk or a read-only data folder is no longer a success.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "engine/platform/write_failures.h"

namespace host {

class WriteFailures {
  public:
    enum class Kind { Screenshot, Record, Save, Analytics };

    // countsForExit: whether the run's exit status will say so (the message tells the player).
    explicit WriteFailures(bool countsForExit) : countsForExit_(countsForExit) {}

    // A failed write; what names it ("the screenshot /x/shot.png"). Said once for each kind.
    void note(Kind kind, const std::string& what);
    // A failed write a lower layer reported (eng::reportWriteFailure): the saves (".crg") or
    // analytics.jsonl. Pictures and the record file are left to the host's own checks.
    void reported(const eng::WriteFailure& failure);
    // Says the lower layers' failures seen since the last call; once a frame and at the end.
    void poll();
    bool any() const;
    // Whether the exit status must say so: a write failed and the run counts it.
    bool failRun() const { return countsForExit_ && any(); }

  private:
    struct LayerFailures {
        bool saves = false;
        bool analytics = false;
    };
    // What the lower layers report as failed so far.
    LayerFailures layerFailures() const;

    bool countsForExit_;
    std::array<bool, 4> said_{};
    std::atomic<bool> saveFailed_{false};  // any thread may report
    std::atomic<bool> analyticsFailed_{false};
};

// Whether path holds a whole PNG: its signature first and its closing chunk last. A write cut
// short (a full disk) leaves a file that lacks the end.
bool isCompletePng(const std::string& path);

}  // namespace host
