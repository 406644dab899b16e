// Multiplies a node's scale by given factors over time.
#include "engine/actions/ScaleBy.h"

#include "engine/core/Node.h"

namespace zen {

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (Node* n = getTarget())
        n->setScale(fromX_ + (fromX_ * byX_ - fromX_) * t, fromY_ + (fromY_ * byY_ - fromY_) * t);
}

RefPtr<Action> ScaleBy::clone() const { return withTag(makeRef<ScaleBy>(getDuration(), byX_, byY_)); }

}  // namespace zen
