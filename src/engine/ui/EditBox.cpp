// Edit box: typed text arrives through TextInput; limits count characters, never bytes.
#include "engine/ui/EditBox.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/resources/FontCache.h"
#include "engine/ui/Utf8.h"

namespace zen {

namespace {

// Keeps the text as UTF-8 in text_ and redraws one label from it, or from the placeholder,
// whenever text or style changes. Typed input enters at insertText, passes filterInput and the
// length limit, is appended, and is then reported to the delegate. setText skips the input mode
// filter and the delegate. Focus belongs to the shared TextInput: openKeyboard attaches the box
// and starts watching for touches outside it, closeKeyboard detaches it, and inputDetached does
// the clean-up and tells the delegate.
std::string fontOrDefault(const std::string& font) {
    return font.empty() ? FontCache::fallbackFontPath() : font;
}

// Covers both control ranges and delete, so line breaks and tabs never enter through typing.
bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

// hasDot matters for Decimal alone, where a second point is refused. Neither Numeric nor Decimal
// takes a minus sign, and modes not listed accept everything.
bool acceptedBy(EditBox::InputMode mode, char32_t cp, bool hasDot) {
    const bool digit = cp >= '0' && cp <= '9';
    switch (mode) {
        case EditBox::InputMode::Numeric: return digit;
        case EditBox::InputMode::Decimal: return digit || (cp == '.' && !hasDot);
        case EditBox::InputMode::PhoneNumber:
            return digit || cp == '+' || cp == '-' || cp == ' ' || cp == '(' || cp == ')' || cp == '*' || cp == '#';
        default: return true;
    }
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type) {
    EditBox* box = createNode<EditBox>();
    if (!box) return nullptr;
    if (!background.empty()) box->background_->loadTexture(background, type);
    box->setContentSize(size);
    return box;
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    background_ = ImageRenderer::create();
    // Anchored at its corner, the background covers the box from the origin, so onSizeChanged
    // needs to set just its size.
    background_->setAnchorPoint(Vec2::ZERO);
    background_->setScale9Enabled(true);
    addChild(background_, -2);
    label_ = Label::createWithTTF("", fontOrDefault(fontFile_), fontSize_);
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    addChild(label_, -1);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

EditBox::~EditBox() {
    // Must come before detach: inputDetached then returns early, and the delegate is not called
    // with a box that is being destroyed. That early return also skips the listener removal, so it
    // is done here explicitly.
    destroying_ = true;
    TextInput::shared().detach(this);
    watchOutsideTouches(false);
}

Widget* EditBox::createCloneInstance() const { return EditBox::create(Size::ZERO); }

bool EditBox::isProtectedChild(const Node* child) const {
    return child == background_ || child == static_cast<const Node*>(label_);
}

void EditBox::onSizeChanged() {
    const Size size = getContentSize();
    background_->setContentSize(size);
    // The label is anchored at its left middle, so in a box 40 high it starts at (6, 20).
    label_->setPosition(kTextPadding, size.height * 0.5f);
}

// ---- settings ----

void EditBox::setText(const std::string& text) {
    std::string clean = Utf8::sanitize(text);
    // The limit is tested for being positive before the cast, since a negative int would turn into
    // a huge size_t.
    if (maxLength_ > 0 && Utf8::length(clean) > static_cast<size_t>(maxLength_))
        clean = Utf8::prefix(clean, static_cast<size_t>(maxLength_));
    // setMaxLength passes text_ itself as the argument, which works because clean is a separate
    // copy.
    text_ = std::move(clean);
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = Utf8::sanitize(text);
    refreshLabel();
}

void EditBox::setFont(const std::string& fontFile, float size) {
    fontFile_ = fontFile;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float size) {
    placeholderFont_ = fontFile;
    placeholderSize_ = size;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Raising or removing the limit leaves the text as it is; a lower one cuts it through setText,
    // without telling the delegate.
    if (maxLength_ > 0 && Utf8::length(text_) > static_cast<size_t>(maxLength_)) setText(text_);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::refreshLabel() {
    if (!label_) return;
    if (text_.empty()) {
        // The placeholder font falls back to the text font and then to the system font, but the
        // size is always the placeholder's own.
        label_->setTTF(fontOrDefault(placeholderFont_.empty() ? fontFile_ : placeholderFont_), placeholderSize_);
        label_->setTextColor(placeholderColor_);
        label_->setString(placeholder_);
        return;
    }
    label_->setTTF(fontOrDefault(fontFile_), fontSize_);
    label_->setTextColor(fontColor_);
    if (inputFlag_ == InputFlag::Password) {
        std::string dots;
        // One dot for each character, not each byte: a two-byte letter shows one dot.
        for (size_t i = 0, n = Utf8::length(text_); i < n; ++i) dots += "\xE2\x80\xA2";
        label_->setString(dots);
    } else {
        label_->setString(text_);
    }
}

// ---- typing ----

std::string EditBox::filterInput(std::string_view utf8) const {
    const std::string clean = Utf8::sanitize(utf8);
    // Starts from the text already there, so the one-point rule holds across calls: typing ".2"
    // after "1.5" adds just the "2".
    bool hasDot = text_.find('.') != std::string::npos;
    std::string out;
    // decodeAt sets step to the byte length of the character at pos, and the loop adds it even
    // when the character is skipped.
    for (size_t pos = 0, step = 0; pos < clean.size(); pos += step) {
        const char32_t cp = Utf8::decodeAt(clean, pos, step);
        if (isControl(cp) || !acceptedBy(inputMode_, cp, hasDot)) continue;
        if (cp == '.') hasDot = true;
        out.append(clean, pos, step);
    }
    return out;
}

void EditBox::insertText(std::string_view utf8) {
    std::string accepted = filterInput(utf8);
    if (maxLength_ > 0) {
        const size_t have = Utf8::length(text_);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already at
        // the limit. With a limit of 10 and 8 characters present, room is 2, so "abcd" adds "ab".
        const size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : static_cast<size_t>(maxLength_) - have;
        accepted = Utf8::prefix(accepted, room);
    }
    // Input that was filtered out or found no room changes nothing, so the delegate hears nothing.
    if (accepted.empty()) return;
    text_ += accepted;
    refreshLabel();
    notifyChanged();
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    text_ = Utf8::dropLast(text_);
    refreshLabel();
    notifyChanged();
}

void EditBox::submitText() {
    // Delegate calls may release the last other reference to the box, and this one keeps it alive
    // until the method ends.
    RefPtr<EditBox> keep(this);
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::notifyChanged() {
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

// ---- focus ----

void EditBox::openKeyboard() {
    // A repeated call while editing neither attaches again nor sends a second begin notice.
    if (!isEnabled() || isEditing()) return;
    TextInput::shared().attach(this);
    watchOutsideTouches(true);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    TextInput::shared().detach(this);
}

void EditBox::inputDetached() {
    if (destroying_) return;
    watchOutsideTouches(false);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// A tap anywhere outside the box while editing ends the editing. The listener claims nothing,
// so the tap still does whatever it does there.
void EditBox::watchOutsideTouches(bool on) {
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    if (!on) {
        // A listener that is no longer registered is just dropped.
        if (outsideListener_ && outsideListener_->isRegistered()) dispatcher.removeEventListener(outsideListener_);
        outsideListener_ = nullptr;
        return;
    }
    // Keeps repeated calls from stacking listeners, while one that has lost its registration is
    // replaced.
    if (outsideListener_ && outsideListener_->isRegistered()) return;
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->setSwallowTouches(false);
    // The lambda holds a plain pointer to the box, so the listener must be removed before the box
    // is gone; the destructor sees to that.
    outsideListener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (isEditing() && !hitTestPoint(touch->getLocation())) closeKeyboard();
        return false;
    };
    dispatcher.addEventListenerWithSceneGraphPriority(outsideListener_, this);
}

void EditBox::onEnter() {
    Widget::onEnter();
    // The box may have taken the focus before entering the scene, so the watch is set up again
    // here.
    if (isEditing()) watchOutsideTouches(true);
}

void EditBox::onExit() {
    // Gives up the focus before the base class takes the box out of the scene, so a box that has
    // left receives no typing.
    closeKeyboard();
    Widget::onExit();
}

void EditBox::visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) {
    if (!isVisible()) return;
    // Text longer than the box is cut at its edges.
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    // The order is fixed: the box's rectangle is drawn as the mask, then everything in
    // Widget::visit is drawn through it, and endClip closes the pair.
    ctx.beginClipStencil(false, 0.0f);
    ctx.fillRect(world, getContentSize(), Color4B::WHITE);
    ctx.beginClipContent();
    // Gets parentWorld, not world, because the base visit applies this node's own transform
    // itself.
    Widget::visit(ctx, parentWorld, inherited);
    ctx.endClip();
}

void EditBox::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const EditBox*>(from);
    if (!other) return;
    background_->copyPictureFrom(*other->background_);
    placeholder_ = other->placeholder_;
    fontFile_ = other->fontFile_;
    fontSize_ = other->fontSize_;
    fontColor_ = other->fontColor_;
    placeholderFont_ = other->placeholderFont_;
    placeholderSize_ = other->placeholderSize_;
    placeholderColor_ = other->placeholderColor_;
    maxLength_ = other->maxLength_;
    inputMode_ = other->inputMode_;
    inputFlag_ = other->inputFlag_;
    returnType_ = other->returnType_;
    // The copy reports to the same delegate, which must therefore outlive both boxes or be reset
    // on each.
    delegate_ = other->delegate_;
    // Assigned directly: the source's text already fits the limit copied above. Focus is not
    // copied, so the copy starts out not editing.
    text_ = other->text_;
    refreshLabel();
    onSizeChanged();
}

}  // namespace zen
