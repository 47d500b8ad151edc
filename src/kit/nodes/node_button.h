// The game's only button: a sprite (image or plain rectangle) that listens for touches itself,
// plays a short press animation (scale down to 95% and back) and reports five touch events.
// Build it with vrk::cb, which registers the touch handling (assemble) after the sprite settings.
//
// Things screens rely on, odd as they look:
// - the resting scale is captured at the first hit test, so an owner who rescales the button
//   after its first touch still sees it animate around the first scale;
// - with multi-touch off only the first finger (id 0) counts: any other is claimed and ignored,
//   and the button keeps following the first;
// - cancelled touches are not handled;
// - opacity does not matter: a fully transparent button is a touch blocker.
#pragma once

#include "engine/core/ref.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/descriptors.h"

namespace eng {
class Touch;
}

namespace vrk {

class VRKNodeButton : public eng::Sprite {
  public:
    // Tag of the press / release scale actions; other actions on the button are left alone.
    static constexpr int kAnimationTag = 42;

    ENG_CREATE_FUNC(VRKNodeButton)
    // Only initialises an empty sprite.
    ~VRKNodeButton() override;

    virtual void setButtonEnabled(bool enabled);
    virtual bool getButtonEnabled();
    virtual void setButtonAnimationEnabled(bool enabled);
    virtual bool getButtonAnimationEnabled();
    virtual void setButtonMoveCancelEnabled(bool enabled);
    virtual bool getButtonMoveCancelEnabled();
    virtual void setButtonBeingAnimated(bool animated);
    virtual bool getButtonBeingAnimated();
    virtual void setButtonBeingTouched(bool touched);
    virtual bool getButtonBeingTouched();
    // Seconds for each of the press and release animations.
    virtual void setButtonAnimationTime(float seconds);
    virtual float getButtonAnimationTime();
    // Factor on the resting scale while pressed.
    virtual void setButtonAnimationScale(float scale);
    virtual float getButtonAnimationScale();
    virtual void setButtonSwallowEnabled(bool enabled);
    virtual bool getButtonSwallowEnabled();
    virtual void setButtonMultiTouchEnabled(bool enabled);
    virtual bool getButtonMultiTouchEnabled();
    // Factors on the hit box's width / height, around the button's centre.
    virtual void setButtonTouchScaleX(float scale);
    virtual float getButtonTouchScaleX();
    virtual void setButtonTouchScaleY(float scale);
    virtual float getButtonTouchScaleY();
    virtual void setOnButtonPressed(const ButtonCallback& callback);
    virtual ButtonCallback getOnButtonPressed();
    virtual void setOnButtonPressedOutside(const ButtonCallback& callback);
    virtual ButtonCallback getOnButtonPressedOutside();
    virtual void setOnButtonPressedMove(const ButtonCallback& callback);
    virtual ButtonCallback getOnButtonPressedMove();
    virtual void setOnButtonReleased(const ButtonCallback& callback);
    virtual ButtonCallback getOnButtonReleased();
    virtual void setOnButtonReleasedOutside(const ButtonCallback& callback);
    virtual ButtonCallback getOnButtonReleasedOutside();

    // Registers the touch listener, bound to this button. Called once (vrk::cb does it).
    void assemble();
    // Hit test of a point in world coordinates; captures the resting scale on first use.
    bool isInside(const eng::Vec2& worldPoint);
    // Press animation, to the pressed scale. No-op when already pressed or animation is off.
    void scaleUp();
    // Release animation, back to the resting scale. No-op unless pressed and animation is on.
    void scaleDown();

    // Recorded touch state, for owners and tests; -1 scales mean not captured yet. The touch id is
    // the one of the finger being followed.
    float getBaseScaleX() const { return base_scale_x; }
    float getBaseScaleY() const { return base_scale_y; }
    bool getMoved() const { return moved; }
    int32_t getTouchId() const { return touch_id; }
    // Null before assemble().
    eng::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

  protected:
    VRKNodeButton() = default;

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    // The four conditions a move or end must meet to count.
    bool tracks(const eng::Touch* touch) const;

    float base_scale_x = -1.f;
    float base_scale_y = -1.f;
    bool moved = false;
    int32_t touch_id = 0;
    bool buttonEnabled_ = true;
    bool buttonAnimationEnabled_ = true;
    bool buttonMoveCancelEnabled_ = false;
    bool buttonBeingAnimated_ = false;
    bool buttonBeingTouched_ = false;
    float buttonAnimationTime_ = 0.075f;
    float buttonAnimationScale_ = 0.95f;
    bool buttonSwallowEnabled_ = true;
    bool buttonMultiTouchEnabled_ = false;
    float buttonTouchScaleX_ = 1.f;
    float buttonTouchScaleY_ = 1.f;
    ButtonCallback on_button_pressed = [](VRKNodeButton*) {};
    ButtonCallback on_button_pressed_outside = [](VRKNodeButton*) {};
    ButtonCallback on_button_pressed_move = [](VRKNodeButton*) {};
    ButtonCallback on_button_released = [](VRKNodeButton*) {};
    ButtonCallback on_button_released_outside = [](VRKNodeButton*) {};

    eng::RefPtr<eng::EventListenerTouchOneByOne> listener_;
};

}  // namespace vrk
