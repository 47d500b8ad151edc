// An off-screen texture nodes can be drawn into and saved as PNG.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace eng {

class Sprite;
class Texture2D;

enum class ImageFormat { PNG, JPG };

class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    // Between begin() and end(), visit() calls draw into the texture.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);

    Texture2D* getTexture() const { return texture_; }
    // A sprite showing the texture, a child of this node.
    Sprite* getSprite() const { return sprite_; }

    // Writes the pixels as PNG (with alpha when isRGBA) to fileName, taken relative to the
    // writable directory unless absolute; then calls the callback with the full path.
    // Returns false (and logs) when the file cannot be written; the callback is not called then.
    bool saveToFile(const std::string& fileName, ImageFormat format = ImageFormat::PNG, bool isRGBA = true,
                    const std::function<void(RenderTexture*, const std::string&)>& callback = nullptr);

  protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    bool drawing_ = false;
};

}  // namespace eng
