/*
 * Turns SDL events into game input: finger presses, moves and lifts in frame pixels, back keys,
 * background and foreground, and requests to quit or change fullscreen. Positions go through
 * toFrame, then press and release claim and free a finger number for the mouse button, key,
 * controller or touch behind the event. That table of held sources is shared state: it decides
 * whether a later move or release means anything. Each held finger's last point is kept too, so
 * lifecycle can lift it on going to the background. The caller sets the fullscreen state before
 * mapping an event.
 */
#include "host/input_mapper.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
constexpr int kBackKey = 6;
}

// Rounds to tenths of a pixel, so 12.34 becomes 12.3.
float quantize(float pixels) {
    return std::round(pixels * 10.f) / 10.f;
}

InputMapper::InputMapper(float frameWidth, float frameHeight) : frameW_(frameWidth), frameH_(frameHeight) {}

// Undoes the letterbox, then clamps, so a point on a bar lands on the frame's nearest edge. With
// an 800x400 frame in a 1000x600 window the scale is 1.25 and the bars above and below are 50
// pixels: y = 300 gives 200, and y = 20 gives -24, clamped to 0. Until both sizes are positive the
// point is taken as frame pixels already, which also avoids dividing by zero.
void InputMapper::toFrame(float x, float y, float& fx, float& fy) const {
    if (windowW_ > 0.f && windowH_ > 0.f && frameW_ > 0.f && frameH_ > 0.f) {
        // The renderer's letterbox: the same scale both ways, whole pixels of bar.
        const float s = std::min(windowW_ / frameW_, windowH_ / frameH_);
        x = (x - std::floor((windowW_ - frameW_ * s) * 0.5f)) / s;
        y = (y - std::floor((windowH_ - frameH_ * s) * 0.5f)) / s;
    }
    fx = quantize(std::clamp(x, 0.f, frameW_));
    fy = quantize(std::clamp(y, 0.f, frameH_));
}

// Builds the event and keeps last_ in step with it: a lifted finger has no entry, a held one has
// its latest point.
MappedInput InputMapper::finger(InputEvent::Kind kind, int id, float x, float y) {
    if (kind == InputEvent::Kind::Up) {
        last_.erase(id);
    } else {
        last_[id] = {x, y};
    }
    MappedInput m;
    m.input.kind = kind;
    m.input.id = id;
    m.input.x = x;
    m.input.y = y;
    return m;
}

// Returns true only when a Down was added. A source that already holds a finger is refused, and
// the mouse, space and controllers share a single finger between them: while one holds it the
// others are ignored. Touches are not limited this way.
bool InputMapper::press(const SourceKey& key, float x, float y, std::vector<MappedInput>& out) {
    if (sources_.count(key)) return false;
    auto playerFinger = [](const SourceKey& k) { return k.first != Source::Touch; };
    if (playerFinger(key) &&
        std::any_of(sources_.begin(), sources_.end(), [&](const auto& s) { return playerFinger(s.first); })) {
        return false;
    }
    // Takes the lowest free number: with 0 and 2 held, the new finger is 1. The break leaves
    // before the loop's increment, so id stays on the free number.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(sources_.begin(), sources_.end(), [&](const auto& s) { return s.second == id; });
        if (!taken) break;
    }
    sources_[key] = id;
    out.push_back(finger(InputEvent::Kind::Down, id, x, y));
    return true;
}

// Returns false, adding nothing, when the source holds no finger, for example because its press
// was refused or lifecycle has already lifted it.
bool InputMapper::release(const SourceKey& key, float x, float y, std::vector<MappedInput>& out) {
    auto it = sources_.find(key);
    if (it == sources_.end()) return false;
    out.push_back(finger(InputEvent::Kind::Up, it->second, x, y));
    sources_.erase(it);
    return true;
}

// Repeated notices of the same state are dropped, so a minimise followed by a focus loss gives one
// Background. Held fingers are lifted before the Background event goes out, so the game never
// enters it with a finger down.
void InputMapper::lifecycle(bool toBackground, std::vector<MappedInput>& out) {
    if (toBackground == background_) return;
    background_ = toBackground;
    if (toBackground) {
        for (auto it = sources_.begin(); it != sources_.end(); it = sources_.erase(it)) {
            // The real button may still be down; its release will find no source, and this flag
            // lets map recognise it.
            if (it->first.first == Source::Mouse) mousePressLost_ = true;
            const auto [x, y] = last_[it->second];
            out.push_back(finger(InputEvent::Kind::Up, it->second, x, y));
        }
    }
    MappedInput m;
    m.input.kind = toBackground ? InputEvent::Kind::Background : InputEvent::Kind::Foreground;
    out.push_back(m);
}

std::vector<MappedInput> InputMapper::map(const SDL_Event& e) {
    std::vector<MappedInput> out;
    // Keys and controller buttons have no position, so their presses land at the centre of the
    // frame.
    const float cx = frameW_ / 2.f, cy = frameH_ / 2.f;
    auto key = [](Source s, int64_t n) { return SourceKey{s, n}; };
    switch (e.type) {
        case SDL_QUIT: {
            MappedInput m;
            m.kind = MappedInput::Kind::Quit;
            out.push_back(m);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches reach us as finger events; SDL's mouse copies of them would double them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            float x, y;
            toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            const SourceKey mouse = key(Source::Mouse, 0);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // SDL heard a press: its idea of the button is right again.
                mousePressLost_ = false;
                press(mouse, x, y, out);
            } else if (!release(mouse, x, y, out) && mousePressLost_) {
                // One lost press accounts for one unmatched release, so the flag is cleared in
                // either case below. In the foreground the release becomes a whole tap, Down and
                // Up at the same point.
                mousePressLost_ = false;
                // In the background this is the lifted button's own late release; after it, the
                // release of a click whose press SDL dropped.
                if (!background_ && press(mouse, x, y, out)) release(mouse, x, y, out);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Motion counts only while the mouse holds a finger; hovering gives no input.
            auto it = sources_.find(key(Source::Mouse, 0));
            if (it == sources_.end()) break;
            float x, y;
            toFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
            out.push_back(finger(InputEvent::Kind::Move, it->second, x, y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            float x, y;
            // SDL gives touches as fractions of the window, so they are scaled to window pixels
            // for toFrame to undo the letterbox. With no window size known they scale straight to
            // the frame.
            const bool window = windowW_ > 0.f && windowH_ > 0.f;
            toFrame(e.tfinger.x * (window ? windowW_ : frameW_), e.tfinger.y * (window ? windowH_ : frameH_),
                    x, y);
            const SourceKey k = key(Source::Touch, static_cast<int64_t>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN) {
                press(k, x, y, out);
            } else if (e.type == SDL_FINGERUP) {
                release(k, x, y, out);
            } else if (auto it = sources_.find(k); it != sources_.end()) {
                // A touch that lifecycle lifted stays silent until it goes down again.
                out.push_back(finger(InputEvent::Kind::Move, it->second, x, y));
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_SPACE) {
                // Without the repeat check, a space bar still held after lifecycle lifted its
                // finger would press again by itself.
                if (down && !e.key.repeat) press(key(Source::Space, 0), cx, cy, out);
                if (!down) release(key(Source::Space, 0), cx, cy, out);
            } else if (sym == SDLK_ESCAPE && fullscreen_) {
                // In fullscreen, Escape is used up here and does not also reach the game as back.
                // Repeats from holding it are ignored in both branches, so one long press cannot
                // leave fullscreen and then go back.
                if (down && !e.key.repeat) {
                    MappedInput m;
                    m.kind = MappedInput::Kind::LeaveFullscreen;
                    out.push_back(m);
                }
            } else if (sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK) {
                if (down && !e.key.repeat) {
                    MappedInput m;
                    m.input.kind = InputEvent::Kind::Key;
                    m.input.code = kBackKey;
                    out.push_back(m);
                }
            } else if (sym == SDLK_F11 && down && !e.key.repeat) {
                MappedInput m;
                m.kind = MappedInput::Kind::ToggleFullscreen;
                out.push_back(m);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // This is the joystick instance id, which the removal event also carries, so
            // unplugging finds the same source.
            const SourceKey k = key(Source::Controller, e.cbutton.which);
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                if (down) {
                    press(k, cx, cy, out);
                } else {
                    release(k, cx, cy, out);
                }
            } else if (down && (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)) {
                MappedInput m;
                m.input.kind = InputEvent::Kind::Key;
                m.input.code = kBackKey;
                out.push_back(m);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged controller sends no button-up: its held finger lifts with it.
            release(key(Source::Controller, e.cdevice.which), cx, cy, out);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Remembered apart from the background state, so that gaining focus while
                    // still minimised does not bring the game to the foreground; restoring or
                    // maximising does.
                    minimized_ = true;
                    lifecycle(true, out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    lifecycle(true, out);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    lifecycle(false, out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!minimized_) lifecycle(false, out);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Resizes are followed only once a window size has been set; before that,
                    // points stay in frame pixels.
                    if (windowW_ > 0.f) setWindowSize(e.window.data1, e.window.data2);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace host
