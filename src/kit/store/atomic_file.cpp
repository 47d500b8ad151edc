/*
 * Writes the data to a temporary file and renames it over the target, stopping at the first step
 * that fails. Each failure path records its reason, closes the descriptor if it is still open, and
 * removes the temporary file.
 */
#include "kit/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk {
namespace {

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

// The rename itself is only durable once the directory entry is on disk too.
void syncDirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& data, bool flush, std::string* error) {
    // Kept in the target's directory because rename cannot cross file systems.
    const std::string temp = path + ".tmp";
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
    // close can report a delayed write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0) {
        fail(error, "close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(error, "rename");
        ::unlink(temp.c_str());
        return false;
    }
    if (flush) syncDirectoryOf(path);
    return true;
}

}  // namespace vrk
