/*
 * Sends mouse and accelerometer events through the GL view and the director's input queue to
 * adapters attached to the fixture's layer, then reads back what the adapters stored and called.
 * Events only reach an adapter once the queue is dispatched, so each one is handed to the view
 * first and dispatched after. The adapters are local objects separate from the layer, which is why
 * one of them can end before the node it listens on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/device.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "kit/input/input_motion.h"
#include "kit/input/input_mouse.h"
#include "support/scene_fixture.h"
#include "support/stage.h"

namespace {

using MouseType = eng::EventMouse::MouseEventType;
using MouseButton = eng::EventMouse::MouseButton;

// Adds a helper that builds one mouse event and delivers it at once, so a test can check the
// result on its next line.
class InputMouseMotion : public LayerFixture {
  protected:
    // Through the view, as the host sends it, then dispatched.
    void mouse(MouseType type, MouseButton button = MouseButton::BUTTON_UNSET, eng::Vec2 at = {},
               eng::Vec2 scroll = {}) {
        eng::EventMouse e(type);
        e.setMouseButton(button);
        e.setCursorPosition(at.x, at.y);
        e.setScrollData(scroll.x, scroll.y);
        stage.director()->getOpenGLView()->handleMouse(e);
        // The view only queues the event; without this call the adapters would not have heard it
        // yet.
        stage.director()->dispatchQueuedInput();
    }
};

TEST_F(InputMouseMotion, MouseRecordsButtonsCursorAndWheel) {
    vrk::VRKInputMouse m;
    m.assemble(layer);
    std::vector<int> pressed, released;
    std::vector<size_t> heldAtPress;
    m.setOnMousePressed([&](int b) {
        pressed.push_back(b);
        // Taken inside the callback to show its place in the order: the first press sees 0 buttons
        // held and the second sees 1, so a button is listed after its callback returns.
        heldAtPress.push_back(m.getMouseButtons().size());
    });
    m.setOnMouseReleased([&](int b) { released.push_back(b); });

    mouse(MouseType::MOUSE_DOWN, MouseButton::BUTTON_LEFT);
    mouse(MouseType::MOUSE_DOWN, MouseButton::BUTTON_RIGHT);
    // The left button is reported as 0 and the right as 1, in the order they were pressed.
    EXPECT_EQ(m.getMouseButtons(), (std::vector<int>{0, 1}));
    EXPECT_EQ(heldAtPress, (std::vector<size_t>{0, 1})) << "listed after the callback";
    mouse(MouseType::MOUSE_UP, MouseButton::BUTTON_LEFT);
    mouse(MouseType::MOUSE_UP, MouseButton::BUTTON_MIDDLE);  // never held: nothing
    EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
    EXPECT_EQ(released, std::vector<int>{0});
    EXPECT_EQ(m.getMouseButtons(), std::vector<int>{1});

    // The cursor's y is the device height plus the event's y.
    mouse(MouseType::MOUSE_MOVE, MouseButton::BUTTON_UNSET, {300.f, -500.f});
    EXPECT_EQ(m.getCursorX(), 300.f);
    // With a device height of 1920, an event at y -500 gives 1920 - 500 = 1420, while x is taken
    // as it is.
    EXPECT_EQ(m.getCursorY(), 1420.f);
    mouse(MouseType::MOUSE_SCROLL, MouseButton::BUTTON_UNSET, {}, {0.f, -3.f});
    EXPECT_EQ(m.getScrollX(), 0.f);
    EXPECT_EQ(m.getScrollY(), -3.f);

    // Disabled: every event is ignored.
    m.setMouseEnabled(false);
    mouse(MouseType::MOUSE_UP, MouseButton::BUTTON_RIGHT);
    mouse(MouseType::MOUSE_MOVE, MouseButton::BUTTON_UNSET, {1.f, 1.f});
    mouse(MouseType::MOUSE_SCROLL, MouseButton::BUTTON_UNSET, {}, {5.f, 5.f});
    // The release was ignored as well, so the right button stays listed although it went up while
    // the adapter was disabled.
    EXPECT_EQ(m.getMouseButtons(), std::vector<int>{1});
    EXPECT_EQ(m.getCursorX(), 300.f);
    EXPECT_EQ(m.getScrollY(), -3.f);
    EXPECT_EQ(released, std::vector<int>{0});
}

TEST_F(InputMouseMotion, MotionSwitchesTheAccelerometerOnAndRecordsTilt) {
    // Switched off first, so that finding it on afterwards can only come from assemble.
    eng::Device::setAccelerometerEnabled(false);
    vrk::VRKInputMotion motion;
    motion.assemble(layer);
    EXPECT_TRUE(eng::Device::isAccelerometerEnabled());
    int calls = 0;
    float tiltSeen = 0.f;
    motion.setOnMotion([&] {
        ++calls;
        // Read inside the callback, so a tilt stored only afterwards would show up here as the old
        // value.
        tiltSeen = motion.getTiltX();
    });

    eng::Acceleration a;
    a.x = 0.5;
    a.y = -0.25;
    a.z = -1.0;
    stage.director()->getOpenGLView()->handleAcceleration(a);
    stage.director()->dispatchQueuedInput();
    EXPECT_EQ(calls, 1);
    // Tilt is the acceleration times 90: 0.5 gives 45 here, and -0.25 gives -22.5 for y below.
    EXPECT_FLOAT_EQ(tiltSeen, 45.f) << "stored before the callback";
    EXPECT_FLOAT_EQ(motion.getAccelerationX(), 0.5f);
    EXPECT_FLOAT_EQ(motion.getAccelerationY(), -0.25f);
    EXPECT_FLOAT_EQ(motion.getAccelerationZ(), -1.f);
    EXPECT_FLOAT_EQ(motion.getTiltX(), 45.f);
    EXPECT_FLOAT_EQ(motion.getTiltY(), -22.5f);
}

// An adapter that dies before its node leaves a listener behind; it must go quiet, not crash:
// the dead adapters call nothing, while live ones on the same node still hear the same events.
TEST_F(InputMouseMotion, AdapterDestroyedBeforeItsNodeGoesQuiet) {
    // Declared outside the inner block because the callbacks of the dead adapters refer to it, and
    // it is read after they are gone.
    int deadCalls = 0;
    {
        vrk::VRKInputMouse m;
        m.assemble(layer);
        m.setOnMousePressed([&](int) { ++deadCalls; });
        vrk::VRKInputMotion motion;
        motion.assemble(layer);
        motion.setOnMotion([&] { ++deadCalls; });
    }
    // These attach to the same layer after the first pair has been destroyed, so the events below
    // pass by the leftover listeners on their way.
    vrk::VRKInputMouse liveMouse;
    liveMouse.assemble(layer);
    vrk::VRKInputMotion liveMotion;
    liveMotion.assemble(layer);
    int liveCalls = 0;
    liveMouse.setOnMousePressed([&](int) { ++liveCalls; });
    liveMotion.setOnMotion([&] { ++liveCalls; });

    mouse(MouseType::MOUSE_DOWN, MouseButton::BUTTON_LEFT);
    // An acceleration of zero is still an event and still calls back.
    stage.director()->getOpenGLView()->handleAcceleration(eng::Acceleration{});
    stage.director()->dispatchQueuedInput();
    EXPECT_EQ(deadCalls, 0);
    // One call comes from the mouse press and one from the acceleration.
    EXPECT_EQ(liveCalls, 2);
    EXPECT_EQ(liveMouse.getMouseButtons(), std::vector<int>{0});
}

}  // namespace
