// Node look-up and taps for scripts and tests.
#include "engine/testing/NodeFinder.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"

namespace zen::testing {

// Walks a node tree depth first and turns the node it finds into a world point for a simulated
// touch. A hidden node ends the search of its whole branch. The dispatcher gets that point and not
// the node, so tapNode's true means the touch was sent, not that the node handled it.
Node* findVisibleNode(Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (const RefPtr<Node>& child : root->getChildren())
        if (Node* found = findVisibleNode(child.get(), name)) return found;
    return nullptr;
}

Vec2 worldCentre(const Node* node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::optional<Vec2> findVisibleNodeCentre(const std::string& name) {
    // A null running scene ends as nullopt, through the search's null check.
    Node* node = findVisibleNode(Director::getInstance()->getRunningScene(), name);
    if (!node) return std::nullopt;
    return worldCentre(node);
}

bool tapNode(const std::string& name) {
    const std::optional<Vec2> at = findVisibleNodeCentre(name);
    if (!at) return false;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(0, *at);
    events.dispatchTouchEnded(0, *at);
    return true;
}

}  // namespace zen::testing
