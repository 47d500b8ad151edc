#include "host/backends.h"

#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"

namespace host {

Backends::~Backends() {
    uninstall();
}

bool Backends::install(SDL_Window* window, const Options& options) {
    window_ = window;
    installed_ = true;
    return true;
}

void Backends::present() {}

void Backends::uninstall() {
    if (!installed_) return;
    installed_ = false;
    eng::Director::getInstance()->setRenderer(nullptr);
    eng::AudioEngine::setInstance(nullptr);
    eng::HttpClient::setInstance(nullptr);
}

}  // namespace host
