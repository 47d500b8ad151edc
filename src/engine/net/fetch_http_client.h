// The HTTP backend of the web build: the browser performs each request through Emscripten's fetch
// API (no worker thread; the browser runs requests side by side and calls back on the main thread
// between frames). Responses go through HttpClient::complete like every backend's, so callbacks still
// run at the start of the next frame. The browser verifies certificates and follows redirects; a
// request that takes longer than its timeout (10 s by default) fails. A collector on another origin
// must allow cross-origin requests, or every request fails with status 0.
#pragma once

#include <unordered_map>

#include "engine/net/http_client.h"

struct emscripten_fetch_t;

namespace eng {

class FetchHttpClient : public HttpClient {
  public:
    FetchHttpClient() = default;
    // Requests still running are abandoned; their callbacks never run.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    // What one browser request owns until the browser is done with it.
    struct Transfer;

  protected:
    void perform(uint64_t id, const HttpRequest& request) override;

  private:
    static void finished(::emscripten_fetch_t* fetch);

    std::unordered_map<uint64_t, Transfer*> running_;
};

}  // namespace eng
