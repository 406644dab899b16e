// Fitting a layout to the visible height, and following the visible size when it changes.
#include "ui/ScreenFit.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "ui/DesignResolution.h"

namespace {

zen::EventDispatcher& events() { return zen::Director::getInstance()->getEventDispatcher(); }

}  // namespace

// The size listener holds this shared slot weakly instead of a bare pointer, so a callback can
// tell whether its ScreenFit still exists.
ScreenFit::ScreenFit() : self_(std::make_shared<ScreenFit*>(this)) {}

ScreenFit::~ScreenFit() {
    *self_ = nullptr;
    if (listener_ && root_.get()) events().removeEventListener(listener_.get());
}

// Puts back the placement saved when the root was first fitted. Raised children get their lift
// subtracted, not an old height restored, so a move made since then is kept.
void ScreenFit::restore() {
    zen::Node* root = root_.get();
    if (!root) return;
    root->setPosition(loadedPosition_);
    root->setScale(loadedScaleX_, loadedScaleY_);
    for (const Raised& r : raised_)
        if (zen::Node* node = r.node.get()) node->setPositionY(node->getPositionY() - r.by);
    raised_.clear();
}

void ScreenFit::followVisibleSize(zen::Node* root) {
    if (listener_) events().removeEventListener(listener_.get());
    // Only a weak reference goes into the callback; a strong one would keep the slot alive but say
    // nothing about the object behind it.
    std::weak_ptr<ScreenFit*> self = self_;
    listener_ = events().addCustomEventListener(
        zen::Director::kEventVisibleSizeChanged,
        [self](zen::EventCustom*) {
            auto alive = self.lock();
            ScreenFit* fit = alive ? *alive : nullptr;
            if (!fit) return;
            if (zen::Node* fitted = fit->root_.get())
                fit->apply(fitted, DesignResolution::visibleHeight());
        },
        root);
}

// Fitting the same root again starts from its loaded placement, so repeated size changes never
// compound. A different root replaces the saved values, and the old one keeps its last fit. When h
// equals the design height, the loaded placement stands.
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
        followVisibleSize(root);
    }

    const float W = DesignResolution::kWidth;
    const float H = DesignResolution::kHeight;
    if (h > H) {
        // For h = 1600, s is 0.8 and the root moves to (72, 160).
        const float s = H / h;
        root->setScale(s);
        root->setPosition((1 - s) * W * 0.5f, (h - H) * 0.5f);
        const float lift = (h - H) * kTopBandLift;
        for (const zen::RefPtr<zen::Node>& child : root->getChildren()) {
            // Heights and lift are in the root's own units, so the lift shows on screen multiplied
            // by s.
            if (child->getPositionY() <= kTopBandShare * H) continue;
            child->setPositionY(child->getPositionY() + lift);
            raised_.push_back({child.get(), lift});
        }
    } else if (h < H) {
        // For h = 1024, s is 0.8 and x is 72; y stays as loaded.
        const float s = h / H;
        root->setScale(s);
        root->setPositionX((1 - s) * W * 0.5f);
    }
}

void ScreenFit::fitBackground(zen::Node* background) {
    if (!background) return;
    const float scaleX = background->getScaleX(), scaleY = background->getScaleY();
    const zen::Vec2 loaded = background->getPosition();
    // The loaded scale and position are captured by value, so returning from a tall screen
    // restores them exactly. At h = 1600 the scale is 1.25, replacing the loaded one, and x is
    // left alone.
    auto fit = [node = zen::WeakPtr<zen::Node>(background), scaleX, scaleY, loaded] {
        zen::Node* bg = node.get();
        if (!bg) return;
        const float h = DesignResolution::visibleHeight();
        if (h > DesignResolution::kHeight) {
            bg->setScale(h / DesignResolution::kHeight);
            bg->setPositionY(0);
        } else {
            bg->setScale(scaleX, scaleY);
            bg->setPosition(loaded);
        }
    };
    fit();
    events().addCustomEventListener(zen::Director::kEventVisibleSizeChanged,
                                    [fit](zen::EventCustom*) { fit(); }, background);
}

void ScreenFit::coverVisibleArea(zen::Node* shade) {
    if (!shade) return;
    // Maps the visible corners into the parent's space, which cancels the parent's own offset and
    // scale. With a 720 x 1600 screen and a parent at 0.8 whose origin is at (72, 160), the layer
    // starts at (-90, -200) and measures 900 x 2000. Without a parent nothing happens until the
    // next size change.
    auto fit = [node = zen::WeakPtr<zen::Node>(shade)] {
        zen::Node* layer = node.get();
        zen::Node* parent = layer ? layer->getParent() : nullptr;
        if (!parent) return;
        const zen::Size visible = zen::Director::getInstance()->getVisibleSize();
        const zen::Vec2 low = parent->convertToNodeSpace(zen::Vec2(0, 0));
        const zen::Vec2 high = parent->convertToNodeSpace(zen::Vec2(visible.width, visible.height));
        layer->setScale(1);
        layer->setPosition(low);
        layer->setContentSize(zen::Size(high.x - low.x, high.y - low.y));
    };
    fit();
    events().addCustomEventListener(zen::Director::kEventVisibleSizeChanged,
                                    [fit](zen::EventCustom*) { fit(); }, shade);
}
