/*
 * Preserves the bytes of a store's file under .corrupt names so that later saves cannot destroy
 * them. keepAside renames the file away and, when it cannot, holds the store's writes;
 * keepCopyAside leaves the file in place and writes a copy. Both have shiftKeptCopies move older
 * copies up by one before the new one takes the plain .corrupt name.
 */
#include "kit/store/keep_aside.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/file_utils.h"
#include "kit/store/atomic_file.h"
#include "kit/store/json.h"
#include "kit/util/log.h"

namespace vrk {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes room for a new newest copy. Only regular files are moved: whatever else sits under one of
// the names is not ours and stays (and then blocks the new copy, which leaves the file in place).
void shiftKeptCopies(const std::string& path) {
    // Goes from the oldest down, so each copy moves into a name already vacated; the other way
    // round would overwrite copies. With three kept, .corrupt.1 replaces .corrupt.2, then .corrupt
    // becomes .corrupt.1.
    for (int age = kKeptCopies - 1; age >= 1; --age) {
        const std::string from = keptCopyName(path, age - 1);
        if (isRegularFile(from)) std::rename(from.c_str(), keptCopyName(path, age).c_str());
    }
}

}  // namespace

std::string keptCopyName(const std::string& path, int age) {
    return path + ".corrupt" + (age > 0 ? "." + std::to_string(age) : std::string());
}

bool keepAside(VRKJSON& store, const std::string& fileName, const std::string& area) {
    const std::string path = store.getJSONResource();
    // A failed read says nothing about the content, so the file is not moved, only shielded from
    // saves.
    if (!store.getJSONReadError().empty()) {
        store.holdJSONWrites();
        vrklog(area + " :: Read failed for file " + fileName + " (" + store.getJSONReadError() +
                   "). The file is left as it is and this run saves nothing to it.",
               false);
        return false;
    }
    struct stat info {};
    // With no file found there is nothing to lose, so saves may go ahead.
    if (::stat(path.c_str(), &info) != 0) return true;
    shiftKeptCopies(path);
    const std::string target = keptCopyName(path, 0);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        // Taken at once, because the calls below may change errno.
        const std::string reason = std::strerror(errno);
        store.holdJSONWrites();
        vrklog(area + " :: Keeping aside failed for file " + fileName + " (" + reason +
                   "). The file is left as it is and this run saves nothing to it.",
               false);
        return false;
    }
    vrklog(area + " :: Unreadable file " + fileName + " kept aside as " + fileName + ".corrupt.", false);
    return true;
}

// The store is const, so its writes are not held on failure; the caller has to act on false.
bool keepCopyAside(const VRKJSON& store, const std::string& fileName, const std::string& area) {
    const std::string path = store.getJSONResource();
    auto* files = eng::FileUtils::getInstance();
    std::string bytes, error;
    if (!files->readFile(path, bytes, &error)) {
        vrklog(area + " :: Keeping a copy failed for file " + fileName + " (" + error + ").", false);
        return false;
    }
    const std::string target = keptCopyName(path, 0);
    std::string newest;
    // An identical newest copy is enough: shifting on repeated calls would push older, different
    // copies out.
    if (isRegularFile(target) && files->readFile(target, newest) && newest == bytes) return true;
    shiftKeptCopies(path);
    if (!writeFileAtomically(target, bytes, true, &error)) {
        vrklog(area + " :: Keeping a copy failed for file " + fileName + " (" + error + ").", false);
        return false;
    }
    return true;
}

}  // namespace vrk
