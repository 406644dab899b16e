// Hides the node.
#include "engine/actions/Hide.h"

#include "engine/core/Node.h"

namespace zen {

void Hide::execute() {
    if (Node* n = getTarget()) n->setVisible(false);
}

RefPtr<Action> Hide::clone() const { return withTag(makeRef<Hide>()); }

}  // namespace zen
