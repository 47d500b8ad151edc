#include "host/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::acquire(const std::string& folder) {
    const std::string path = folder + kFileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Nothing can be saved there by this game or another, so there is nothing to guard: play
        // on, and let the saves' own failures speak.
        warning_ = "the data folder " + folder + " cannot be written (" + std::strerror(errno) +
                   "); this run cannot save";
        return true;
    }
    if (fd_ < 0) {
        error_ = "cannot open the lock file " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int reason = errno;
        ::close(fd_);
        fd_ = -1;
        error_ = reason == EWOULDBLOCK
                     ? "another gridiron is already using the data folder " + folder +
                           "; only one may run on a folder at a time"
                     : "cannot lock the data folder " + folder + " (" + std::strerror(reason) + ")";
        return false;
    }
    return true;
}

}  // namespace host
