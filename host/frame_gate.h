// A renderer in front of the real one that passes a frame on only when it is open. Headless runs
// draw just the frames they write out: nothing on screen depends on the others, and drawing in
// software is most of what a headless frame costs. A window with --fps below 60 draws only the
// frames that keep its rate while the game still steps 60 times a second.
#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace host {

class FrameGate : public eng::Renderer {
  public:
    explicit FrameGate(std::unique_ptr<eng::Renderer> inner) : inner_(std::move(inner)) {}

    // Whether frame number `frame` (from 0) of a 60-a-second game is drawn at `fps` frames a
    // second: evenly spread, the last of every 60 / fps steps.
    static bool drawsFrame(long frame, int fps) {
        return fps >= 60 || (frame + 1) * fps / 60 > frame * fps / 60;
    }

    // Takes effect at the next beginFrame; a frame in progress keeps its state.
    void setOpen(bool open) { next_ = open; }
    eng::Renderer* inner() const { return inner_.get(); }

    void beginFrame(const eng::Size& frameSize, const eng::Color4B& clearColor) override {
        open_ = next_;
        if (open_) inner_->beginFrame(frameSize, clearColor);
    }
    void endFrame() override {
        if (open_) inner_->endFrame();
    }
    void drawTexturedQuad(const eng::TexturedQuad& quad) override {
        if (passing()) inner_->drawTexturedQuad(quad);
    }
    void drawFilledRect(const eng::FilledRect& rect) override {
        if (passing()) inner_->drawFilledRect(rect);
    }
    void drawText(const eng::TextDraw& text) override {
        if (passing()) inner_->drawText(text);
    }
    void pushScissor(const eng::Rect& rect) override {
        if (passing()) inner_->pushScissor(rect);
    }
    void popScissor() override {
        if (passing()) inner_->popScissor();
    }
    // Render textures are drawn whenever the game asks (they may be saved outside any frame).
    void pushTarget(eng::Texture2D* target, bool clear, const eng::Color4B& clearColor) override {
        ++targets_;
        inner_->pushTarget(target, clear, clearColor);
    }
    void popTarget() override {
        if (targets_ > 0) --targets_;
        inner_->popTarget();
    }
    void render() override {
        if (open_) inner_->render();
    }

  private:
    bool passing() const { return open_ || targets_ > 0; }

    std::unique_ptr<eng::Renderer> inner_;
    bool open_ = true;
    bool next_ = true;
    int targets_ = 0;
};

}  // namespace host
