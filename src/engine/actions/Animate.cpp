// Plays a frame animation on a node through its display-frame hook.
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/core/Node.h"

namespace zen {

namespace {
float durationOf(const RefPtr<Animation>& a) { return a ? a->getDuration() : 0.0f; }
}  // namespace

Animate::Animate(RefPtr<Animation> animation) : ActionInterval(durationOf(animation)), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    Node* n = getTarget();
    if (!n || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const int count = static_cast<int>(frames.size());
    // Small slack so that frame k shows exactly at k × delay despite rounding.
    int index = static_cast<int>(std::floor(t * count + 1e-4f));
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    if (index == shown_) return;
    shown_ = index;
    n->setDisplayFrameName(frames[static_cast<size_t>(index)]);
}

RefPtr<Action> Animate::clone() const { return withTag(makeRef<Animate>(animation_)); }

}  // namespace zen
