// A PNG of one node, for sharing and debugging.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/render_texture.h"

namespace vrk {

// Draws node into a new render texture the size of its content and saves it as a PNG with alpha
// under fileName (relative to the writable directory unless absolute). callback receives the
// texture and the saved path once the file is written; on failure a line is logged and it is not
// called.
void createScreenShot(eng::Node* node, const std::string& fileName,
                      const std::function<void(eng::RenderTexture*, const std::string&)>& callback);

}  // namespace vrk
