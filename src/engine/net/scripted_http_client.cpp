/*
 * Records each request, looks up its URL and calls complete() before perform() returns, so the
 * answer waits in the base class's queue until the next dispatch.
 */
#include "engine/net/scripted_http_client.h"

namespace eng {

void ScriptedHttpClient::script(const std::string& url, const HttpResponse& response) {
    script_[url] = response;
}

void ScriptedHttpClient::scriptOk(const std::string& url, const std::string& body) {
    HttpResponse r;
    r.succeed = true;
    r.responseCode = 200;
    r.body = body;
    script(url, r);
}

void ScriptedHttpClient::clear() {
    script_.clear();
    requests_.clear();
}

void ScriptedHttpClient::perform(uint64_t id, const HttpRequest& request) {
    requests_.push_back(request);
    HttpResponse r;
    auto it = script_.find(request.url);
    if (it != script_.end()) {
        r = it->second;
    } else {
        r.errorBuffer = "could not resolve host";
    }
    // The request's own URL and tag replace the scripted ones, so one entry can answer differently
    // tagged requests.
    r.url = request.url;
    r.tag = request.tag;
    complete(id, std::move(r));
}

}  // namespace eng
