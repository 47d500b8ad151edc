// Headless renderer: draws nothing, counts what it was asked to draw (tests read the counts).
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class NullRenderer : public Renderer {
  public:
    struct Counts {
        int frames = 0;
        int quads = 0;
        int rects = 0;
        int texts = 0;
    };

    void beginFrame(const Size& frameSize, const Color4B& clearColor) override;
    void endFrame() override;
    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawFilledRect(const FilledRect& rect) override;
    void drawText(const TextDraw& text) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void popTarget() override;

    // Counts of the last finished frame, and of the frame in progress.
    const Counts& lastFrame() const { return last_; }
    const Counts& current() const { return current_; }
    // Scissor rectangle in force, or null.
    const Rect* currentScissor() const { return scissors_.empty() ? nullptr : &scissors_.back(); }
    // Every draw call of the frame in progress, in order: 'q'uad, 'r'ect, 't'ext, 's'cissor push, 'p'op.
    const std::string& trace() const { return trace_; }
    const std::vector<TextDraw>& texts() const { return texts_; }

  private:
    Counts last_;
    Counts current_;
    std::vector<Rect> scissors_;
    std::vector<TextDraw> texts_;
    std::string trace_;
    int targetDepth_ = 0;
};

}  // namespace eng
