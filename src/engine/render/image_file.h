// Writing a picture to a file, checked to the last byte: the image is encoded in memory first and
// then written, so a full disk or a failing device is seen as a failure (and reported to
// eng::reportWriteFailure) instead of leaving a truncated picture behind a success.
#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// PNG, or JPEG (quality 90) when jpg is true. False with the reason in error; a partly written
// regular file is removed then.
bool writeImageFile(SDL_Surface* surface, const std::string& path, bool jpg, std::string* error);

}  // namespace eng
