// Actions that happen at once: call a function, remove the node, show / hide, place.
#pragma once

#include <functional>

#include "engine/actions/action.h"
#include "engine/core/vec2.h"

namespace eng {

// Declares one-shot actions that call a function or change their target node in update(). They
// keep settings but no record of having run, so every update() call repeats the effect.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& func);
    CallFunc* clone() const override;
    void update(float t) override;

  protected:
    std::function<void()> func_;
};

class RemoveSelf : public ActionInstant {
  public:
    // The cleanup flag is stored and handed to the node's removeFromParentAndCleanup() when the
    // action fires.
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

  protected:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
  public:
    // The position is copied, so the caller's vector need not outlive the action.
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

  protected:
    Vec2 position_;
};

}  // namespace eng
