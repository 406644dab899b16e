// Picture widget: its renderer always covers the widget's content size.
#include "engine/ui/ImageView.h"

namespace zen {

// Keeps one child renderer at the widget's size and passes picture changes on to it. A load first
// lets the base widget react to the new natural size, then onSizeChanged hands the resulting size
// to the renderer. The renderer is created in init and used without a null check, so init has to
// succeed before anything else is called.
ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setIgnoreContentSizeDefault(true);
    renderer_ = ImageRenderer::create();
    renderer_->setAnchorPoint(Vec2::ZERO);
    addChild(renderer_, -1);
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    const bool ok = renderer_->loadTexture(name, type);
    contentSizeMayHaveChanged();
    onSizeChanged();
    return ok;
}

void ImageView::setScale9Enabled(bool on) {
    renderer_->setScale9Enabled(on);
    if (on && isIgnoreContentAdaptWithSize()) {
        // Keep the size shown so far unless someone set one before.
        if (getCustomSize() == Size::ZERO) Widget::setContentSize(getContentSize());
        ignoreContentAdaptWithSize(false);
    }
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    renderer_->setContentSize(getContentSize());
}

void ImageView::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    // Copies the other renderer's state directly, so a frame set without a name is carried over as
    // well.
    if (auto* other = dynamic_cast<const ImageView*>(from)) renderer_->copyPictureFrom(*other->renderer_);
    onSizeChanged();
}

}  // namespace zen
