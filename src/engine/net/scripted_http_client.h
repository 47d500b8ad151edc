// Headless HTTP: answers from a script of canned responses by exact URL. Unscripted URLs fail
// like an unreachable host. Responses arrive at the next frame start, like the real client's.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/http_client.h"

namespace eng {

class ScriptedHttpClient : public HttpClient {
  public:
    void script(const std::string& url, const HttpResponse& response);
    // Convenience: a 200 response with the body.
    void scriptOk(const std::string& url, const std::string& body);
    const std::vector<HttpRequest>& requests() const { return requests_; }
    void clear();

  protected:
    void perform(uint64_t id, const HttpRequest& request) override;

  private:
    std::unordered_map<std::string, HttpResponse> script_;
    std::vector<HttpRequest> requests_;
};

}  // namespace eng
