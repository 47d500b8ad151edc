// The headless game the game benchmarks run: a fresh director with the null renderer at
// 1080 x 1920, the package at H quality, a writable folder of the benchmark's own, seed 1, and a
// quiet console and kit log; plus the measures they report (median, live nodes, resident set).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/node.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"

namespace bench {

inline eng::Director* director() {
    return eng::Director::getInstance();
}

// Everything the game keeps between runs starts anew; writable is emptied and used for saves.
inline void setUpHeadlessGame(const std::filesystem::path& writable) {
    eng::Console::setSink([](const std::string&) {});
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    director()->reset();
    analytics::reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    auto* files = eng::FileUtils::getInstance();
    files->reset();
    const std::string package = std::string(GP_PACKAGE_DIR) + "/";
    files->setDefaultResourceRootPath(package);
    files->setSearchPaths({package + "H", package});
    files->setWritablePath(writable.string() + "/");
    if (!director()->getOpenGLView()) director()->setOpenGLView(eng::GLView::create("bench"));
    director()->getOpenGLView()->setFrameSize(1080.f, 1920.f);
    director()->setRenderer(std::make_unique<eng::NullRenderer>());
    eng::setRandomSeed(1);
    vrk::VRKLog::getInstance()->setLogEnabled(false);
}

// Saves what the singletons hold (into writable), then removes writable.
inline void tearDownHeadlessGame(const std::filesystem::path& writable) {
    director()->reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    std::filesystem::remove_all(writable);
    eng::Console::setSink(nullptr);
}

inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The node and all below it.
inline size_t countNodes(const eng::Node* node) {
    size_t n = 1;
    for (const eng::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

inline double residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// One frame of game, timed in microseconds after the game's bot has made its move for it.
template <typename Game>
double timedFrame(Game& game) {
    game.play();
    const auto t0 = std::chrono::steady_clock::now();
    game.frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
