#include "kit/store/keep_aside.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/store/json.h"
#include "kit/util/log.h"

namespace vrk {

bool keepAside(VRKJSON& store, const std::string& fileName, const std::string& area) {
    const std::string path = store.getJSONResource();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return true;
    const std::string target = path + ".corrupt";
    if (std::rename(path.c_str(), target.c_str()) != 0) {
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

}  // namespace vrk
