// Panel drawing: background first, then children, all inside a clip group when clipping is on.
#include "engine/ui/Layout.h"

namespace zen {

namespace {
// Draws a panel and, with clipping on, wraps the whole visit in a clip group: the panel's
// rectangle is filled as the stencil, the base visit draws inside it, and the group is closed. The
// background picture is an optional child at depth -1000, created on the first non-empty name and
// resized with the panel. The solid colour is painted by draw and doesn't depend on the picture.
const std::string kNoName;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    backColor_ = color;
    colorType_ = BackGroundColorType::Solid;
}

bool Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        if (background_) removeChild(background_);
        background_ = nullptr;
        return true;
    }
    if (!background_) {
        background_ = ImageRenderer::create();
        background_->setAnchorPoint(Vec2::ZERO);
        addChild(background_, -1000);
    }
    const bool ok = background_->loadTexture(name, type);
    // A renderer created just above has not been given the panel's size yet.
    onSizeChanged();
    return ok;
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    // Without a picture the setting is dropped, so the picture has to be set first.
    if (background_) background_->setScale9Enabled(on);
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    if (background_) background_->setCapInsets(insets);
}

const std::string& Layout::getBackGroundImageName() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    return background_ ? background_->getTextureName() : kNoName;
}

void Layout::onSizeChanged() {
    if (background_) background_->setContentSize(getContentSize());
}

void Layout::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    if (colorType_ != BackGroundColorType::Solid) return;
    const Color3B tint = state.color;
    // Channels multiply as fractions of 255: 200 under a tint of 128 gives 200 * 128 / 255 = 100,
    // rounded down.
    const Color4B color(static_cast<uint8_t>(backColor_.r * tint.r / 255),
                        static_cast<uint8_t>(backColor_.g * tint.g / 255),
                        static_cast<uint8_t>(backColor_.b * tint.b / 255),
                        static_cast<uint8_t>(backOpacity_ * state.opacity / 255));
    if (color.a > 0) ctx.fillRect(world, getContentSize(), color);
}

void Layout::visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) {
    if (!clipping_ || !isVisible()) {
        Node::visit(ctx, parentWorld, inherited);
        return;
    }
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    ctx.beginClipStencil(false, 0.0f);
    ctx.fillRect(world, getContentSize(), Color4B::WHITE);
    ctx.beginClipContent();
    Node::visit(ctx, parentWorld, inherited);
    ctx.endClip();
}

void Layout::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const Layout*>(from);
    if (!other) return;
    colorType_ = other->colorType_;
    backColor_ = other->backColor_;
    backOpacity_ = other->backOpacity_;
    clipping_ = other->clipping_;
    if (other->background_) {
        setBackGroundImage(other->background_->getTextureName(), other->background_->getTextureType());
        // A background exists only after a non-empty name, so the call above has created ours and
        // the pointer isn't null. This copy adds the slice, fraction and flip settings that the
        // name doesn't carry.
        background_->copyPictureFrom(*other->background_);
    }
    onSizeChanged();
}

}  // namespace zen
