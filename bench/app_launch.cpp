// Launch to the first drawn frame: the whole launch sequence (quality, search paths, 21 preloads,
// game data seeded from the package, the first scene assembled) and one frame, headless at a
// 540 x 960 frame (asset quality M) drawn by the off-screen software renderer, as --headless draws.
// Textures and fonts are dropped before each launch so every iteration loads them cold, as a fresh
// process does. Target: median at most 500 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "analytics/analytics.h"
#include "app/game_application.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/render/font_cache.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture_cache.h"
#include "kit/store/user_data.h"

namespace {

namespace fs = std::filesystem;

void BM_LaunchToFirstFrame(benchmark::State& state) {
    eng::Console::setSink([](const std::string&) {});
    const fs::path writable = fs::temp_directory_path() / "gp_bench_launch";
    auto* files = eng::FileUtils::getInstance();
    auto* director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        analytics::reset();
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::FontCache::getInstance()->clear();
        fs::remove_all(writable);
        fs::create_directories(writable);
        files->reset();
        files->setDefaultResourceRootPath(std::string(GP_PACKAGE_DIR) + "/");
        files->setWritablePath(writable.string() + "/");
        if (!director->getOpenGLView()) director->setOpenGLView(eng::GLView::create("bench"));
        director->getOpenGLView()->setFrameSize(540.f, 960.f);
        director->setRenderer(eng::SdlRenderer::createOffscreen(540, 960));
        state.ResumeTiming();

        GameApplication* app = GameApplication::initialize();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        director->mainLoop(1.f / 60.f);
    }
    director->reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    GameApplication::destroyInstance();
    fs::remove_all(writable);
    eng::Console::setSink(nullptr);
}

}  // namespace

BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
