// Before a store that could not read its file starts over, the unreadable file is moved aside so the
// player's progress can still be recovered by hand (crgtool).
#pragma once

#include <string>

namespace vrk {

class VRKJSON;

// Renames the store's file to <file>.corrupt (replacing an older one) when it exists, and logs one
// line in area naming fileName. When the rename fails the file is left as it is and the store holds
// its writes for the rest of its life, so neither the defaults nor any later save replace it; the
// caller plays on with the defaults in memory. True when the file is out of the way (moved, or
// there was none), false when it stays and the store's writes are held.
bool keepAside(VRKJSON& store, const std::string& fileName, const std::string& area);

}  // namespace vrk
