// Finding a node by name and tapping it through the real event dispatcher, for scripted
// sessions and scenario tests alike.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace zen {
class Node;
}

namespace zen::testing {

// The first node named `name` in a pre-order walk from `root` (root included, children in
// added order) that is visible together with every ancestor up to `root`. Null when none.
Node* findVisibleNode(Node* root, const std::string& name);

// The centre of the node's content rectangle in world (design) coordinates.
Vec2 worldCentre(const Node* node);
// The smallest world rectangle around the node's content rectangle (turned or scaled as drawn).
Rect worldRect(const Node* node);

// The centre of the first visible node of that name in the running scene.
std::optional<Vec2> findVisibleNodeCentre(const std::string& name);

// Touch began then ended (touch id 0) at the centre of that node, both in this frame, through
// the Director's event dispatcher. False, with nothing dispatched, when no such node is visible.
bool tapNode(const std::string& name);

}  // namespace zen::testing
