// Where the laid-out package and the asset sources are, for the package checks.
#pragma once

#include <cstdlib>
#include <string>

namespace package_test {

// The package folder: the environment wins so a runner can be pointed at another layout.
inline std::string packageDir() {
    const char* env = std::getenv("GP_PACKAGE_DIR");
    return env && *env ? env : GP_PACKAGE_DIR;
}

inline std::string sourceDir() {
    return GP_SOURCE_DIR;
}

}  // namespace package_test
