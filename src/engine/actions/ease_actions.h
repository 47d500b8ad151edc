// Easing wrappers: run an interval action with its time bent by a curve.
#pragma once

#include "engine/actions/action.h"

namespace eng {

// Bends the timing of an interval action. The base class holds the inner action and forwards start
// and stop to it, while each derived class supplies update(), which maps t through its curve
// before passing it on. The derived classes are declared by macros and differ in their curve and
// in whether they carry a period or a rate.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Borrowed pointer: the wrapper keeps the reference, so retain the action to hold it longer
    // than the wrapper.
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    // Returns false for a null action, leaving inner_ null; such an object must not be started.
    bool initWithAction(ActionInterval* action);
    ActionInterval* inner_ = nullptr;  // retained
};

// Declares a class for a curve without parameters. Each name used here needs a matching
// ENG_DEFINE_EASE line in the source file, or its methods stay undefined at link time.
#define ENG_DECLARE_EASE(Name)                       \
    class Name : public ActionEase {                 \
      public:                                        \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        void update(float t) override;               \
    };

// These classes add no fields, so the inner action is all that clone() has to copy.
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
#undef ENG_DECLARE_EASE

// Period defaults to 0.3.
#define ENG_DECLARE_ELASTIC(Name)                                         \
    class Name : public ActionEase {                                      \
      public:                                                             \
        static Name* create(ActionInterval* action, float period = 0.3f); \
        Name* clone() const override;                                     \
        void update(float t) override;                                    \
        float getPeriod() const { return period_; }                       \
                                                                          \
      protected:                                                          \
        float period_ = 0.3f;                                             \
    };

ENG_DECLARE_ELASTIC(EaseElasticIn)
ENG_DECLARE_ELASTIC(EaseElasticOut)
ENG_DECLARE_ELASTIC(EaseElasticInOut)
#undef ENG_DECLARE_ELASTIC

// t^rate and its mirror.
#define ENG_DECLARE_RATE(Name)                                   \
    class Name : public ActionEase {                             \
      public:                                                    \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        void update(float t) override;                           \
        float getRate() const { return rate_; }                  \
                                                                 \
      protected:                                                 \
        float rate_ = 1.f;                                       \
    };

ENG_DECLARE_RATE(EaseIn)
ENG_DECLARE_RATE(EaseOut)
ENG_DECLARE_RATE(EaseInOut)
#undef ENG_DECLARE_RATE

}  // namespace eng
