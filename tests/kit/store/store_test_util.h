// Helpers for the store tests: real files in the stage's writable directory.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace storetest {

using support::exists;
using support::readFile;
using support::writeFile;

// Makes path + ".corrupt" a folder with a file in it, which no rename can replace: keeping an
// unreadable path aside then fails. False when the folder could not be made.
inline bool blockKeepingAside(const std::string& path) {
    if (::mkdir((path + ".corrupt").c_str(), 0755) != 0) return false;
    writeFile(path + ".corrupt/older.crg", "kept");
    return readFile(path + ".corrupt/older.crg") == "kept";
}

// The log lines naming fileName, other than the store's parse results.
inline std::vector<std::string> linesAbout(const std::vector<std::string>& log, const std::string& fileName) {
    std::vector<std::string> lines;
    for (const auto& line : log) {
        if (line.find(fileName) != std::string::npos && line.find(":: Parse ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace storetest
