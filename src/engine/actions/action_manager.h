// Runs every node's actions once per frame, in the order targets first got an action.
// Targets are not retained: a node stops its actions when it is destroyed.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/deferred_removal.h"

namespace eng {

class Action;
class Node;

class ActionManager {
  public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; null slots are removed ones awaiting compaction
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void retire(Action*& slot);
    void sweep();

    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::vector<Action*> graveyard_;  // removed mid-pass, released after it
    DeferredRemoval removal_{[this] { sweep(); }};
};

}  // namespace eng
