#include "kit/store/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vrk {
namespace {

constexpr char kTempInfix[] = ".tmp.";
constexpr int kMaxLinkHops = 40;  // as the kernel allows

bool fail(std::string* error, const char* what) {
    // Reads errno, so call it before close or unlink, which may overwrite the value.
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept only part of the data: if 4096 of 10000 bytes are taken, the loop goes
        // on with the remaining 5904.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The rename itself is only durable once the directory entry is on disk too.
void syncDirectoryOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save of path replaces: path itself, or the end of its chain of symbolic links (a link
// to a file not there yet leads to that file, which the save creates).
bool resolveTarget(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) return true;  // not there yet: created by the save
        if (S_ISREG(info.st_mode)) return true;
        if (!S_ISLNK(info.st_mode)) {
            if (error) *error = "open: " + target + " is not a regular file";
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return fail(error, "readlink");
        std::string next(buffer, size_t(n));
        target = next[0] == '/' ? next : folderOf(target) + "/" + next;
    }
    if (error) *error = "open: too many levels of symbolic links";
    return false;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& data, bool flush, std::string* error) {
    std::string target;
    if (!resolveTarget(path, target, error)) return false;
    const std::string temp = target + kTempInfix + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "open");
    if (!writeAll(fd, data.data(), data.size())) {
        fail(error, "write");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (flush && ::fsync(fd) != 0) {
        fail(error, "fsync");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        fail(error, "close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        fail(error, "rename");
        ::unlink(temp.c_str());
        return false;
    }
    if (flush) syncDirectoryOf(target);
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    std::string target;
    if (!resolveTarget(path, target, nullptr)) return;
    const std::string folder = folderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // Only a process that is gone: a live one (another program saving this file) keeps its own.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

}  // namespace vrk
