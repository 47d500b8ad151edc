/*
 * Picks a thread count from the window's area and the cores, and sets it in the environment.
 */
#include "host/raster_threads.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace host {

int rasterThreadsFor(int width, int height, unsigned cores) {
    constexpr long long kLargeWindow = 1200000;
    const long long pixels = static_cast<long long>(width) * height;
    const int wanted = pixels <= kLargeWindow ? 3 : 2;
    // 540x960 is 518400 pixels and wants three: eight cores give 3, four give 2, and an unknown
    // count of 0 gives 1.
    return std::clamp(wanted, 1, std::max(1, static_cast<int>(cores / 2)));
}

int chooseRasterThreads(int width, int height) {
    const char* own = std::getenv("LP_NUM_THREADS");
    if (own && own[0] != '\0') return 0;
    const int threads = rasterThreadsFor(width, height, std::thread::hardware_concurrency());
    // Overwriting matters when the variable exists but is empty.
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    return threads;
}

}  // namespace host
