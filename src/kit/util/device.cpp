/*
 * Derives size, aspect ratio and asset quality from the GL view, asked again on each call so that
 * a changed view is picked up. Without a view the size is zero, which carries through as a ratio
 * of 0 and quality "L".
 */
#include "kit/util/device.h"

#include <cstdio>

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
    // The test keeps a missing view, whose height is 0, from causing a division by zero.
    return size.height > 0.f ? size.width / size.height : 0.f;
}

std::string getWritablePath() {
    return eng::FileUtils::getInstance()->getWritablePath();
}

std::vector<std::string> getSearchPaths() {
    const eng::Size frame = getDeviceSize();
    const auto* view = eng::Director::getInstance()->getOpenGLView();
    const eng::Size shown = view ? view->getShownSize() : eng::Size(0.f, 0.f);
    auto shortSide = [](const eng::Size& s) { return s.height > s.width ? s.width : s.height; };
    // A frame scaled down to fit the screen shows only the window's pixels: finer art is not seen.
    const bool scaled = shown.width > 0.f && shown.height > 0.f && shortSide(shown) < shortSide(frame);
    // A 1080x1920 frame shown in a 540x960 window counts as 540 and gives "M"; unscaled, its 1080
    // would give "H".
    const float side = scaled ? shortSide(shown) : shortSide(frame);
    const char* quality = side <= 320.f ? "L" : (side <= 768.f ? "M" : "H");
    std::string line = std::string("VRK PLATFORM :: Asset quality: ") + quality;
    if (scaled) {
        char why[96];
        std::snprintf(why, sizeof why, " (for the %dx%d window showing the %dx%d frame)", int(shown.width),
                      int(shown.height), int(frame.width), int(frame.height));
        line += why;
    }
    vrklog(line, false);
    return {quality};
}

eng::Size normalizeSize(const eng::Size& size) {
    eng::Size result = size;
    if (size.height > size.width) {
        // 0.5625 is 9/16: a 1080x2400 portrait becomes 1350x2400, so the short side can grow. A
        // square takes the other branch and keeps its width.
        result.width = size.height * 0.5625f;
    } else {
        result.height = size.width * 0.5625f;
    }
    return result;
}

}  // namespace vrk
