// Edit box: typed text arrives through TextInput; limits count characters, never bytes or code points.
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/resources/FontCache.h"
#include "engine/ui/Utf8.h"

namespace zen {

namespace {

// Runs a single-line text field: filters and limits typed text, draws it with a caret and a marked
// start text, and reports to a delegate. Typing enters through insertText and deleteBackward,
// which change text_, then refresh the label, restart the caret and notify. refreshLabel picks the
// text or placeholder and always ends in layoutText, which places the label, caret and selection.
// Focus starts in openKeyboard, and inputDetached undoes what that set up. Code that changes text_
// directly must call refreshLabel afterwards, or the screen keeps the old text.
std::string fontOrDefault(const std::string& font) {
    return font.empty() ? FontCache::fallbackFontPath() : font;
}

constexpr const char* kCaretBlinkKey = "editbox.caret";
// What a selected start text is marked with, behind the glyphs.
const Color4B kSelectionColour(90, 150, 255, 110);

// Tabs, line breaks and the other control codes are dropped in every input mode, the unrestricted
// ones included.
bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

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
    background_->setAnchorPoint(Vec2::ZERO);
    background_->setScale9Enabled(true);
    addChild(background_, -2);
    selection_ = LayerColor::create(kSelectionColour, 0, 0);
    selection_->setVisible(false);
    addChild(selection_, -1);
    label_ = Label::createWithTTF("", fontOrDefault(fontFile_), fontSize_);
    // With the anchor at the middle left, the label's x is the left edge of the text, which
    // layoutText relies on when it puts the caret at x plus the text width.
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    addChild(label_, -1);
    caret_ = LayerColor::create(fontColor_, kCaretWidth, fontSize_);
    caret_->setVisible(false);
    addChild(caret_, -1);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

EditBox::~EditBox() {
    // Must be set before detach, so that inputDetached returns at once instead of laying out and
    // calling the delegate with a half-destroyed box. The touch listener is then removed here by
    // hand.
    destroying_ = true;
    TextInput::shared().detach(this);
    watchOutsideTouches(false);
}

Widget* EditBox::createCloneInstance() const { return EditBox::create(Size::ZERO); }

bool EditBox::isProtectedChild(const Node* child) const {
    return child == background_ || child == static_cast<const Node*>(label_) || child == caret_ ||
           child == selection_;
}

void EditBox::onSizeChanged() {
    background_->setContentSize(getContentSize());
    layoutText();
}

float EditBox::textPadding() const {
    return std::max(kTextPadding, std::round(getContentSize().height * kTextPaddingShare));
}

void EditBox::layoutText() {
    if (!label_ || !caret_ || !selection_) return;
    const Size size = getContentSize();
    const float pad = textPadding();
    const bool editing = isEditing();
    // A placeholder counts as no text, so the caret stands at its left end and no selection is
    // shown.
    const float textWidth = isShowingPlaceholder() ? 0.0f : label_->getContentSize().width;
    // The end of a long text, and the caret after it, stay inside the box while typing.
    float x = pad;
    // In a box 200 wide with padding 10, a caret 2 wide and text 250 wide, x is min(10, -62) =
    // -62: the text ends at 188 and the caret at 190, just inside the padding. When not editing, x
    // is the padding, so a long text shows its beginning.
    if (editing) x = std::min(pad, size.width - pad - kCaretWidth - textWidth);
    label_->setPosition(x, size.height * 0.5f);

    const float lineHeight = std::min(size.height, std::max(label_->getLineHeight(), fontSize_));
    caret_->setContentSize(Size(kCaretWidth, lineHeight));
    caret_->setPosition(x + textWidth, (size.height - lineHeight) * 0.5f);
    selection_->setVisible(editing && startTextPending_ && textWidth > 0);
    selection_->setContentSize(Size(textWidth, lineHeight));
    selection_->setPosition(x, (size.height - lineHeight) * 0.5f);
}

void EditBox::startCaret() {
    caret_->setVisible(true);
    // Typing shows the caret at once and starts its blink over.
    unschedule(kCaretBlinkKey);
    schedule([this](float) { caret_->setVisible(!caret_->isVisible()); }, kCaretBlink,
             kCaretBlinkKey);
}

void EditBox::stopCaret() {
    unschedule(kCaretBlinkKey);
    if (caret_) caret_->setVisible(false);
}

// ---- settings ----

void EditBox::setText(const std::string& text) {
    // Cleaned before it is cut, so the limit counts the characters that are kept. The delegate is
    // not told: editBoxTextChanged comes only from typing and deleting.
    std::string clean = Utf8::sanitize(text);
    if (maxLength_ > 0) clean = Utf8::characterPrefix(clean, static_cast<size_t>(maxLength_));
    text_ = std::move(clean);
    startTextPending_ = false;
    refreshLabel();
}

void EditBox::setStartText(const std::string& text) {
    setText(text);
    // Set after setText, which clears the flag, and followed by a second layout because the first
    // ran without the mark. An empty text has nothing to mark.
    startTextPending_ = !text_.empty();
    layoutText();
}

// Changes the text only; the label stays stale until the caller refreshes it.
void EditBox::dropStartText() {
    if (!startTextPending_) return;
    startTextPending_ = false;
    text_.clear();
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
    if (caret_) caret_->setColor(Color3B(color.r, color.g, color.b));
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
    // Zero or less means no limit. With a limit of 3, "hello" becomes "hel". Passing text_ to
    // setText is fine because the cleaned copy is built before text_ is assigned.
    if (maxLength_ > 0 && Utf8::characterCount(text_) > static_cast<size_t>(maxLength_)) setText(text_);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::refreshLabel() {
    if (!label_) return;
    if (text_.empty()) {
        // The placeholder font falls back to the text font, and that to the engine's fallback
        // font.
        label_->setTTF(fontOrDefault(placeholderFont_.empty() ? fontFile_ : placeholderFont_), placeholderSize_);
        label_->setTextColor(placeholderColor_);
        label_->setString(placeholder_);
        layoutText();
        return;
    }
    label_->setTTF(fontOrDefault(fontFile_), fontSize_);
    label_->setTextColor(fontColor_);
    if (inputFlag_ == InputFlag::Password) {
        std::string dots;
        // One mark per counted character, not per byte, so the dots match what the length limit
        // counts.
        for (size_t i = 0, n = Utf8::characterCount(text_); i < n; ++i) dots += "\xE2\x80\xA2";
        label_->setString(dots);
    } else {
        label_->setString(text_);
    }
    layoutText();
}

// ---- typing ----

std::string EditBox::filterInput(std::string_view utf8) const {
    const std::string clean = Utf8::sanitize(utf8);
    bool hasDot = text_.find('.') != std::string::npos;
    std::string out;
    // decodeAt sets step to the bytes it read, which moves the loop on. In Decimal mode, "1.2.3"
    // typed into an empty box gives "1.23": the first dot sets hasDot and the second is refused.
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
    // Leaves before the start text is dropped, so a refused key, such as a letter in Numeric mode,
    // does not wipe it.
    if (accepted.empty()) return;
    dropStartText();
    // Counted on the whole text: a skin tone or a joiner typed after a full box still joins the
    // character before it.
    std::string combined = text_ + accepted;
    if (maxLength_ > 0) combined = Utf8::characterPrefix(combined, static_cast<size_t>(maxLength_));
    // Compares bytes, not characters. With a limit of 3, "abc" plus "d" is cut back to "abc", so
    // nothing changed and nobody is told; a joiner adds bytes without adding a character and gets
    // through.
    if (combined.size() <= text_.size()) return;
    text_ = std::move(combined);
    refreshLabel();
    startCaret();
    notifyChanged();
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    // One delete clears a marked start text whole; otherwise the last full character goes, however
    // many code points it has.
    if (startTextPending_)
        dropStartText();
    else
        text_ = Utf8::dropLastCharacter(text_);
    refreshLabel();
    startCaret();
    notifyChanged();
}

void EditBox::submitText() {
    // Keeps the box alive to the end of this method, since a delegate handler may drop the last
    // other reference to it.
    RefPtr<EditBox> keep(this);
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::notifyChanged() {
    // Both callers do this last, so a handler that calls setText is not overwritten by them.
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

// ---- focus ----

void EditBox::openKeyboard() {
    if (!isEnabled() || isEditing()) return;
    // Attached before the layout, because layoutText asks isEditing whether to shift a long text
    // and show the selection.
    TextInput::shared().attach(this);
    watchOutsideTouches(true);
    startCaret();
    layoutText();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    // Only detaches; the listener, caret and delegate are dealt with in inputDetached.
    TextInput::shared().detach(this);
}

void EditBox::inputDetached() {
    if (destroying_) return;
    watchOutsideTouches(false);
    stopCaret();
    // Lays out again for the unfocused state. startTextPending_ is left alone, so an untouched
    // start text is marked again at the next focus.
    layoutText();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// A tap anywhere outside the box while editing ends the editing. The listener claims nothing,
// so the tap still does whatever it does there.
void EditBox::watchOutsideTouches(bool on) {
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    if (!on) {
        if (outsideListener_ && outsideListener_->isRegistered()) dispatcher.removeEventListener(outsideListener_);
        outsideListener_ = nullptr;
        return;
    }
    // A listener still registered is kept, so repeated calls never add a second; one that is no
    // longer registered is replaced.
    if (outsideListener_ && outsideListener_->isRegistered()) return;
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->setSwallowTouches(false);
    outsideListener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (isEditing() && !hitTestPoint(touch->getLocation())) closeKeyboard();
        return false;
    };
    dispatcher.addEventListenerWithSceneGraphPriority(outsideListener_, this);
}

void EditBox::onEnter() {
    Widget::onEnter();
    // Covers a box that was already being edited when it entered the scene.
    if (isEditing()) {
        watchOutsideTouches(true);
        startCaret();
    }
}

void EditBox::onExit() {
    // Comes before the base class exit, so editing ends before the widget leaves.
    closeKeyboard();
    Widget::onExit();
}

void EditBox::visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) {
    if (!isVisible()) return;
    // Text longer than the box is cut at its edges.
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    // The order matters: the rectangle is filled as the stencil, then the widget and its children
    // are drawn through it. The hidden case returned earlier, so each begin meets its endClip.
    ctx.beginClipStencil(false, 0.0f);
    ctx.fillRect(world, getContentSize(), Color4B::WHITE);
    ctx.beginClipContent();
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
    delegate_ = other->delegate_;
    // Copied directly rather than through setText, which would clear the start text mark copied
    // next. Focus is not copied.
    text_ = other->text_;
    startTextPending_ = other->startTextPending_;
    // The colour field was assigned without setFontColor, so the caret has to be recoloured here.
    caret_->setColor(Color3B(fontColor_.r, fontColor_.g, fontColor_.b));
    refreshLabel();
    onSizeChanged();
}

}  // namespace zen
