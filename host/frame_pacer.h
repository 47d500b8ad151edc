// Holds a loop to a fixed frame rate on the wall clock, for runs a person watches. It also keeps
// what a player notices and a machine pays: frames that ran past their slot, and the process's CPU
// time (every thread, the software rasteriser's too) since the pacer started.
#pragma once

#include <chrono>
#include <ctime>
#include <thread>

namespace host {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double stepSeconds)
        : step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stepSeconds))),
          next_(Clock::now()),
          cpuStart_(std::clock()) {}

    // Sleeps until the next frame is due; a frame that finished after its slot ended counts as late.
    // The first frame, which brings the scene's art to the screen, starts the clock. After a late
    // frame the clock starts again from it: racing through the missed slots would only make more
    // frames late and the game hurry.
    void wait() {
        ++frames_;
        const auto now = Clock::now();
        if (frames_ == 1) {
            next_ = now + step_;
        } else {
            next_ += step_;
        }
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
            return;
        }
        ++late_;
        next_ = now;
    }

    long frames() const { return frames_; }
    long late() const { return late_; }
    // Seconds of CPU the whole process spent since the pacer was made.
    double cpuSeconds() const { return double(std::clock() - cpuStart_) / CLOCKS_PER_SEC; }

  private:
    Clock::duration step_;
    Clock::time_point next_;
    std::clock_t cpuStart_;
    long frames_ = 0;
    long late_ = 0;
};

}  // namespace host
