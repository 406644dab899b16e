// Runs every node's actions on the virtual clock, in the order they were started.
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Guarded.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace zen {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Nodes may outlive the manager at process exit; drop the actions without touching them.
    targets_.clear();
}

// Binds the action at once but leaves its first step to a later update(): the entry carries the
// current frame number, which update() compares with its own. A null action or node is ignored.
void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    Target& t = targets_[target];
    // The order is handed out when the list is empty, and prune() erases a node's entry with its
    // last action. So if A has 0 and B has 1, and A runs dry and starts again, A gets 2 and steps
    // after B.
    if (t.actions.empty()) t.order = nextOrder_++;
    // Bound now so that the action reads the node's state as it is when run.
    action->startWithTarget(target);
    t.actions.push_back(Entry{RefPtr<Action>(action), frame_, true});
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [node, t] : targets_) {
        for (auto& e : t.actions) {
            if (e.alive && e.action.get() == action) {
                // Marked dead before stop(), so a call back into the manager from there no longer
                // finds this action live. The extra reference keeps the action valid even if its
                // entry is erased meanwhile.
                e.alive = false;
                RefPtr<Action> keep = e.action;
                keep->stop();
                // This may erase the map entry both loops stand on, so the function has to return
                // right after it.
                prune(const_cast<Node*>(node));
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Only the first live match, in the order of adding, is stopped. The loop ends there because
    // stop() may change the list being walked.
    for (auto& e : it->second.actions) {
        if (e.alive && e.action->getTag() == tag) {
            e.alive = false;
            RefPtr<Action> keep = e.action;
            keep->stop();
            break;
        }
    }
    prune(target);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Matches are first marked and collected, then stopped, so a stop() that adds or removes
    // actions cannot disturb the walk over the list.
    std::vector<RefPtr<Action>> stopped;
    for (auto& e : it->second.actions) {
        if (e.alive && e.action->getTag() == tag) {
            e.alive = false;
            stopped.push_back(e.action);
        }
    }
    for (auto& a : stopped) a->stop();
    prune(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<RefPtr<Action>> stopped;
    for (auto& e : it->second.actions) {
        if (e.alive) {
            e.alive = false;
            stopped.push_back(e.action);
        }
    }
    for (auto& a : stopped) a->stop();
    prune(target);
}

void ActionManager::removeAllActions() {
    // The nodes are copied out first because each removal can erase its entry from the map.
    std::vector<Node*> nodes;
    for (auto& [node, t] : targets_) nodes.push_back(const_cast<Node*>(node));
    for (Node* n : nodes) removeAllActionsFromTarget(n);
    targets_.clear();
}

// The pointer is borrowed: the manager's reference keeps the action alive, and the caller gets
// none of its own.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (const auto& e : it->second.actions)
        if (e.alive && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

// Counts actions still waiting for their first step, but not those marked dead and not yet pruned.
size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    return std::count_if(it->second.actions.begin(), it->second.actions.end(), [](const Entry& e) { return e.alive; });
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    return std::count_if(it->second.actions.begin(), it->second.actions.end(),
                         [tag](const Entry& e) { return e.alive && e.action->getTag() == tag; });
}

void ActionManager::prune(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::erase_if(it->second.actions, [](const Entry& e) { return !e.alive; });
    if (it->second.actions.empty()) targets_.erase(it);
}

void ActionManager::update(float dt) {
    // Nodes in the order their first running action was started; each kept alive for the pass,
    // so a node that removes itself inside an action still finishes the step.
    std::vector<std::pair<uint64_t, RefPtr<Node>>> nodes;
    nodes.reserve(targets_.size());
    for (auto& [node, t] : targets_) nodes.emplace_back(t.order, RefPtr<Node>(const_cast<Node*>(node)));
    // The map is sorted by node address, which says nothing about starting order, so the pass
    // sorts by the stored number.
    std::sort(nodes.begin(), nodes.end(), [](const auto& l, const auto& r) { return l.first < r.first; });

    for (auto& [order, node] : nodes) {
        auto it = targets_.find(node.get());
        // Looked up afresh, as an earlier node's action may have removed this entry. A node that
        // is not running keeps its actions unstepped.
        if (it == targets_.end() || !node->isRunning()) continue;
        std::vector<std::pair<RefPtr<Action>, uint64_t>> actions;
        for (auto& e : it->second.actions)
            if (e.alive) actions.emplace_back(e.action, e.frameAdded);
        for (auto& [action, added] : actions) {
            // An action added while the frame number is 5 is skipped in that frame (5 >= 5) and
            // first stepped in frame 6.
            if (added >= frame_) continue;  // started during this frame: first step next frame
            // An action stepped earlier in this pass may have removed this one.
            if (!isAlive(node.get(), action.get())) continue;
            Node* target = node.get();
            Action* running = action.get();
            const bool stepped = runGuarded(
                "actions", [target] { return "an action of node \"" + target->getName() + "\""; },
                [running, dt] { running->step(dt); });
            // One that threw stopped half-way through its step: it is dropped rather than
            // stepped again into the same fault every frame. The node's other actions go on.
            if ((!stepped || running->isDone()) && isAlive(target, running)) {
                // Reached only if the step did not itself remove the action, so one already
                // stopped is not stopped again here.
                markDead(target, running);
                runGuarded("actions", "stopping an action", [running] { running->stop(); });
            }
        }
        prune(node.get());
    }
}

// Compares addresses only; update() holds a reference to the action, so its address cannot pass to
// a new one during the pass.
bool ActionManager::isAlive(const Node* target, const Action* action) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    for (const auto& e : it->second.actions)
        if (e.action.get() == action) return e.alive;
    return false;
}

// Leaves the entry in place for prune() to erase. Until then the list is not empty, so an action
// added from stop() keeps the node's place in the order.
void ActionManager::markDead(const Node* target, const Action* action) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& e : it->second.actions)
        if (e.action.get() == action) e.alive = false;
}

}  // namespace zen
