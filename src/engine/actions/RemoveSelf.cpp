// Removes the node from its parent with cleanup; it stays alive until the frame step ends.
#include "engine/actions/RemoveSelf.h"

#include "engine/core/Node.h"

namespace zen {

void RemoveSelf::execute() {
    if (Node* n = getTarget()) n->removeFromParentAndCleanup(true);
}

RefPtr<Action> RemoveSelf::clone() const { return withTag(makeRef<RemoveSelf>()); }

}  // namespace zen
