// Runs every node's actions on the virtual clock, in the order they were started.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/RefPtr.h"

namespace zen {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // The action's first step happens on a later frame than the one it was added in.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActions(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    // Steps the actions of running nodes by dt; finished actions are stopped and dropped.
    // Every node stepped is kept alive until the whole pass ends.
    void update(float dt);
    // Marks the start of a new frame (the Director calls this before the main-thread queue).
    void beginFrame() { ++frame_; }

private:
    struct Entry {
        RefPtr<Action> action;
        uint64_t frameAdded = 0;
        bool alive = true;
    };
    struct Target {
        std::vector<Entry> actions;
        uint64_t order = 0;
    };

    void prune(Node* target);
    bool isAlive(const Node* target, const Action* action) const;
    void markDead(const Node* target, const Action* action);

    std::map<const Node*, Target> targets_;
    uint64_t frame_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace zen
