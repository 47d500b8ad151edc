// A Stage running an empty scene with the real libcurl client installed, for the kit's network
// services against a LoopbackServer. The network settings are restored afterwards.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "kit/util/network_settings.h"
#include "support/stage.h"

namespace kit_test {

class OnlineStage {
  public:
    static constexpr float kShortTimeout = 0.3f;

    OnlineStage();
    ~OnlineStage();

    // Both services at these addresses, giving up after the timeout.
    void pointAt(const std::string& timeService, const std::string& reachability,
                 float timeoutSeconds = kShortTimeout);
    // Frames (with short sleeps between, so the worker gets on) until done() or a few seconds
    // passed; true when done.
    bool runUntil(const std::function<bool()>& done);
    // A callback that counts its calls and checks each runs on the main thread, inside a frame.
    std::function<void()> counter(int& calls);

    Stage stage{{100, 100}};

  private:
    vrk::VRKNetworkSettings saved_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool inFrame_ = false;
};

}  // namespace kit_test
