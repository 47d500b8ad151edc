/*
 * Runs HTTP requests through one libcurl multi handle driven by a worker thread. perform() puts a
 * job in the queue and wakes the worker, whose loop in run() turns jobs into Transfers, drives
 * them and hands each response to complete(). The mutex guards the queue and the stop flag, which
 * both threads touch; the running transfers belong to run() alone. The worker must have ended
 * before the multi handle is freed.
 */
#include "engine/net/curl_http_client.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/platform/console.h"

namespace eng {

namespace {

// libcurl keeps raw pointers into this object (write target, error buffer, header list), so its
// address must not change while the transfer runs. That is why run() holds it through a
// unique_ptr.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    HttpResponse response;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {0};
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
    }
};

// Called once per chunk received, so the body grows by appending. Returning any count other than
// the one given would make libcurl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
}

// Returns null when libcurl gives no handle; otherwise the caller owns the handle and must clean
// it up.
CURL* makeHandle(Transfer& t) {
    CURL* h = curl_easy_init();
    if (!h) return nullptr;
    const HttpRequest& r = t.request;
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.error);
    // Signals are not safe off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, CurlHttpClient::kMaxRedirects);
    // Zero or a negative value falls back to 10 s, since libcurl would read 0 as no limit. For
    // example, 2.5 s is passed as 2500 ms.
    float seconds = r.timeoutSeconds > 0.f ? r.timeoutSeconds : 10.f;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(std::lround(seconds * 1000.f)));
    for (const std::string& line : r.headers) t.headers = curl_slist_append(t.headers, line.c_str());
    if (t.headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers);
    if (r.type == HttpRequest::Type::POST) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which copies the body at that call;
        // without it libcurl would stop at the first zero byte.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    return h;
}

// Must run before the easy handle is cleaned up, because the status is read from it. A 404 arrives
// with CURLE_OK, so it ends as succeed false with "HTTP status 404".
void finish(Transfer& t, CURL* h, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& out = t.response;
    out.url = t.request.url;
    out.tag = t.request.tag;
    out.responseCode = status;
    out.succeed = code == CURLE_OK && status >= 200 && status < 300;
    if (code != CURLE_OK) {
        out.errorBuffer = t.error[0] ? t.error : curl_easy_strerror(code);
        // Makes the words "timed out" appear in every time-out message: the generic "Timeout was
        // reached" becomes "timed out: Timeout was reached".
        if (code == CURLE_OPERATION_TIMEDOUT && out.errorBuffer.find("timed out") == std::string::npos)
            out.errorBuffer = "timed out: " + out.errorBuffer;
    } else if (!out.succeed) {
        out.errorBuffer = "HTTP status " + std::to_string(status);
    }
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // A function-local static, so libcurl's global setup runs once however many clients are built.
    static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (globalInit != CURLE_OK) log("HTTP :: Start failed for libcurl: %s", curl_easy_strerror(globalInit));
    multi_ = curl_multi_init();
    if (!multi_) {
        log("HTTP :: Start failed for the request queue");
        return;
    }
    // Idle connections kept for reuse, and a ceiling on open ones whatever the callers do.
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAXCONNECTS, long(kMaxTransfers));
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, long(kMaxTransfers));
    // Started last, because run() uses multi_ at once. When multi_ is null no worker exists and
    // perform() answers by itself.
    worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Cuts short a poll in progress, so the join need not wait out the one-second sleep.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::perform(uint64_t id, const HttpRequest& request) {
    // Fails through complete() like any other request, so the caller's callback still gets an
    // answer.
    if (!multi_) {
        HttpResponse r;
        r.url = request.url;
        r.tag = request.tag;
        r.errorBuffer = "HTTP client not running";
        complete(id, std::move(r));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({id, request});
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a new
    // job is not missed between the queue check and the sleep.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    while (true) {
        std::deque<Job> jobs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Jobs just taken count against the limit too: with 3 running and 5 queued, one is
            // taken and 4 stay.
            while (!queue_.empty() && running.size() + jobs.size() < kMaxTransfers) {
                jobs.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        for (Job& j : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = j.id;
            t->request = std::move(j.request);
            CURL* h = makeHandle(*t);
            if (!h || curl_multi_add_handle(multi, h) != CURLM_OK) {
                if (h) curl_easy_cleanup(h);
                t->response.url = t->request.url;
                t->response.tag = t->request.tag;
                t->response.errorBuffer = "could not start the request";
                complete(t->id, std::move(t->response));
                continue;
            }
            running.emplace(h, std::move(t));
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        size_t finished = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The handle and result are copied out first, because removing the handle from the
            // multi invalidates msg.
            CURL* h = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = running.find(h);
            curl_multi_remove_handle(multi, h);
            if (it != running.end()) {
                finish(*it->second, h, code);
                complete(it->second->id, std::move(it->second->response));
                running.erase(it);
            }
            curl_easy_cleanup(h);
            ++finished;
        }
        // A finished transfer makes room for a waiting one: start it at once.
        if (finished > 0) continue;
        // Sleeps until a socket is ready, a timeout is due or perform() wakes us.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Reached only when stopping. Handles leave the multi before their cleanup, and complete() is
    // not called for them.
    for (auto& kv : running) {
        curl_multi_remove_handle(multi, kv.first);
        curl_easy_cleanup(kv.first);
    }
}

}  // namespace eng
