// Arbitrary bytes as the localization table: reading it, switching languages (with the fallback)
// and looking texts up must never crash, whatever the file holds.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "kit/util/localization.h"

namespace {

std::string setUp() {
    eng::Console::setSink([](const std::string&) {});
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/gp_fuzz_loc_XXXXXX";
    return std::string(::mkdtemp(pattern.data())) + "/localization.json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string path = setUp();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), size);

    vrk::VRKLocalization loc;
    for (int pass = 0; pass < 2; ++pass) {  // the second read replaces (or keeps) the first table
        loc.assemble(path);
        for (const char* code : {"en", "de", "", "keys", "zz"}) {
            loc.setCurrentLanguage(code);
            for (const char* key : {"play", "shop", "", "font", "keys", "en"})
                loc.getLocalizedStringForKey(key);
            loc.getLanguageCode();
            loc.getLanguageFont();
        }
    }
    return 0;
}
