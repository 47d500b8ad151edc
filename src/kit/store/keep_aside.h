// Before a store that could not read its file starts over, the unreadable file is moved aside so the
// player's progress can still be recovered by hand (crgtool).
#pragma once

#include <string>

namespace vrk {

// Renames path to path + ".corrupt" (replacing an older one) when path exists, and logs one line in
// area naming fileName. Does nothing when path does not exist.
void keepAside(const std::string& path, const std::string& fileName, const std::string& area);

}  // namespace vrk
