// Loading bar: the renderer always spans the widget and shows the filled fraction of it.
#include "engine/ui/LoadingBar.h"

#include <cmath>

namespace zen {

// Shows progress by cutting the picture's width while the renderer keeps the full size of the
// widget. Percentage and direction are stored here, and updateBar turns them into the renderer's
// fraction, so a change to either has to end there. Size changes take a separate path through
// onSizeChanged.
LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    setIgnoreContentSizeDefault(true);
    renderer_ = ImageRenderer::create();
    renderer_->setAnchorPoint(Vec2::ZERO);
    addChild(renderer_, -1);
    // The renderer starts out showing the whole picture, while a new bar stands at 0 percent.
    updateBar();
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    const bool ok = renderer_->loadTexture(name, type);
    contentSizeMayHaveChanged();
    onSizeChanged();
    return ok;
}

void LoadingBar::setPercent(float percent) {
    // NaN fails every ordered comparison, so it is sorted out before the clamp and counts as 0.
    percent_ = std::isnan(percent) ? 0.0f : clampf(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateBar();
}

void LoadingBar::setScale9Enabled(bool on) {
    renderer_->setScale9Enabled(on);
    if (on && isIgnoreContentAdaptWithSize()) {
        // Keeps the size shown so far when no custom size was set.
        if (getCustomSize() == Size::ZERO) Widget::setContentSize(getContentSize());
        ignoreContentAdaptWithSize(false);
    }
    onSizeChanged();
}

void LoadingBar::updateBar() {
    renderer_->setHorizontalFraction(percent_ / 100.0f, direction_ == Direction::Left);
}

void LoadingBar::onSizeChanged() {
    renderer_->setContentSize(getContentSize());
}

void LoadingBar::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    if (auto* other = dynamic_cast<const LoadingBar*>(from)) {
        renderer_->copyPictureFrom(*other->renderer_);
        percent_ = other->percent_;
        direction_ = other->direction_;
    }
    updateBar();
    onSizeChanged();
}

}  // namespace zen
