/*
 * Finds files by name, reads them whole up to a size limit, and writes, removes and creates paths
 * on disk. Reads go through fullPathForFilename(), which combines the root and the search paths,
 * and then through readBounded(). Writing and removing use the path exactly as given, so callers
 * build it themselves, for instance from getWritablePath(). The root, search paths and writable
 * path live in one shared instance until reset() restores the defaults.
 */
#include "engine/platform/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/console.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
// Empty stays empty, so it keeps meaning "no prefix" instead of turning into the file system root.
std::string withSeparator(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// stat follows symbolic links, so a link to a file counts; a folder does not.
bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An unset and an empty variable are treated alike. With XDG_DATA_HOME as "/data" the result is
// "/data/gridiron-playbook/".
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return withSeparator(xdg) + "gridiron-playbook/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSeparator(home) + ".local/share/gridiron-playbook/";
    return "/tmp/gridiron-playbook/";
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never deleted, so it can still be used while other static objects are being destroyed at
    // exit.
    static FileUtils* fu = new FileUtils();
    return fu;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    writablePath_ = defaultWritablePath();
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    root_ = withSeparator(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) addSearchPath(p);
}

// Compared after the separator is added, so "img" and "img/" are the same path. One already listed
// keeps its place, even when front is true.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSeparator(path);
    if (p.empty()) return;  // the root is always tried last anyway
    for (auto& existing : searchPaths_)
        if (existing == p) return;
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// The first match wins, and an empty result means not found. With root "/app/" and search paths
// "hd/" and "/mods/", "a.png" is tried as /app/hd/a.png, /mods/a.png, then /app/a.png.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const auto& sp : searchPaths_) {
        std::string candidate = (isAbsolutePath(sp) ? sp : root_ + sp) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + filename;
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

// Unlike files, a relative folder is looked for under the root only, not in the search paths.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    std::string p = isAbsolutePath(path) ? path : root_ + path;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends to out, and whatever out already holds counts towards maxBytes: with a limit of 10 and 6
// held, 4 more bytes pass and 5 give TooLarge without being added. keepGoing gets the whole text
// and the offset where the new bytes start. error_number is set only for Failed, and the caller
// still has to close fd.
BoundedRead readBounded(int fd, size_t maxBytes, std::string& out, int& error_number,
                        const std::function<bool(const std::string&, size_t)>& keepGoing) {
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data was read; this is no error, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_number = errno;
            return BoundedRead::Failed;
        }
        if (n == 0) return BoundedRead::Done;
        // Checked as it comes: the file may have grown since it was measured, or have no end.
        if (out.size() + size_t(n) > maxBytes) return BoundedRead::TooLarge;
        const size_t from = out.size();
        out.append(buffer, size_t(n));
        if (keepGoing && !keepGoing(out, from)) return BoundedRead::Stopped;
    }
}

bool FileUtils::readFile(const std::string& filename, std::string& out, std::string* error) const {
    out.clear();
    // Clears out on every failure, so a caller does not see half a file.
    auto failed = [&](const std::string& why) {
        out.clear();
        if (error) *error = why;
        return false;
    };
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return failed("not found");
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(std::string("open: ") + std::strerror(errno));
    struct stat st {};
    // Refuses a big file before memory is reserved for it. If fstat fails, st stays zeroed,
    // nothing is reserved and readBounded still enforces the limit.
    if (::fstat(fd, &st) == 0 && size_t(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        return failed("larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB");
    }
    out.reserve(size_t(st.st_size));
    int reason = 0;
    const BoundedRead result = readBounded(fd, kMaxReadBytes, out, reason);
    if (result == BoundedRead::Failed) {
        ::close(fd);
        return failed(std::string("read: ") + std::strerror(reason));
    }
    if (result == BoundedRead::TooLarge) {
        ::close(fd);
        return failed("larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB");
    }
    ::close(fd);
    return true;
}

// A failed read and an empty file both give an empty string; use readFile to tell them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string s;
    if (!readFile(filename, s)) log("ENGINE :: File not found for reading: %s", filename.c_str());
    return s;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s;
    if (!readFile(filename, s)) {
        log("ENGINE :: File not found for reading: %s", filename.c_str());
        return {};
    }
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string FileUtils::getWritablePath() const {
    std::error_code ec;
    // Creates the folder on each call, and returns the path even when that fails.
    fs::create_directories(writablePath_, ec);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Anchored to the current folder now: a relative writable path would otherwise be looked up
    // through the search paths when a save is read back, miss it, and seed over the player's file.
    std::string p = path;
    // From /work/game, "../saves" becomes "/work/saves/". An empty path is left empty.
    if (!p.empty() && !fs::path(p).is_absolute()) {
        std::error_code ec;
        const fs::path abs = fs::absolute(p, ec);
        if (!ec) p = abs.lexically_normal().string();
    }
    writablePath_ = withSeparator(p);
}

// Does not create parent folders; they must exist or the open fails.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        log("ENGINE :: File open failed for writing: %s", fullPath.c_str());
        return false;
    }
    out.write(data.data(), std::streamsize(data.size()));
    // Closed before the check because buffered data may be written only now, and a full disk would
    // show up here.
    out.close();
    if (!out) {
        log("ENGINE :: File write failed for %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False means either an error or that nothing was there to remove.
    return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is on disk.
    return !ec && fs::is_directory(path, ec);
}

}  // namespace eng
