/*
 * Reports screen measurements and file locations, asking the engine anew on each call. Without a
 * GL view the size is zero, and the functions built on it handle that.
 */
#include "kit/util/device.h"

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/file_utils.h"
#include "kit/util/log.h"

namespace vrk {

eng::Size getDeviceSize() {
    const auto* view = eng::Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : eng::Size(0.f, 0.f);
}

eng::Size getDeviceNormalizedSize() {
    return normalizeSize(getDeviceSize());
}

float getDeviceAspectRatio() {
    const eng::Size size = getDeviceSize();
    return size.height > 0.f ? size.width / size.height : 0.f;
}

std::string getWritablePath() {
    return eng::FileUtils::getInstance()->getWritablePath();
}

std::vector<std::string> getSearchPaths() {
    const eng::Size size = getDeviceSize();
    const float shortSide = size.height > size.width ? size.width : size.height;
    // The short side decides: up to 320 gives L, up to 768 M, above that H. So 1080x1920 gives H,
    // and a missing view gives L.
    const char* quality = shortSide <= 320.f ? "L" : (shortSide <= 768.f ? "M" : "H");
    vrklog(std::string("VRK PLATFORM :: Asset quality: ") + quality, false);
    return {quality};
}

// Keeps the long side and sets the other to 9/16 of it: 2048x1536 becomes 2048x1152, and 1080x2400
// becomes 1350x2400. A square counts as landscape.
eng::Size normalizeSize(const eng::Size& size) {
    eng::Size result = size;
    if (size.height > size.width) {
        result.width = size.height * 0.5625f;
    } else {
        result.height = size.width * 0.5625f;
    }
    return result;
}

}  // namespace vrk
