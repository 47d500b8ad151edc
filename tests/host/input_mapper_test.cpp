#include "host/input_mapper.h"

#include <gtest/gtest.h>

#include <string>

using host::InputMapper;
using host::MappedInput;
using Kind = host::InputEvent::Kind;

namespace {

// The helpers start from a zeroed event, so fields they don't set, such as the window id, are 0.
// Mouse positions are in pixels of the frame.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event controller(bool down, Uint8 button, SDL_JoystickID which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.which = which;
    return e;
}

// One mapped finger event, or a failure naming what came out instead.
void expectFinger(const std::vector<MappedInput>& out, Kind kind, int id, float x, float y) {
    // ASSERT ends only this helper, which is enough to keep out[0] from being read when nothing
    // was mapped.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, MappedInput::Kind::Input);
    EXPECT_EQ(out[0].input.kind, kind);
    EXPECT_EQ(out[0].input.id, id);
    EXPECT_FLOAT_EQ(out[0].input.x, x);
    EXPECT_FLOAT_EQ(out[0].input.y, y);
}

}  // namespace

TEST(InputMapper, LeftMouseIsFingerZero) {
    InputMapper m(1080, 1920);
    expectFinger(m.map(mouseButton(true, 100, 200)), Kind::Down, 0, 100, 200);
    expectFinger(m.map(mouseMotion(110, 210)), Kind::Move, 0, 110, 210);
    expectFinger(m.map(mouseButton(false, 110, 210)), Kind::Up, 0, 110, 210);
    // Without the button held, motion is not a finger; other buttons are not fingers at all.
    EXPECT_TRUE(m.map(mouseMotion(1, 1)).empty());
    EXPECT_TRUE(m.map(mouseButton(true, 1, 1, SDL_BUTTON_RIGHT)).empty());
    // SDL's mouse copies of touches would press a second finger.
    EXPECT_TRUE(m.map(mouseButton(true, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
}

TEST(InputMapper, PointsInTheLetterboxBarsClampToTheFrame) {
    InputMapper m(540, 960);
    expectFinger(m.map(mouseButton(true, -40, 480)), Kind::Down, 0, 0, 480);
    expectFinger(m.map(mouseMotion(600, 2000)), Kind::Move, 0, 540, 960);
    // The mouse still holds finger 0, so the touch becomes finger 1 whatever SDL calls it. Its 1.2
    // and -0.1 lie outside the frame and clamp to 540 and 0.
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 3, 1.2f, -0.1f)), Kind::Down, 1, 540, 0);
}

TEST(InputMapper, AWindowOfAnotherShapeShowsTheFrameLetterboxed) {
    // A 540 x 960 frame fullscreen on 1920 x 1080: scaled by 1.125, 656 pixels of bar either side.
    InputMapper m(540, 960);
    m.setWindowSize(1920, 1080);
    expectFinger(m.map(mouseButton(true, 764, 225)), Kind::Down, 0, 96, 200);
    expectFinger(m.map(mouseMotion(100, 1080)), Kind::Move, 0, 0, 960);  // in the bar
    expectFinger(m.map(mouseButton(false, 1264, 0)), Kind::Up, 0, 540, 0);
    // Fingers are fractions of the window: its centre is the frame's.
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 4, 0.5f, 0.5f)), Kind::Down, 0, 270.2f, 480);
    // The window resized to half the frame's size: the scale follows.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 270;
    resized.window.data2 = 480;
    EXPECT_TRUE(m.map(resized).empty());
    expectFinger(m.map(mouseButton(true, 135, 240)), Kind::Down, 1, 270, 480);
}

TEST(InputMapper, TouchFingersKeepTheirOrderAndReuseFreedIds) {
    InputMapper m(540, 960);
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f)), Kind::Down, 0, 270, 480);
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 12, 0.1f, 0.1f)), Kind::Down, 1, 54, 96);
    expectFinger(m.map(fingerEvent(SDL_FINGERMOTION, 12, 0.2f, 0.1f)), Kind::Move, 1, 108, 96);
    expectFinger(m.map(fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f)), Kind::Up, 0, 270, 480);
    // The lowest free number is given out: touch 77 has released 0, so touch 5 takes it while
    // touch 12 keeps 1.
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 5, 0.0f, 1.0f)), Kind::Down, 0, 0, 960);
    EXPECT_EQ(m.heldFingers(), 2u);
    // An unknown finger's motion or lift is ignored.
    EXPECT_TRUE(m.map(fingerEvent(SDL_FINGERUP, 999, 0, 0)).empty());
}

TEST(InputMapper, SpaceAndControllerAHoldAFingerAtTheCentre) {
    InputMapper m(540, 960);
    expectFinger(m.map(key(true, SDLK_SPACE)), Kind::Down, 0, 270, 480);
    EXPECT_TRUE(m.map(key(true, SDLK_SPACE, true)).empty());  // key repeat is still the same hold
    expectFinger(m.map(key(false, SDLK_SPACE)), Kind::Up, 0, 270, 480);
    expectFinger(m.map(controller(true, SDL_CONTROLLER_BUTTON_A)), Kind::Down, 0, 270, 480);
    expectFinger(m.map(controller(false, SDL_CONTROLLER_BUTTON_A)), Kind::Up, 0, 270, 480);

    // Unplugged while A is held: the finger lifts with the pad, once.
    expectFinger(m.map(controller(true, SDL_CONTROLLER_BUTTON_A, 2)), Kind::Down, 0, 270, 480);
    SDL_Event unplugged{};
    unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
    unplugged.cdevice.which = 2;
    expectFinger(m.map(unplugged), Kind::Up, 0, 270, 480);
    EXPECT_TRUE(m.map(unplugged).empty());
    EXPECT_EQ(m.heldFingers(), 0u);
}

// The mouse, Space and any pad's A are the player's one finger: whichever is pressed first holds
// it until it is let go, and the others' presses and releases meanwhile add and lift nothing.
TEST(InputMapper, MouseSpaceAndControllerAAreOneFinger) {
    struct Source {
        const char* name;
        SDL_Event down, up;
        float x, y;
    };
    const Source sources[] = {
        {"mouse", mouseButton(true, 100, 200), mouseButton(false, 100, 200), 100, 200},
        {"space", key(true, SDLK_SPACE), key(false, SDLK_SPACE), 270, 480},
        {"pad 0 A", controller(true, SDL_CONTROLLER_BUTTON_A), controller(false, SDL_CONTROLLER_BUTTON_A),
         270, 480},
        {"pad 1 A", controller(true, SDL_CONTROLLER_BUTTON_A, 1),
         controller(false, SDL_CONTROLLER_BUTTON_A, 1), 270, 480},
    };
    for (const Source& first : sources) {
        for (const Source& second : sources) {
            if (&first == &second) continue;
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            InputMapper m(540, 960);
            expectFinger(m.map(first.down), Kind::Down, 0, first.x, first.y);
            EXPECT_TRUE(m.map(second.down).empty());
            EXPECT_TRUE(m.map(second.up).empty());
            EXPECT_TRUE(m.map(second.down).empty());
            expectFinger(m.map(first.up), Kind::Up, 0, first.x, first.y);
            // Still held, the second was never a finger: its release lifts nothing, its next press
            // is a press.
            EXPECT_TRUE(m.map(second.up).empty());
            expectFinger(m.map(second.down), Kind::Down, 0, second.x, second.y);
            EXPECT_EQ(m.heldFingers(), 1u);
        }
    }

    // Touch-screen fingers stay fingers of their own beside it; an unplugged pad whose A was
    // ignored lifts nothing.
    InputMapper m(540, 960);
    expectFinger(m.map(key(true, SDLK_SPACE)), Kind::Down, 0, 270, 480);
    EXPECT_TRUE(m.map(controller(true, SDL_CONTROLLER_BUTTON_A, 3)).empty());
    SDL_Event unplugged{};
    unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
    unplugged.cdevice.which = 3;
    EXPECT_TRUE(m.map(unplugged).empty());
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 7, 0.1f, 0.1f)), Kind::Down, 1, 54, 96);
    EXPECT_EQ(m.heldFingers(), 2u);
}

TEST(InputMapper, BackKeysAreCodeSixAndF11TogglesFullscreen) {
    InputMapper m(540, 960);
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        auto out = m.map(key(true, sym));
        ASSERT_EQ(out.size(), 1u) << sym;
        EXPECT_EQ(out[0].input.kind, Kind::Key);
        EXPECT_EQ(out[0].input.code, 6);
        // Back is a single key event sent on the press. Neither the release nor a key repeat adds
        // another, so holding the key goes back just once.
        EXPECT_TRUE(m.map(key(false, sym)).empty());
        EXPECT_TRUE(m.map(key(true, sym, true)).empty());
    }
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
        auto out = m.map(controller(true, button));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].input.code, 6);
    }
    auto f11 = m.map(key(true, SDLK_F11));
    ASSERT_EQ(f11.size(), 1u);
    EXPECT_EQ(f11[0].kind, MappedInput::Kind::ToggleFullscreen);
    EXPECT_TRUE(m.map(key(true, SDLK_a)).empty());
}

TEST(InputMapper, EscapeLeavesFullscreenThereAndIsBackInAWindow) {
    InputMapper m(540, 960);
    auto kindsOf = [](const std::vector<MappedInput>& out) {
        std::vector<MappedInput::Kind> k;
        for (const auto& o : out) k.push_back(o.kind);
        return k;
    };
    m.setFullscreen(true);
    const auto escape = m.map(key(true, SDLK_ESCAPE));
    EXPECT_EQ(kindsOf(escape), std::vector<MappedInput::Kind>{MappedInput::Kind::LeaveFullscreen});
    // Held on, its repeats are neither back nor another leave, fullscreen or not.
    EXPECT_TRUE(m.map(key(true, SDLK_ESCAPE, true)).empty());
    m.setFullscreen(false);
    EXPECT_TRUE(m.map(key(true, SDLK_ESCAPE, true)).empty());
    EXPECT_TRUE(m.map(key(false, SDLK_ESCAPE)).empty());
    // Backspace stays back in fullscreen; F11 toggles either way.
    m.setFullscreen(true);
    const auto backspace = m.map(key(true, SDLK_BACKSPACE));
    ASSERT_EQ(backspace.size(), 1u);
    EXPECT_EQ(backspace[0].input.code, 6);
    EXPECT_EQ(kindsOf(m.map(key(true, SDLK_F11))),
              std::vector<MappedInput::Kind>{MappedInput::Kind::ToggleFullscreen});
    m.setFullscreen(false);
    EXPECT_EQ(kindsOf(m.map(key(true, SDLK_F11))),
              std::vector<MappedInput::Kind>{MappedInput::Kind::ToggleFullscreen});
    const auto back = m.map(key(true, SDLK_ESCAPE));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, MappedInput::Kind::Input);
    EXPECT_EQ(back[0].input.code, 6);
}

TEST(InputMapper, TheClickWhosePressSdlDropsAfterAMinimiseStillArrives) {
    InputMapper m(540, 960);
    // Held while minimised: lifted by us, but SDL never hears the release and drops the next press,
    // so only the click's release comes.
    expectFinger(m.map(mouseButton(true, 100, 200)), Kind::Down, 0, 100, 200);
    EXPECT_EQ(m.map(windowEvent(SDL_WINDOWEVENT_MINIMIZED)).size(), 2u);  // up, background
    EXPECT_EQ(m.map(windowEvent(SDL_WINDOWEVENT_RESTORED)).size(), 1u);
    const auto click = m.map(mouseButton(false, 30, 40));
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(click[0].input.kind, Kind::Down);
    EXPECT_EQ(click[1].input.kind, Kind::Up);
    EXPECT_FLOAT_EQ(click[1].input.x, 30);
    EXPECT_FLOAT_EQ(click[1].input.y, 40);
    // Once only: a stray release later is nothing.
    EXPECT_TRUE(m.map(mouseButton(false, 30, 40)).empty());

    // A release heard while still away is the lifted button's own: no click, then or later.
    expectFinger(m.map(mouseButton(true, 100, 200)), Kind::Down, 0, 100, 200);
    EXPECT_EQ(m.map(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).size(), 2u);
    EXPECT_TRUE(m.map(mouseButton(false, 300, 400)).empty());
    EXPECT_EQ(m.map(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).size(), 1u);
    EXPECT_TRUE(m.map(mouseButton(false, 30, 40)).empty());

    // A press SDL does pass on after coming back is an ordinary press.
    expectFinger(m.map(mouseButton(true, 100, 200)), Kind::Down, 0, 100, 200);
    m.map(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    m.map(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    expectFinger(m.map(mouseButton(true, 1, 2)), Kind::Down, 0, 1, 2);
    expectFinger(m.map(mouseButton(false, 1, 2)), Kind::Up, 0, 1, 2);
    EXPECT_TRUE(m.map(mouseButton(false, 1, 2)).empty());
}

TEST(InputMapper, MinimiseOrFocusLossIsOneBackgroundAndRestoreOneForeground) {
    InputMapper m(540, 960);
    // Returns the kinds in the order they were mapped; an empty list means the window event
    // changed nothing for the game.
    auto kinds = [&](Uint8 what) {
        std::vector<Kind> k;
        for (const auto& out : m.map(windowEvent(what))) k.push_back(out.input.kind);
        return k;
    };
    // Lost focus and a minimised window are remembered separately. The game leaves on the first of
    // them and returns only when neither holds, so getting focus back while minimised stays silent
    // until the window is restored.
    EXPECT_EQ(kinds(SDL_WINDOWEVENT_FOCUS_LOST), std::vector<Kind>{Kind::Background});
    EXPECT_TRUE(kinds(SDL_WINDOWEVENT_MINIMIZED).empty());     // already in the background
    EXPECT_TRUE(kinds(SDL_WINDOWEVENT_FOCUS_GAINED).empty());  // still minimised
    EXPECT_EQ(kinds(SDL_WINDOWEVENT_RESTORED), std::vector<Kind>{Kind::Foreground});
    EXPECT_TRUE(kinds(SDL_WINDOWEVENT_FOCUS_GAINED).empty());
    EXPECT_EQ(kinds(SDL_WINDOWEVENT_MINIMIZED), std::vector<Kind>{Kind::Background});
    EXPECT_EQ(kinds(SDL_WINDOWEVENT_RESTORED), std::vector<Kind>{Kind::Foreground});

    // Fingers held as the game leaves lift where they were, before the background; the button let
    // go over another window is not heard, and the next press is a press again.
    expectFinger(m.map(mouseButton(true, 100, 200)), Kind::Down, 0, 100, 200);
    expectFinger(m.map(mouseMotion(110, 210)), Kind::Move, 0, 110, 210);
    expectFinger(m.map(fingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f)), Kind::Down, 1, 270, 480);
    auto away = m.map(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Two lifts come first and the background last, so the game sees the fingers end before it is
    // paused. The mouse lifts at 110, 210, its last move, not at 100, 200 where it was pressed.
    ASSERT_EQ(away.size(), 3u);
    EXPECT_EQ(away[0].input.kind, Kind::Up);
    EXPECT_EQ(away[0].input.id, 0);
    EXPECT_FLOAT_EQ(away[0].input.x, 110);
    EXPECT_FLOAT_EQ(away[0].input.y, 210);
    EXPECT_EQ(away[1].input.kind, Kind::Up);
    EXPECT_EQ(away[1].input.id, 1);
    EXPECT_EQ(away[2].input.kind, Kind::Background);
    EXPECT_EQ(m.heldFingers(), 0u);
    EXPECT_EQ(kinds(SDL_WINDOWEVENT_FOCUS_GAINED), std::vector<Kind>{Kind::Foreground});
    // No button release was delivered in between, yet this press maps as a fresh finger 0, because
    // leaving cleared the held fingers.
    expectFinger(m.map(mouseButton(true, 5, 5)), Kind::Down, 0, 5, 5);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto out = m.map(quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, MappedInput::Kind::Quit);
}
