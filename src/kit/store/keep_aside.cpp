/*
 * Renames an unreadable file within its own directory, so its bytes survive when the caller writes
 * a new file at the old path.
 */
#include "kit/store/keep_aside.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/util/log.h"

namespace vrk {

void keepAside(const std::string& path, const std::string& fileName, const std::string& area) {
    struct stat info {};
    // A failed stat counts as no file, so a first start passes silently.
    if (::stat(path.c_str(), &info) != 0) return;
    const std::string target = path + ".corrupt";
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        vrklog(area + " :: Keeping aside failed for file " + fileName + " (" + std::strerror(errno) + ").",
               false);
        return;
    }
    vrklog(area + " :: Unreadable file " + fileName + " kept aside as " + fileName + ".corrupt.", false);
}

}  // namespace vrk
