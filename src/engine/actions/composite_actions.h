// Sequence, spawn and repeat. Time carries across children within a frame: an instant action
// between two moves fires in the frame where the first move ends.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/action.h"

namespace eng {

// What a sequence and a spawn share: children given as a list (nulls skipped), retained, and
// cloned together.
class ActionList : public ActionInterval {
  public:
    ~ActionList() override;

  protected:
    template <typename... A>
    static std::vector<FiniteTimeAction*> listOf(A... actions) {
        std::vector<FiniteTimeAction*> list;
        (append(list, actions), ...);
        return list;
    }
    // Retains the children; one after another their durations add up, run together the longest
    // one counts.
    bool initWithList(const std::vector<FiniteTimeAction*>& actions, bool together);
    std::vector<FiniteTimeAction*> cloneChildren() const;

    std::vector<FiniteTimeAction*> actions_;  // retained

  private:
    static void append(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void append(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
};

class Sequence : public ActionList {
  public:
    // Sequence::create(a, b, c) or with a trailing nullptr.
    template <typename... A>
    static Sequence* create(A... actions) {
        return createWithList(listOf(actions...));
    }
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    // Index of the child in progress; equal to actions_.size() when all have ended.
    size_t current_ = 0;
    // True between the current child's start and its stop.
    bool started_ = false;
    double progressed_ = 0.0;  // time already handed to the children
};

class Spawn : public ActionList {
  public:
    template <typename... A>
    static Spawn* create(A... actions) {
        return createWithList(listOf(actions...));
    }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    // One flag per child, set once it has been stopped, so it is neither stepped nor stopped
    // again.
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  protected:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned int times_ = 0;
    // Completed runs; the one in progress is not counted.
    unsigned int total_ = 0;
    bool innerStarted_ = false;
    // Seconds already handed to the inner action, summed over its runs.
    double progressed_ = 0.0;
};

class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Never done by itself, so it runs until it is stopped or removed.
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

  protected:
    FiniteTimeAction* inner_ = nullptr;  // retained
    bool innerStarted_ = false;
};

}  // namespace eng
