/*
 * Runs network requests through the real client while stepping frames by hand, and lets callbacks
 * check that they arrive on the main thread within such a frame.
 */
#include "online_stage.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/curl_http_client.h"
#include "engine/scene/scene.h"

namespace kit_test {

OnlineStage::OnlineStage() : saved_(vrk::getNetworkSettings()) {
    stage.run(eng::Scene::create());
    eng::HttpClient::setInstance(std::make_unique<eng::CurlHttpClient>());
}

OnlineStage::~OnlineStage() {
    vrk::setNetworkSettings(saved_);
}

void OnlineStage::pointAt(const std::string& timeService, const std::string& reachability,
                          float timeoutSeconds) {
    vrk::VRKNetworkSettings s;
    s.timeServiceAddress = timeService;
    s.reachabilityAddress = reachability;
    s.timeoutSeconds = timeoutSeconds;
    vrk::setNetworkSettings(s);
}

bool OnlineStage::runUntil(const std::function<bool()>& done) {
    // At most 1000 frames with 5 ms sleeps, so at least 5 s before giving up. done() is asked
    // before each frame; if it already holds, no frame runs.
    for (int i = 0; i < 1000 && !done(); ++i) {
        inFrame_ = true;
        stage.step();
        inFrame_ = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more, so that a result from the last frame still counts.
    return done();
}

std::function<void()> OnlineStage::counter(int& calls) {
    // Holds this object and the counter by reference; both must outlive the request.
    return [this, &calls] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread_);
        EXPECT_TRUE(inFrame_);
        ++calls;
    };
}

}  // namespace kit_test
