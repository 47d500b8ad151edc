// The real HTTP backend: libcurl on one worker thread that runs up to kMaxTransfers requests side
// by side; the rest wait their turn in order (a waiting request holds no connection, and its timeout
// starts when it does). Connections are kept and reused for the next request to the same host.
// Responses go back through HttpClient::complete, so callbacks run on the main thread at the start
// of the next frame. Certificates and host names are verified; redirects are followed up to
// kMaxRedirects; a request that takes longer than its timeout (10 s by default) fails.
#pragma once

#include <deque>
#include <mutex>
#include <thread>

#include "engine/net/http_client.h"

namespace eng {

class CurlHttpClient : public HttpClient {
  public:
    static constexpr long kMaxRedirects = 5;
    static constexpr size_t kMaxTransfers = 4;

    CurlHttpClient();
    // Requests still running are abandoned; their callbacks never run.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  protected:
    void perform(uint64_t id, const HttpRequest& request) override;

  private:
    struct Job {
        uint64_t id;
        HttpRequest request;
    };
    void run();

    std::mutex mutex_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, used by the worker (and for wake-ups)
    std::thread worker_;
};

}  // namespace eng
