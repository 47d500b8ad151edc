// Mutated atlas text: parsing and looking regions up must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression installs a silent log handler when the static is initialised, so it
    // happens once per process.
    static const bool quiet = (skel::setLogHandler([](const std::string&) {}), true);
    (void)quiet;
    auto atlas = skel::Atlas::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.atlas");
    if (!atlas) return 0;
    float sum = 0.f;
    for (const skel::AtlasRegion& r : atlas->getRegions()) {
        // A listed region must be findable by its name. Duplicate names pass, since any match will
        // do.
        if (atlas->findRegion(r.name) == nullptr) __builtin_trap();
        // Summing touches every coordinate, and using the sum in the return value keeps the reads
        // from being optimised away.
        for (float uv : r.uvs) sum += uv;
    }
    return sum > 1e30f ? 1 : 0;
}
