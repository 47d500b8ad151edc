// Save-file cipher throughput, in plain bytes per second (target: at least 100 MB/s each way).
#include <benchmark/benchmark.h>

#include <string>

#include "kit/store/encryption.h"
#include "store_locks.h"

namespace {

// A save-like text: JSON punctuation, short names, small numbers.
std::string sampleText(size_t size) {
    // The two raw literals are joined into a single chunk of text.
    const std::string chunk =
        R"({"sounds":true,"coins":1234,"score_best":87,"items":{"balls":[{"locked":false},{"locked":true}],)"
        R"("clothes":[{"locked":false,"name":"teal"},{"locked":true,"name":"jungle"}],"price":300}})";
    std::string text;
    while (text.size() < size) text += chunk;
    // The loop overshoots by up to one chunk, so this trims to the exact size. The text may end in
    // the middle of a JSON token, which does not matter to code that only enciphers bytes.
    text.resize(size);
    return text;
}

void BM_Encrypt(benchmark::State& state) {
    const std::string plain = sampleText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vrk::encryption::encrypt(vrk::settings::kGameDataLock, plain));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

void BM_Decrypt(benchmark::State& state) {
    const std::string plain = sampleText(static_cast<size_t>(state.range(0)));
    // Enciphered once, ahead of the timed loop, so only the decrypt calls are measured.
    const std::string cipher = vrk::encryption::encrypt(vrk::settings::kGameDataLock, plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(vrk::encryption::decrypt(vrk::settings::kGameDataLock, cipher));
    // Counts plain bytes, not cipher bytes, so the two directions can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

}  // namespace

// Sizes are 1 KiB, where fixed costs per call weigh most, and 1 MiB, where the bulk rate
// dominates.
BENCHMARK(BM_Encrypt)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_Decrypt)->Arg(1 << 10)->Arg(1 << 20);
