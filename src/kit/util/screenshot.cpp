/*
 * Renders one node off screen and saves the picture, in a fixed order: size check, draw, flush,
 * save. A size that rounds to zero, a texture that cannot be made and a refused save end in the
 * same console line.
 */
#include "kit/util/screenshot.h"

#include <cmath>

#include "engine/director/director.h"
#include "engine/render/renderer.h"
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
    // Cleared to transparent, so pixels the node does not cover keep zero alpha in the PNG.
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit();
    texture->end();
    // Whatever a batching backend still holds must reach the texture before it is read.
    if (auto* renderer = eng::Director::getInstance()->getRenderer()) renderer->render();
    if (!texture->saveToFile(fileName, eng::ImageFormat::PNG, true, callback)) {
        vrklog("VRK UTILS :: Screenshot failed for file " + fileName + ".", false);
    }
}

}  // namespace vrk
