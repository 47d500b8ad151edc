// Actions that take time: move, scale, rotate, fade, Bezier, delay.
#pragma once

#include <cstdint>

#include "engine/actions/action.h"
#include "engine/core/vec2.h"

namespace eng {

// Takes an offset, not a destination. MoveTo declares no update of its own, so this update also
// drives absolute moves, and a change to how it uses delta_, start_ or previous_ reaches both
// classes.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    // The covariant return type spares callers a cast. A subclass needs its own override, or
    // cloning it would give a plain MoveBy.
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Runs on the inherited MoveBy::update, which cannot see end_. The destination therefore has to
// reach it through the inherited fields, and startWithTarget is the override that runs with the
// target at hand.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_ = 1.f, endY_ = 1.f;
};

// Inherits ScaleTo::update, which knows nothing of byX_ and byY_; the factors count only once they
// are turned into the inherited start and end scales.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  protected:
    float byX_ = 1.f, byY_ = 1.f;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float delta_ = 0.f;
    float start_ = 0.f;
};

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float end_ = 0.f;
    float start_ = 0.f;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// Adds no state and overrides neither startWithTarget nor update, so it fades exactly as FadeTo
// does; only the way it is created differs. FadeOut is built the same way.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// A cubic curve has four points; the fourth, the start, is not stored here. Whether these three
// are offsets or absolute positions depends on the class that receives them.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Cubic Bezier path; the points are relative to the start position.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// Cubic Bezier path to absolute points.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;

  protected:
    // Keeps the absolute points apart from the inherited config_, which is what BezierBy::update
    // reads, so filling config_ for one run need not overwrite them.
    BezierConfig toConfig_;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

}  // namespace eng
