// Holds a loop to a fixed frame rate on the wall clock, for runs a person watches.
#pragma once

#include <chrono>
#include <thread>

namespace host {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double stepSeconds)
        : step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stepSeconds))),
          next_(Clock::now()) {}

    // Sleeps until the next frame is due.
    void wait() {
        next_ += step_;
        const auto now = Clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else if (now - next_ > 10 * step_) {
            next_ = now;  // far behind (a stall): do not race to catch up
        }
    }

  private:
    Clock::duration step_;
    Clock::time_point next_;
};

}  // namespace host
