// Listing every regular file below a directory.
#pragma once

#include <string>
#include <vector>

namespace vrk {

// Full paths of all regular files below path, depth first in directory order (unsorted). Symbolic
// links are never followed, not even as path itself; a missing path, a non-directory and an empty
// path give an empty list.
std::vector<std::string> getFilesFromDirectory(const std::string& path);

}  // namespace vrk
