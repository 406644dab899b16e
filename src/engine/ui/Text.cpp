// Text widget layout. Sized by the text, one label does it all; in an area with its own line
// height each line gets a label of its own, placed at that spacing.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/resources/FontCache.h"
#include "engine/ui/Utf8.h"

namespace zen {

// Turns a string and its style into Label children. Most setters store their value and call
// rebuild(), which drops the old labels and makes new ones through makeLabel(); colour and shadow
// go straight to the existing labels. rebuild() picks one of three layouts: natural size, one
// label filling an area, or one label per line at a set spacing. rebuilding_ stays true for that
// whole run, so size changes made inside it do not start another through onSizeChanged().
Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->fontFile_ = fontFile;
    t->fontSize_ = fontSize;
    t->text_ = text;
    t->rebuild();
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // Must come before rebuild(), which reads this flag to choose the layout.
    setIgnoreContentSizeDefault(true);
    rebuild();
    return true;
}

std::string Text::font() const {
    return fontFile_.empty() ? FontCache::fallbackFontPath() : fontFile_;
}

size_t Text::getStringLength() const { return Utf8::length(text_); }

void Text::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Text::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    rebuild();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    rebuild();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    for (Label* label : labels_) label->setTextColor(color);
}

void Text::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // A width of 0 means no outline. makeLabel() can only switch an outline on, so removing one
    // relies on the fresh labels from rebuild().
    outlineWidth_ = std::max(0, width);
    rebuild();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    for (Label* label : labels_) label->enableShadow(color, offset, blur);
}

void Text::disableShadow() {
    shadow_ = false;
    for (Label* label : labels_) label->disableShadow();
}

void Text::setTextHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    rebuild();
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    rebuild();
}

void Text::setTextAreaSize(const Size& size) {
    // While "ignore" is still on, this size is only remembered; turning the flag off next lets it
    // rule.
    Widget::setContentSize(size);
    ignoreContentAdaptWithSize(false);
}

void Text::setOverflow(LabelOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    rebuild();
}

void Text::setLineHeight(float height) {
    lineHeight_ = std::max(0.0f, height);
    rebuild();
}

bool Text::isProtectedChild(const Node* child) const {
    // The labels are built from the text, so a clone must not copy them as children; its own come
    // from copyProperties().
    return std::find(labels_.begin(), labels_.end(), child) != labels_.end();
}

Label* Text::makeLabel(const std::string& text, const Size& dimensions) {
    Label* label = Label::createWithTTF(text, font(), fontSize_, dimensions, hAlign_, vAlign_);
    label->setTextColor(textColor_);
    if (outlineWidth_ > 0) label->enableOutline(outlineColor_, outlineWidth_);
    if (shadow_) label->enableShadow(shadowColor_, shadowOffset_, shadowBlur_);
    addChild(label, -1);
    labels_.push_back(label);
    return label;
}

Size Text::getAutoRenderSize() const {
    // In auto-size mode the single label has the text's natural size.
    if (isIgnoreContentAdaptWithSize() && !labels_.empty()) return labels_[0]->getContentSize();
    // In an area the visible labels may be wrapped, so a separate label without dimensions
    // measures the text. It never becomes a child.
    Label* probe = Label::createWithTTF(text_, font(), fontSize_);
    if (outlineWidth_ > 0) probe->enableOutline(outlineColor_, outlineWidth_);
    return probe->getContentSize();
}

void Text::onSizeChanged() {
    if (!rebuilding_) rebuild();
}

void Text::rebuild() {
    rebuilding_ = true;
    for (Label* label : labels_) removeChild(label);
    labels_.clear();
    lines_.clear();

    if (isIgnoreContentAdaptWithSize()) {
        Label* label = makeLabel(text_, Size::ZERO);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(0, 0);
        lines_ = label->getLines();
        // Needs labels_ filled first, because the natural size is read from labels_[0].
        contentSizeMayHaveChanged();
        rebuilding_ = false;
        return;
    }

    // Starts from the size set from outside, not the content size, which an earlier run may have
    // grown. An area of 200x0 whose text came out 60 high has content 200x60, yet must still count
    // as having no fixed height.
    const Size area = getCustomSize();
    const float width = area.width;
    if (lineHeight_ <= 0) {
        // One label does the wrapping (or the shrinking); an area without a height grows with
        // the text.
        Label* label = makeLabel(text_, Size(width, area.height));
        label->setOverflow(overflow_);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(0, 0);
        lines_ = label->getLines();
        Node::setContentSize(Size(width, area.height > 0 ? area.height : label->getContentSize().height));
        rebuilding_ = false;
        return;
    }

    // Wrap as the label would, then place each line at the requested spacing.
    Label* probe = Label::createWithTTF("", font(), fontSize_);
    // Without a font or text lines_ stays empty: no labels are made, and an area without a height
    // becomes 0 high.
    if (probe->getFont() && !text_.empty()) lines_ = probe->getFont()->wrap(text_, width);
    const float textHeight = lineHeight_ * static_cast<float>(lines_.size());
    const float height = area.height > 0 ? area.height : textHeight;
    Node::setContentSize(Size(width, height));
    float top = height;
    // y grows upwards, so top is the upper edge of the first line. Three lines of 20 in a height
    // of 100 give top 100 for Top, 80 for Center and 60 for Bottom. Text of 140 centred there
    // gives 120, spilling 20 past both edges.
    if (area.height > 0 && vAlign_ == TextVAlignment::Center) top = height - (height - textHeight) * 0.5f;
    if (area.height > 0 && vAlign_ == TextVAlignment::Bottom) top = textHeight;
    // Serves as both anchor and share of the width, so a right-aligned line has its right end at x
    // = width.
    const float ax = hAlign_ == TextHAlignment::Left ? 0.0f : hAlign_ == TextHAlignment::Center ? 0.5f : 1.0f;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Label* label = makeLabel(lines_[i], Size::ZERO);
        label->setAnchorPoint(Vec2(ax, 0.5f));
        // Centres each label in its own slot: with top 100 and line height 20 the centres are 90,
        // 70 and 50.
        label->setPosition(width * ax, top - lineHeight_ * (static_cast<float>(i) + 0.5f));
    }
    rebuilding_ = false;
}

void Text::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const Text*>(from);
    if (!other) return;
    text_ = other->text_;
    fontFile_ = other->fontFile_;
    fontSize_ = other->fontSize_;
    textColor_ = other->textColor_;
    outlineColor_ = other->outlineColor_;
    outlineWidth_ = other->outlineWidth_;
    shadow_ = other->shadow_;
    shadowColor_ = other->shadowColor_;
    shadowOffset_ = other->shadowOffset_;
    shadowBlur_ = other->shadowBlur_;
    hAlign_ = other->hAlign_;
    vAlign_ = other->vAlign_;
    lineHeight_ = other->lineHeight_;
    overflow_ = other->overflow_;
    // The fields above are set directly, not through setters, so the labels are rebuilt just once.
    rebuild();
}

}  // namespace zen
