#include "engine/net/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace eng {

struct FetchHttpClient::Transfer {
    FetchHttpClient* client = nullptr;  // null once the client is gone
    uint64_t id = 0;
    HttpRequest request;
    // The header array the browser reads: name, value, ..., null.
    std::vector<std::string> headerText;
    std::vector<const char*> headerPointers;
};

namespace {

// "Name: value" into the name and value fetch wants apart; false for a line with no colon.
bool splitHeader(const std::string& line, std::string& name, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    name = line.substr(0, colon);
    const size_t start = line.find_first_not_of(' ', colon + 1);
    value = start == std::string::npos ? "" : line.substr(start);
    return true;
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    // The browser may still call back: the transfers stay alive for that and free themselves.
    for (auto& kv : running_) kv.second->client = nullptr;
}

void FetchHttpClient::perform(uint64_t id, const HttpRequest& request) {
    auto* t = new Transfer();
    t->client = this;
    t->id = id;
    t->request = request;
    for (const std::string& line : request.headers) {
        std::string name, value;
        if (!splitHeader(line, name, value)) continue;
        t->headerText.push_back(std::move(name));
        t->headerText.push_back(std::move(value));
    }
    for (const std::string& s : t->headerText) t->headerPointers.push_back(s.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.type == HttpRequest::Type::POST ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = t;
    attr.onsuccess = &FetchHttpClient::finished;
    attr.onerror = &FetchHttpClient::finished;
    const float seconds = request.timeoutSeconds > 0.f ? request.timeoutSeconds : 10.f;
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(seconds * 1000.f));
    attr.requestHeaders = t->headerPointers.data();
    if (request.type == HttpRequest::Type::POST) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    running_[id] = t;
    // The browser calls back later, never from inside this call.
    emscripten_fetch(&attr, t->request.url.c_str());
}

void FetchHttpClient::finished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->client) {
        HttpResponse r;
        r.url = t->request.url;
        r.tag = t->request.tag;
        r.responseCode = fetch->status;
        r.succeed = fetch->status >= 200 && fetch->status < 300;
        if (fetch->data && fetch->numBytes > 0) r.body.assign(fetch->data, size_t(fetch->numBytes));
        if (fetch->status == 0) {
            // The browser says no more than this: no answer, a refused cross-origin request or a
            // time-out look the same from here.
            r.errorBuffer = fetch->statusText[0] ? fetch->statusText
                                                 : "no response (network, timed out or cross-origin refusal)";
        } else if (!r.succeed) {
            r.errorBuffer = "HTTP status " + std::to_string(fetch->status);
        }
        t->client->running_.erase(t->id);
        t->client->complete(t->id, std::move(r));
    }
    emscripten_fetch_close(fetch);
    delete t;
}

}  // namespace eng
