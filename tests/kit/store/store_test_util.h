// Small file helpers for the store tests: real files in the stage's writable directory.
#pragma once

#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace storetest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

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
