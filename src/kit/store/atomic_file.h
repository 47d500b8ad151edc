// Replacing a file so that a crash or power loss at any moment leaves either the old content or the
// new one, never a torn mix: write a temporary file beside the target, flush it, rename it over.
#pragma once

#include <string>

namespace vrk {

// Writes data to a temporary file of this process beside path (path + ".tmp." + pid, so two
// processes saving the same file never write into each other's), flushes it to disk when flush is
// true, then renames it over path. A path that is a symbolic link is written through to the file
// it leads to, as editors do, so the link stays a link; a path that leads to something other than
// a regular file (a folder, a device) is refused. On failure the temporary file is removed, the old
// file stays untouched, and false is returned with the reason in error (no logging here: callers
// log in their own area).
bool writeFileAtomically(const std::string& path, const std::string& data, bool flush, std::string* error);

// Removes temporary files that saves of path left behind in processes that no longer run (a kill
// in the middle of a save).
void removeStaleTemporaries(const std::string& path);

}  // namespace vrk
