// Scales a node to given x / y factors over time.
#include "engine/actions/ScaleTo.h"

#include "engine/core/Node.h"

namespace zen {

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    Node* n = getTarget();
    if (!n) return;
    if (t == 1.0f) {
        n->setScale(toX_, toY_);
        return;
    }
    n->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

RefPtr<Action> ScaleTo::clone() const { return withTag(makeRef<ScaleTo>(getDuration(), toX_, toY_)); }

}  // namespace zen
