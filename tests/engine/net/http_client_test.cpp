// Responses completed on a worker thread reach their callbacks on the main thread at a frame start.
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Checks that a response finished on another thread waits for a frame step before its callback
// runs, and that a request with no backend still gets an answer. The test client answers each
// request from a new thread through complete(), and the test steps the stage until the callback
// has run. Each test installs its client after building the Stage, which installs one of its own.
class ThreadedClient : public HttpClient {
  public:
    ~ThreadedClient() override {
        // A std::thread destroyed while joinable ends the process, and the workers call complete()
        // on this object, so they must finish first.
        for (auto& t : workers_) t.join();
    }

  protected:
    void perform(uint64_t id, const HttpRequest& request) override {
        // The request is captured by value, as the caller's reference may be gone when the thread
        // runs.
        workers_.emplace_back([this, id, request] {
            HttpResponse r;
            r.succeed = true;
            r.responseCode = 204;
            r.url = request.url;
            complete(id, r);
        });
    }

  private:
    std::vector<std::thread> workers_;
};

}  // namespace

TEST(HttpClient, WorkerThreadResponsesAreDeliveredOnTheMainThreadAtAFrameStart) {
    Stage stage;
    stage.run(Scene::create());
    HttpClient::setInstance(std::make_unique<ThreadedClient>());
    std::thread::id mainThread = std::this_thread::get_id(), calledOn;
    int calls = 0;
    HttpRequest req;
    req.url = "http://example.invalid/ping";
    HttpClient::getInstance()->send(req, [&](const HttpResponse& r) {
        ++calls;
        calledOn = std::this_thread::get_id();
        EXPECT_EQ(r.responseCode, 204);
    });
    // The bound of 200 steps turns a lost response into a failed check instead of a hang.
    for (int i = 0; i < 200 && calls == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stage.step();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST(HttpClient, WithoutABackendEveryRequestFailsPlainly) {
    HttpClient::setInstance(nullptr);
    Stage stage;
    HttpClient::setInstance(nullptr);  // the stage installed a scripted one; take the default
    bool failed = false;
    HttpRequest req;
    req.url = "http://example.invalid/";
    HttpClient::getInstance()->send(
        req, [&](const HttpResponse& r) { failed = !r.succeed && r.responseCode == 0; });
    stage.step();
    EXPECT_TRUE(failed);
}
