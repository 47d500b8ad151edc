/*
 * Records what a frame asked for instead of drawing it, so beginFrame must wipe the counters,
 * texts, trace and clip stack that later calls fill.
 */
#include "engine/render/null_renderer.h"


namespace eng {

void NullRenderer::beginFrame(const Size& /*frameSize*/, const Color4B& /*clearColor*/) {
    // The number of finished frames survives the reset: a first frame shows 0 until endFrame makes
    // it 1.
    current_ = Counts();
    current_.frames = last_.frames;
    texts_.clear();
    trace_.clear();
    scissors_.clear();
}

void NullRenderer::endFrame() {
    current_.frames = last_.frames + 1;
    last_ = current_;
}

void NullRenderer::drawTexturedQuad(const TexturedQuad& /*quad*/) {
    ++current_.quads;
    trace_ += 'q';
}

void NullRenderer::drawFilledRect(const FilledRect& /*rect*/) {
    ++current_.rects;
    trace_ += 'r';
}

void NullRenderer::drawText(const TextDraw& text) {
    ++current_.texts;
    trace_ += 't';
    texts_.push_back(text);
}

void NullRenderer::pushScissor(const Rect& rect) {
    // Storing the intersection makes the top entry the whole clip in force.
    scissors_.push_back(scissors_.empty() ? rect : rect.intersectionWithRect(scissors_.back()));
    trace_ += 's';
}

void NullRenderer::popScissor() {
    if (!scissors_.empty()) scissors_.pop_back();
    trace_ += 'p';
}

void NullRenderer::pushTarget(Texture2D* /*target*/, bool /*clear*/, const Color4B& /*clearColor*/) {
    ++targetDepth_;
}

void NullRenderer::popTarget() {
    if (targetDepth_ > 0) --targetDepth_;
}

}  // namespace eng
