// Before a store that could not use its file starts over, the file is kept aside so the player's
// progress can still be recovered by hand (crgtool). The last kKeptCopies kept files stay:
// <file>.corrupt is the newest, then <file>.corrupt.1 up to <file>.corrupt.4; the oldest is dropped.
#pragma once

#include <string>

namespace vrk {

class VRKJSON;

constexpr int kKeptCopies = 5;

// The name of kept copy number age (0 the newest) of the file at path.
std::string keptCopyName(const std::string& path, int age);

// For a store whose last parse did not give a document:
// - no file: nothing to do, true;
// - a file that could not be read at all (permission denied, say): it is not known to be bad, so it
//   is left where it is and the store holds its writes for the rest of its life; one line in area
//   says so, false;
// - a file that was read and found bad: moved to <file>.corrupt (the older copies shift one place),
//   one line, true. When that move fails the file stays and the store's writes are held, false.
// On false the caller plays on with the defaults in memory; nothing replaces the file this run.
bool keepAside(VRKJSON& store, const std::string& fileName, const std::string& area);

// A copy of the store's file as it is now becomes <file>.corrupt (the older copies shift one
// place), while the file itself stays in use: for a file that reads but holds values the game will
// overwrite. Nothing is copied when the newest kept copy already holds exactly these bytes. True
// when the copy is there.
bool keepCopyAside(const VRKJSON& store, const std::string& fileName, const std::string& area);

}  // namespace vrk
