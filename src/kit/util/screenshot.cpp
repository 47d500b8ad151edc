#include "kit/util/screenshot.h"

#include <cmath>

#include "kit/util/log.h"

namespace vrk {

void createScreenShot(eng::Node* node, const std::string& fileName,
                      const std::function<void(eng::RenderTexture*, const std::string&)>& callback) {
    const eng::Size size = node ? node->getContentSize() : eng::Size();
    const int width = static_cast<int>(std::lround(size.width));
    const int height = static_cast<int>(std::lround(size.height));
    auto* texture = width > 0 && height > 0 ? eng::RenderTexture::create(width, height) : nullptr;
    if (!texture) {
        vrklog("VRK UTILS :: Screenshot failed for file " + fileName + ".", false);
        return;
    }
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit();
    texture->end();
    if (!texture->saveToFile(fileName, eng::ImageFormat::PNG, true, callback)) {
        vrklog("VRK UTILS :: Screenshot failed for file " + fileName + ".", false);
    }
}

}  // namespace vrk
