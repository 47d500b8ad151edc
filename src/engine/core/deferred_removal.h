// Removal while iterating. The event dispatcher, the scheduler and the action manager walk their
// entries while calling game code, which may remove any entry, its own included. During a pass a
// removed entry is only marked; the owner's sweep runs once the outermost pass is over, so no pass
// loses its place and nothing is freed under a running callback.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

class DeferredRemoval {
  public:
    // sweep drops every marked entry. What it frees may remove more (a destructor that
    // unschedules): those marks are swept by another round before it returns.
    explicit DeferredRemoval(std::function<void()> sweep) : sweep_(std::move(sweep)) {}
    DeferredRemoval(const DeferredRemoval&) = delete;
    DeferredRemoval& operator=(const DeferredRemoval&) = delete;

    // One pass over the entries, or one operation that marks several. Passes nest (a handler
    // may dispatch again); the sweep waits for the outermost.
    class Pass {
      public:
        explicit Pass(DeferredRemoval& owner) : owner_(owner) { ++owner_.depth_; }
        ~Pass() {
            if (--owner_.depth_ == 0) owner_.sweepMarked();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

      private:
        DeferredRemoval& owner_;
    };

    // Call after marking an entry: swept at once outside a pass, else when the pass ends.
    void marked() {
        dirty_ = true;
        if (depth_ == 0) sweepMarked();
    }
    bool inPass() const { return depth_ > 0; }

  private:
    void sweepMarked() {
        while (dirty_) {
            dirty_ = false;
            ++depth_;  // removals made by what the sweep frees wait for the next round
            sweep_();
            --depth_;
        }
    }

    std::function<void()> sweep_;
    int depth_ = 0;
    bool dirty_ = false;
};

// Moves the entries `removed` selects out of `entries`, the rest keeping their order, and returns
// them for the caller to dispose of once its own containers are consistent again.
template <class T, class Pred>
std::vector<T> extractIf(std::vector<T>& entries, Pred removed) {
    std::vector<T> keep, gone;
    keep.reserve(entries.size());
    for (T& e : entries) (removed(e) ? gone : keep).push_back(std::move(e));
    entries.swap(keep);
    return gone;
}

}  // namespace eng
