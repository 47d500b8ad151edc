// A textured quad: content size is the image size (or the texture rectangle). Without an
// image but with a rectangle, it draws that rectangle filled with its colour.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace eng {

class Texture2D;

class Sprite : public Node {
  public:
    ENG_CREATE_FUNC(Sprite)
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    // New image: content size becomes the image size, scale is kept. A missing file logs and
    // leaves an empty 0 x 0 sprite.
    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Rectangle in image pixels (origin top-left of the image); also the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    Sprite() = default;

    Texture2D* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace eng
