// Makes the node visible.
#include "engine/actions/Show.h"

#include "engine/core/Node.h"

namespace zen {

void Show::execute() {
    if (Node* n = getTarget()) n->setVisible(true);
}

RefPtr<Action> Show::clone() const { return withTag(makeRef<Show>()); }

}  // namespace zen
