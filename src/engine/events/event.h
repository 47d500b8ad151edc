// Events handed to listeners. Key codes follow the classic engine numbering (escape/back = 6).
#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace eng {

class Node;
class Touch;

// One event object serves a whole dispatch: the dispatcher rewrites the current target before each
// handler and tests the stop flag after it. Whatever a handler changes on the event is therefore
// seen by the handlers after it.
class Event {
  public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, ACCELERATION, CUSTOM };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // A listener stops the event reaching the listeners after it.
    void stopPropagation() { stopped_ = true; }
    // Nothing sets the flag back to false, so each dispatch needs a fresh event. One that arrives
    // already stopped would still reach its first handler and then end.
    bool isStopped() const { return stopped_; }
    // The node of the listener being called.
    Node* getCurrentTarget() const { return currentTarget_; }
    // Null is passed for a fixed-priority listener, so handlers shared between both kinds must
    // check getCurrentTarget().
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  private:
    Type type_;
    bool stopped_ = false;
    // Not retained here; the dispatcher keeps the node alive around the handler call.
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    // Copies the pointers without retaining the touches, so the sender must hold them for as long
    // as the event is in use. The dispatcher passes exactly one touch per event.
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

  private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
  public:
    // Values follow from position, so inserting a key in the middle renumbers all later ones; add
    // new keys at the end. An alias takes no number of its own: KEY_ESCAPE and KEY_BACK are both
    // 6, and KEY_BACKSPACE continues with 7.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE,
        KEY_SCROLL_LOCK,
        KEY_PRINT,
        KEY_SYSREQ,
        KEY_BREAK,
        KEY_ESCAPE,  // 6: also the Android back key
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_BACK_TAB,
        KEY_RETURN,
        KEY_CAPS_LOCK,
        KEY_SHIFT,
        KEY_LEFT_SHIFT = KEY_SHIFT,
        KEY_RIGHT_SHIFT,
        KEY_CTRL,
        KEY_LEFT_CTRL = KEY_CTRL,
        KEY_RIGHT_CTRL,
        KEY_ALT,
        KEY_LEFT_ALT = KEY_ALT,
        KEY_RIGHT_ALT,
        KEY_MENU,
        KEY_HYPER,
        KEY_INSERT,
        KEY_HOME,
        KEY_PG_UP,
        KEY_DELETE,
        KEY_END,
        KEY_PG_DOWN,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_NUM_LOCK,
        KEY_KP_PLUS,
        KEY_KP_MINUS,
        KEY_KP_MULTIPLY,
        KEY_KP_DIVIDE,
        KEY_KP_ENTER,
        KEY_KP_HOME,
        KEY_KP_UP,
        KEY_KP_PG_UP,
        KEY_KP_LEFT,
        KEY_KP_FIVE,
        KEY_KP_RIGHT,
        KEY_KP_END,
        KEY_KP_DOWN,
        KEY_KP_PG_DOWN,
        KEY_KP_INSERT,
        KEY_KP_DELETE,
        KEY_F1,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_SPACE,
        KEY_EXCLAM,
        KEY_QUOTE,
        KEY_NUMBER,
        KEY_DOLLAR,
        KEY_PERCENT,
        KEY_CIRCUMFLEX,
        KEY_AMPERSAND,
        KEY_APOSTROPHE,
        KEY_LEFT_PARENTHESIS,
        KEY_RIGHT_PARENTHESIS,
        KEY_ASTERISK,
        KEY_PLUS,
        KEY_COMMA,
        KEY_MINUS,
        KEY_PERIOD,
        KEY_SLASH,
        // The digits are consecutive from 76, so a digit n is KEY_0 + n; KEY_7, for example, is
        // 83.
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_COLON,
        KEY_SEMICOLON,
        KEY_LESS_THAN,
        KEY_EQUAL,
        KEY_GREATER_THAN,
        KEY_QUESTION,
        KEY_AT,
        KEY_CAPITAL_A,
        // Only the ends of the range are named; the letters between are reached by offset.
        // KEY_CAPITAL_A is 93, so C is 95 and Z is 118, and the next key continues at 119.
        KEY_CAPITAL_Z = KEY_CAPITAL_A + 25,
        KEY_LEFT_BRACKET,
        KEY_BACK_SLASH,
        KEY_RIGHT_BRACKET,
        KEY_UNDERSCORE,
        KEY_GRAVE,
        KEY_A,
        // Same scheme as the capitals, as a separate range: KEY_A is 124 and KEY_Z 149.
        KEY_Z = KEY_A + 25,
        KEY_LEFT_BRACE,
        KEY_BAR,
        KEY_RIGHT_BRACE,
        KEY_TILDE,
        KEY_EURO,
        KEY_POUND,
        KEY_YEN,
        KEY_MIDDLE_DOT,
        KEY_SEARCH,
        KEY_DPAD_LEFT,
        KEY_DPAD_RIGHT,
        KEY_DPAD_UP,
        KEY_DPAD_DOWN,
        KEY_DPAD_CENTER,
        KEY_ENTER,
        KEY_PLAY,
    };
    // Lets callers write EventKeyboard::KEY_BACK without naming the enum; it equals
    // KeyCode::KEY_BACK.
    static constexpr KeyCode KEY_BACK = KeyCode::KEY_ESCAPE;

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode code_;
    bool pressed_;
};

class EventMouse : public Event {
  public:
    // MOUSE_NONE has no matching handler in dispatchMouse, so such an event calls nobody.
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    // Button numbers: 0 left, 1 right, 2 middle.
    enum class MouseButton { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2 };

    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), mouseType_(type) {}
    MouseEventType getMouseEventType() const { return mouseType_; }
    MouseButton getMouseButton() const { return button_; }
    // The constructor takes only the event type, so the button stays BUTTON_UNSET (-1) unless the
    // sender sets it before dispatching.
    void setMouseButton(MouseButton b) { button_ = b; }
    // Cursor in world points.
    float getCursorX() const { return x_; }
    float getCursorY() const { return y_; }
    Vec2 getLocation() const { return {x_, y_}; }
    void setCursorPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }
    // Scroll amounts are kept apart from the cursor position, so one scroll event can carry both;
    // each pair stays 0 until set.
    void setScrollData(float x, float y) {
        scrollX_ = x;
        scrollY_ = y;
    }

  private:
    MouseEventType mouseType_;
    MouseButton button_ = MouseButton::BUTTON_UNSET;
    float x_ = 0.f, y_ = 0.f, scrollX_ = 0.f, scrollY_ = 0.f;
};

// In units of g.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Holds its own copy of the reading. The dispatcher also hands handlers a separate, writable copy,
// and changes to that one do not show up here.
class EventAcceleration : public Event {
  public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), acc_(acc) {}
    const Acceleration& getAcceleration() const { return acc_; }

  private:
    Acceleration acc_;
};

}  // namespace eng
