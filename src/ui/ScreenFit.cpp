// Fitting a layout to the visible height.
#include "ui/ScreenFit.h"

#include "ui/DesignResolution.h"

// Scales a layout root to the visible height and raises its top band, remembering enough to undo
// both. Fitting the same root again restores it first; a different root replaces the remembered
// state.
void ScreenFit::restore() {
    zen::Node* root = root_.get();
    if (!root) return;
    root->setPosition(loadedPosition_);
    root->setScale(loadedScaleX_, loadedScaleY_);
    // Only the lift is taken off, so another move made to the child since then is kept.
    for (const Raised& r : raised_)
        if (zen::Node* node = r.node.get()) node->setPositionY(node->getPositionY() - r.by);
    raised_.clear();
}

void ScreenFit::apply(zen::Node* root, float h) {
    if (!root) return;
    if (root_.get() == root) {
        restore();
    } else {
        root_ = root;
        raised_.clear();
        loadedPosition_ = root->getPosition();
        loadedScaleX_ = root->getScaleX();
        loadedScaleY_ = root->getScaleY();
    }

    const float W = DesignResolution::kWidth;
    const float H = DesignResolution::kHeight;
    if (h > H) {
        // With h = 1600, s is 0.8, the root goes to (72, 160) and children above y = 1152 rise by
        // 80.
        const float s = H / h;
        root->setScale(s);
        root->setPosition((1 - s) * W * 0.5f, (h - H) * 0.5f);
        const float lift = (h - H) * kTopBandLift;
        for (const zen::RefPtr<zen::Node>& child : root->getChildren()) {
            if (child->getPositionY() <= kTopBandShare * H) continue;
            child->setPositionY(child->getPositionY() + lift);
            raised_.push_back({child.get(), lift});
        }
    } else if (h < H) {
        const float s = h / H;
        root->setScale(s);
        root->setPositionX((1 - s) * W * 0.5f);
    }
}
