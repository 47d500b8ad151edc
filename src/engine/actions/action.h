// Actions change a node over time. An action is owned by the action manager while it runs;
// clone() gives an unstarted copy that can run on another node.
#pragma once

#include "engine/core/ref.h"

namespace eng {

class Node;

class Action : public Ref {
  public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // t is the normalised progress 0..1.
    virtual void update(float /*t*/) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    float duration_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return float(elapsed_); }
    ActionInterval* clone() const override = 0;

  protected:
    bool initWithDuration(float d);
    double elapsed_ = 0.0;  // double: thousands of frame times add up without drift
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

  protected:
    bool done_ = false;
};

}  // namespace eng
