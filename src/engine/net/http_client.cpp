/*
 * Each request gets an id, and its callback waits in a map under that id while the backend works.
 * The backend's complete() merely queues the response; dispatchResponses() later pairs it with its
 * callback and runs it. One mutex guards the map, the queue and the id counter.
 */
#include "engine/net/http_client.h"

namespace eng {

namespace {
// No network: every request fails, delivered like any other response.
class OfflineHttpClient : public HttpClient {
  protected:
    void perform(uint64_t id, const HttpRequest& request) override {
        HttpResponse r;
        r.url = request.url;
        r.tag = request.tag;
        r.errorBuffer = "no HTTP client installed";
        complete(id, std::move(r));
    }
};

// The holder is allocated once and never freed, so it stays usable during static destruction at
// exit.
std::unique_ptr<HttpClient>& slot() {
    static std::unique_ptr<HttpClient>* s = new std::unique_ptr<HttpClient>(new OfflineHttpClient());
    return *s;
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    return slot().get();
}

std::unique_ptr<HttpClient> HttpClient::setInstance(std::unique_ptr<HttpClient> client) {
    std::unique_ptr<HttpClient> previous = std::move(slot());
    slot() = client ? std::move(client) : std::unique_ptr<HttpClient>(new OfflineHttpClient());
    return previous;
}

void HttpClient::send(const HttpRequest& request, Callback callback) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        callbacks_[id] = std::move(callback);
    }
    // Called after the callback is stored and the lock released: a backend may call complete()
    // from inside perform(), which locks the same mutex.
    perform(id, request);
}

void HttpClient::complete(uint64_t id, HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_.emplace_back(id, std::move(response));
}

void HttpClient::dispatchResponses() {
    std::vector<std::pair<uint64_t, HttpResponse>> ready;
    std::vector<Callback> callbacks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(done_);
        for (auto& r : ready) {
            auto it = callbacks_.find(r.first);
            if (it == callbacks_.end()) {
                // An empty callback keeps both vectors the same length, so index i still matches.
                callbacks.emplace_back();
                continue;
            }
            callbacks.push_back(std::move(it->second));
            callbacks_.erase(it);
        }
    }
    // Outside the lock: a callback may send the next request.
    for (size_t i = 0; i < ready.size(); ++i)
        if (callbacks[i]) callbacks[i](ready[i].second);
}

// Includes requests already completed but not yet dispatched.
size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_.size();
}

}  // namespace eng
