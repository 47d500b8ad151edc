// Replacing a file so that a crash or power loss at any moment leaves either the old content or the
// new one, never a torn mix: write a temporary file beside the target, flush it, rename it over.
#pragma once

#include <string>

namespace vrk {

// Writes data to path + ".tmp", flushes it to disk when flush is true, then renames it over path.
// On failure the temporary file is removed, the old file stays untouched, and false is returned
// with the reason in error (no logging here: callers log in their own area).
bool writeFileAtomically(const std::string& path, const std::string& data, bool flush, std::string* error);

}  // namespace vrk
