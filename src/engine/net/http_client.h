// HTTP requests. A backend performs them (possibly on a worker thread) and calls complete();
// responses reach their callbacks on the main thread at the start of a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct HttpRequest {
    enum class Type { GET, POST };
    Type type = Type::GET;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::string tag;
    float timeoutSeconds = 10.f;
};

struct HttpResponse {
    bool succeed = false;   // a response arrived with a 2xx status
    long responseCode = 0;  // 0 when no response arrived
    std::string body;
    std::string errorBuffer;  // why it failed, when it did
    std::string url;
    std::string tag;
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    static HttpClient* getInstance();
    // Null installs the offline client (every request fails). Returns the previous one.
    static std::unique_ptr<HttpClient> setInstance(std::unique_ptr<HttpClient> client);

    // Starts a request; the callback runs later on the main thread.
    void send(const HttpRequest& request, Callback callback);
    // Runs the callbacks of completed requests; the director calls this at the start of a frame.
    void dispatchResponses();
    size_t pendingCount() const;

  protected:
    // Performs the request; call complete(id, response) when done, from any thread.
    virtual void perform(uint64_t id, const HttpRequest& request) = 0;
    void complete(uint64_t id, HttpResponse response);

  private:
    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, Callback> callbacks_;
    std::vector<std::pair<uint64_t, HttpResponse>> done_;
    uint64_t nextId_ = 1;
};

}  // namespace eng
