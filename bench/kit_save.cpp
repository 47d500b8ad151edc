// One save of the default game-data document: serialise, encipher, replace the file atomically;
// with the flush to disk (what the game does) and without it (the cost of the rest).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "kit/store/json.h"
#include "store_locks.h"

namespace {

// Used when the package has not been laid out: the same members as the shipped document.
const char kFallback[] =
    R"({"sounds":true,"coins":0,"score_best":0,"score_bonus":100,"score_bonus_current":0,"score_bonus_add":50,)"
    R"("score_bonus_cap":500,"tutorial_shown":false,"items":{"balls":[{"locked":false},{"locked":false},)"
    R"({"locked":true},{"locked":true},{"locked":true},{"locked":true}],"clothes":[{"locked":false,"name":"teal"},)"
    R"({"locked":false,"name":"retro"},{"locked":true,"name":"gold"},{"locked":true,"name":"ruby"},)"
    R"({"locked":true,"name":"night"},{"locked":true,"name":"jungle"}],"index_ball":0,"index_clothing":0,"price":300}})";

struct SaveFixture {
    std::string dir;
    vrk::VRKJSON store;

    explicit SaveFixture(bool flush) {
        char pattern[] = "/tmp/gp_bench_save_XXXXXX";
        dir = std::string(::mkdtemp(pattern)) + "/";
        eng::Console::setSink([](const std::string&) {});
        auto* files = eng::FileUtils::getInstance();
        files->setWritablePath(dir);
        files->setDefaultResourceRootPath(std::string(GP_PACKAGE_DIR) + "/");

        vrk::VRKJSON defaults;
        defaults.assembleRO("files/config.json");
        store.setJSONEncryptionLock(vrk::settings::kGameDataLock);
        store.setJSONFlushToDisk(flush);
        store.assembleRW("gridiron_playbook_store1.crg");
        auto& doc = store.getJSONDocument();
        if (defaults.getJSONEmpty()) {
            doc.Parse(kFallback);
        } else {
            doc.CopyFrom(defaults.getJSONDocument(), doc.GetAllocator());
        }
    }
    ~SaveFixture() {
        std::remove((dir + "gridiron_playbook_store1.crg").c_str());
        ::rmdir(dir.c_str());
        eng::Console::setSink(nullptr);
    }
};

void BM_SaveGameData(benchmark::State& state) {
    SaveFixture fixture(state.range(0) != 0);
    for (auto _ : state) fixture.store.save();
    state.SetLabel(state.range(0) ? "flush to disk" : "no flush");
}

}  // namespace

BENCHMARK(BM_SaveGameData)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
