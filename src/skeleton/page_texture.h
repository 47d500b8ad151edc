// Atlas page images as our renderer needs them. It blends straight alpha, so a page the atlas marks
// `pma: true` (colours premultiplied by alpha) is un-premultiplied once, the first time any
// skeleton uses it; every later user shares the converted texture.
#pragma once

#include <string>

namespace eng {
class Texture2D;
}

namespace skel {

// The page image from the engine's texture cache, retained for the caller (release it when done);
// null when it cannot be loaded (the texture cache logged why).
eng::Texture2D* retainPageTexture(const std::string& path, bool premultiplied);

// c * 255 / a, rounded, for one channel of a premultiplied pixel; 0 where alpha is 0.
unsigned char unpremultiply(unsigned char channel, unsigned char alpha);

}  // namespace skel
