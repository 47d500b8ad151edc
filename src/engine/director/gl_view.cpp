/*
 * Turns raw touch, key, mouse and acceleration input into InputEvent records for the Director's
 * queue, and keeps the renderer's clip stack in step with nested clipped views. Each input handler
 * fills just the fields its kind needs and ends in queueInput, so no listener is called from here.
 * Clipping expects the order enable, rectangle, draw, disable, with scissorLevels_ recording which
 * levels put a rectangle on the renderer.
 */
#include "engine/director/gl_view.h"

#include "engine/core/create.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {
// Shared by all views as one plain copy; nothing here applies it to a context.
GLContextAttrs gAttrs;
}

GLView* GLView::create(const std::string& viewName) {
    return createWith(new (std::nothrow) GLView(), [&](GLView& v) {
        v.viewName_ = viewName;
        return true;
    });
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    GLView* v = create(viewName);
    // Only the size of rect is used; its origin is ignored.
    v->setFrameSize(rect.size.width, rect.size.height);
    return v;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return gAttrs;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
}

void GLView::setScissorEnabled(bool enabled) {
    Renderer* r = Director::getInstance()->getRenderer();
    if (enabled) {
        // Starts as false because no rectangle has reached the renderer yet. A level closed
        // without one must not pop the clip of the view around it.
        scissorLevels_.push_back(false);
        return;
    }
    // A disable without a matching enable is ignored.
    if (scissorLevels_.empty()) return;
    if (scissorLevels_.back() && r) r->popScissor();
    scissorLevels_.pop_back();
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    scissorRect_ = Rect(x, y, w, h);
    if (scissorLevels_.empty()) return;
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r) return;
    // A second rectangle in the same level replaces the first, so a level never holds more than
    // one renderer entry and the single pop on disable is enough.
    if (scissorLevels_.back()) r->popScissor();
    r->pushScissor(scissorRect_);
    scissorLevels_.back() = true;
}

namespace {
void queue(Director::InputEvent::Kind kind, int id, const Vec2& p) {
    Director::InputEvent e;
    e.kind = kind;
    e.id = id;
    e.location = p;
    Director::getInstance()->queueInput(e);
}
}  // namespace

void GLView::handleTouchBegan(int id, const Vec2& location) {
    queue(Director::InputEvent::Kind::TouchBegan, id, location);
}
void GLView::handleTouchMoved(int id, const Vec2& location) {
    queue(Director::InputEvent::Kind::TouchMoved, id, location);
}
void GLView::handleTouchEnded(int id, const Vec2& location) {
    queue(Director::InputEvent::Kind::TouchEnded, id, location);
}
void GLView::handleTouchCancelled(int id, const Vec2& location) {
    queue(Director::InputEvent::Kind::TouchCancelled, id, location);
}

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed) {
    Director::InputEvent e;
    e.kind = Director::InputEvent::Kind::Key;
    e.key = code;
    e.pressed = pressed;
    Director::getInstance()->queueInput(e);
}

void GLView::handleMouse(const EventMouse& event) {
    Director::InputEvent e;
    e.kind = Director::InputEvent::Kind::Mouse;
    e.mouse = event;
    Director::getInstance()->queueInput(e);
}

void GLView::handleAcceleration(const Acceleration& acc) {
    Director::InputEvent e;
    e.kind = Director::InputEvent::Kind::Acceleration;
    e.acceleration = acc;
    Director::getInstance()->queueInput(e);
}

void GLView::setIMEKeyboardState(bool open) {
    imeOpen_ = open;
}

}  // namespace eng
