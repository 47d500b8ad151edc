// What the node tree draws through, in visit order. Geometry arrives already in world points
// (origin bottom-left, y up); a backend only maps points to its own pixels.
#pragma once

#include <string>

#include "engine/core/affine_transform.h"
#include "engine/core/color.h"
#include "engine/core/rect.h"

namespace eng {

class Texture2D;
class CustomCommand;

enum class BlendMode { Normal, Additive, Multiply, Screen };

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// A textured quadrilateral. Vertex order: bottom-left, bottom-right, top-right, top-left.
// uv are in 0..1 with v = 0 at the top row of the image.
struct TexturedQuad {
    const Texture2D* texture = nullptr;
    Vec2 pos[4];
    Vec2 uv[4];
    Color4B color;  // tint (rgb) and opacity (a)
    BlendMode blend = BlendMode::Normal;
};

// An untextured rectangle under a transform; corners in the same order as TexturedQuad.
struct FilledRect {
    Vec2 pos[4];
    Color4B color;
    BlendMode blend = BlendMode::Normal;
};

// A label's text. box is the label's content rectangle (0, 0, w, h); transform maps it to the
// world. Lines are laid out top-down inside the box with the alignments.
struct TextDraw {
    std::string text;
    std::string fontPath;  // resolved file, may be empty when no font was found
    float fontSize = 0.f;
    Color4B color;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    Size box;
    AffineTransform transform;
    float outlineSize = 0.f;
    Color4B outlineColor;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Size& frameSize, const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    virtual void drawTexturedQuad(const TexturedQuad& quad) = 0;
    virtual void drawFilledRect(const FilledRect& rect) = 0;
    virtual void drawText(const TextDraw& text) = 0;

    // Clip rectangles in world points; nested pushes intersect.
    virtual void pushScissor(const Rect& rect) = 0;
    virtual void popScissor() = 0;

    // Draw into a texture instead of the frame until popTarget (render textures).
    virtual void pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) = 0;
    virtual void popTarget() = 0;

    // Runs the command now, at its place in draw order.
    void addCommand(CustomCommand* command);
    // Everything queued so far is drawn; immediate backends do nothing.
    virtual void render() {}
};

}  // namespace eng
