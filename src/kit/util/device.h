// The device as the game sees it: the view's frame size in pixels, the asset quality it implies,
// and the writable directory the saves live in.
#pragma once

#include <string>
#include <vector>

#include "engine/core/size.h"

namespace vrk {

// The GL view's frame size; zero when there is no view yet.
eng::Size getDeviceSize();
// The frame size fitted to 9:16 on its long side.
eng::Size getDeviceNormalizedSize();
// Width / height; 0 without a view.
float getDeviceAspectRatio();
// Ends with a path separator, so file names are appended directly.
std::string getWritablePath();
// One entry, the asset quality from the short side: <= 320 "L", <= 768 "M", else "H". Logs the choice.
std::vector<std::string> getSearchPaths();

// Fits size to 9:16 on its long side: portrait keeps the height, otherwise the width.
eng::Size normalizeSize(const eng::Size& size);

}  // namespace vrk
