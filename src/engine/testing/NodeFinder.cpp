// Node look-up and taps for scripts and tests.
#include "engine/testing/NodeFinder.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"

namespace zen::testing {

// Searches a node tree by name and turns the match into a world point, a world rectangle or a tap.
// tapNode asks findVisibleNodeCentre, which walks the running scene and passes the hit to
// worldCentre. No state is kept between calls, so each one sees the tree as it stands.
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

Rect worldRect(const Node* node) {
    const Size s = node->getContentSize();
    Vec2 low, high;
    bool first = true;
    // All four corners are needed because a turn can put the extremes at any of them: a 100 by 50
    // node turned a quarter spans 50 by 100.
    for (const Vec2& corner :
         {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
        const Vec2 w = node->convertToWorldSpace(corner);
        low = first ? w : Vec2(std::min(low.x, w.x), std::min(low.y, w.y));
        high = first ? w : Vec2(std::max(high.x, w.x), std::max(high.y, w.y));
        first = false;
    }
    return Rect(low, Size(high.x - low.x, high.y - low.y));
}

std::optional<Vec2> findVisibleNodeCentre(const std::string& name) {
    Node* node = findVisibleNode(Director::getInstance()->getRunningScene(), name);
    if (!node) return std::nullopt;
    return worldCentre(node);
}

bool tapNode(const std::string& name) {
    const std::optional<Vec2> at = findVisibleNodeCentre(name);
    if (!at) return false;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    // Both touches use the point taken beforehand, even if a began handler moves the node.
    events.dispatchTouchBegan(0, *at);
    events.dispatchTouchEnded(0, *at);
    return true;
}

}  // namespace zen::testing
