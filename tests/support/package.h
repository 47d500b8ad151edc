// Where the laid-out package, the sources and the build are, for tests that read them directly.
#pragma once

#include <cstdlib>
#include <string>

namespace support {

// The package folder: the environment wins, so a runner can be pointed at another layout.
inline std::string packageDir() {
    const char* env = std::getenv("GP_PACKAGE_DIR");
    return env && *env ? env : GP_PACKAGE_DIR;
}

inline std::string sourceDir() {
    return GP_SOURCE_DIR;
}

inline std::string binaryDir() {
    return GP_BINARY_DIR;
}

}  // namespace support
