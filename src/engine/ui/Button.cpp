// Button states and title; the title lives inside the picture node so a press zoom scales both.
#include "engine/ui/Button.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace zen {

namespace {
// Keeps three picture slots and feeds one of them at a time to a single renderer. Loading fills a
// slot through loadState, press changes arrive in onPressStateChanged, and both end in showState,
// which picks the frame. Size changes go through onSizeChanged, which fits the renderer to the
// button and centres the title inside it. The title label is created on first need, and its font
// and size are stored apart from it, so they can be set earlier. init must have created the
// renderer before pictures or sizes are set.
const std::string kEmpty;

// A Plist name is looked up among the cached sprite frames, while other names load as an image
// wrapped in a new frame. Null means an empty name or a picture that was not found.
SpriteFramePtr findFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::Plist) return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    auto texture = TextureCache::getInstance()->addImage(name);
    return texture ? SpriteFrame::create(texture) : nullptr;
}
// Widgets without a font of their own draw with the system font.
std::string fontOrDefault(const std::string& font) {
    return font.empty() ? FontCache::fallbackFontPath() : font;
}
}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    renderer_ = ImageRenderer::create();
    renderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The negative order keeps the picture behind children added at order 0 or above.
    addChild(renderer_, -1);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadState(int state, const std::string& name, TextureResType type) {
    StatePicture& picture = states_[state];
    picture.name = name;
    picture.type = type;
    picture.frame = findFrame(name, type);
    // The slot just filled may be the one on display, or the normal picture standing in for it, so
    // the current state is shown again.
    showState(shown_);
    // An empty name clears the slot and counts as success; false means a named picture gave no
    // frame.
    return name.empty() || picture.frame;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    const bool ok = loadState(kNormal, name, type);
    // Calls the base version on purpose: this class's own setContentSize clears sizeFromPicture_,
    // and later normal pictures would then no longer resize the button.
    if (sizeFromPicture_ && !isIgnoreContentAdaptWithSize() && getNormalTextureSize() != Size::ZERO)
        Widget::setContentSize(getNormalTextureSize());
    contentSizeMayHaveChanged();
    // Runs even when no size was taken from the picture, so renderer and title are laid out in
    // either case.
    onSizeChanged();
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadState(kPressed, name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadState(kDisabled, name, type);
}

Size Button::getNormalTextureSize() const {
    return states_[kNormal].frame ? states_[kNormal].frame->originalSize() : Size::ZERO;
}

void Button::setContentSize(const Size& size) {
    // From here on loadTextureNormal leaves the size alone.
    sizeFromPicture_ = false;
    Widget::setContentSize(size);
}

void Button::setScale9Enabled(bool on) {
    renderer_->setScale9Enabled(on);
    onSizeChanged();
}

void Button::showState(int state) {
    // shown_ records the requested state even when the normal picture stands in, so a disabled
    // button without its own picture still reports 2.
    shown_ = state;
    SpriteFramePtr frame = states_[state].frame ? states_[state].frame : states_[kNormal].frame;
    renderer_->setSpriteFrame(frame);
}

void Button::onPressStateChanged() {
    // renderer_ is null until init has got past Widget::init, so a state change during that call
    // has nothing to update.
    if (!renderer_) return;
    // Disabled wins over highlighted.
    if (!isBright()) {
        showState(kDisabled);
    } else if (isHighlighted()) {
        showState(kPressed);
    } else {
        showState(kNormal);
    }
    if (!pressedAction_) return;
    // Stops just the earlier zoom, by its tag, so a quick press and release do not leave two zooms
    // pulling at the scale.
    renderer_->stopActionByTag(kZoomActionTag);
    // With the default zoomScale_ of 0.1 a pressed button aims at 1.1; a released or disabled one
    // goes back to 1.
    const float target = isHighlighted() && isBright() ? 1.0f + zoomScale_ : 1.0f;
    if (renderer_->getScaleX() != target || renderer_->getScaleY() != target)
        renderer_->runAction(tagged(scaleTo(0.05f, target), kZoomActionTag));
}

void Button::onSizeChanged() {
    const Size size = getContentSize();
    renderer_->setContentSize(size);
    renderer_->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The title is a child of the renderer, which has the button's size, so the same point centres
    // both: (100, 40) for a 200 by 80 button.
    if (title_) title_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// Later calls return at once, so callers use it freely before touching title_.
void Button::ensureTitle() {
    if (title_) return;
    title_ = Label::createWithTTF("", fontOrDefault(titleFont_), titleSize_);
    title_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    title_->setHorizontalAlignment(TextHAlignment::Center);
    renderer_->addChild(title_, 1);
    onSizeChanged();
}

void Button::setTitleText(const std::string& text) {
    // Empty text on a button without a title creates no label.
    if (text.empty() && !title_) return;
    ensureTitle();
    title_->setString(text);
}

const std::string& Button::getTitleText() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    return title_ ? title_->getString() : kEmpty;
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) title_->setTTF(fontOrDefault(fontFile), titleSize_);
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) title_->setTTF(fontOrDefault(titleFont_), size);
}

void Button::setTitleColor(const Color3B& color) {
    // Creates the label even before any text is set, because the colour is stored nowhere else.
    ensureTitle();
    title_->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    return title_ ? title_->getTextColor().rgb() : Color3B::WHITE;
}

void Button::enableTitleOutline(const Color4B& color, int width) {
    ensureTitle();
    title_->enableOutline(color, width);
}

void Button::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const Button*>(from);
    // A source of another widget kind passes on just what Widget copies.
    if (!other) return;
    for (int i = 0; i < 3; ++i) states_[i] = other->states_[i];
    sizeFromPicture_ = other->sizeFromPicture_;
    renderer_->copyPictureFrom(*other->renderer_);
    pressedAction_ = other->pressedAction_;
    zoomScale_ = other->zoomScale_;
    titleFont_ = other->titleFont_;
    titleSize_ = other->titleSize_;
    if (other->title_) {
        ensureTitle();
        // ensureTitle does nothing when this button already has a title, so the copied font and
        // size are applied explicitly.
        title_->setTTF(fontOrDefault(titleFont_), titleSize_);
        title_->setString(other->title_->getString());
        title_->setTextColor(other->title_->getTextColor());
        if (other->title_->getOutlineSize() > 0)
            title_->enableOutline(other->title_->getOutlineColor(), other->title_->getOutlineSize());
        title_->setVisible(other->title_->isVisible());
    }
    // The shown picture and zoom follow from this button's own press state; shown_ is not copied.
    onPressStateChanged();
    onSizeChanged();
}

}  // namespace zen
