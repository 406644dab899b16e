// Puts the node at a point at once.
#include "engine/actions/Place.h"

#include "engine/core/Node.h"

namespace zen {

void Place::execute() {
    if (Node* n = getTarget()) n->setPosition(to_);
}

RefPtr<Action> Place::clone() const { return withTag(makeRef<Place>(to_)); }

}  // namespace zen
