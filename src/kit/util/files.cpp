#include "kit/util/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace vrk {
namespace {

// lstat without the trailing separator, which would make it follow a link.
bool isRealDirectory(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat info {};
    return ::lstat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void list(const std::string& dir, std::vector<std::string>& out) {
    if (!isRealDirectory(dir)) return;
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) return;
    while (const dirent* entry = ::readdir(handle)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const std::string full = dir + entry->d_name;
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            list(full + "/", out);
        } else if (S_ISREG(info.st_mode)) {
            out.push_back(full);
        }
    }
    ::closedir(handle);
}

}  // namespace

std::vector<std::string> getFilesFromDirectory(const std::string& path) {
    std::vector<std::string> out;
    // An empty path would otherwise become "/", the whole file system.
    if (path.empty()) return out;
    list(path.back() == '/' ? path : path + "/", out);
    return out;
}

}  // namespace vrk
