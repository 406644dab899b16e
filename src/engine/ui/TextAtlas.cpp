// Character-map text widget; the atlas label inside does the drawing.
#include "engine/ui/TextAtlas.h"

#include "engine/nodes/LabelAtlas.h"

namespace zen {

// Draws a string through one child LabelAtlas and fits the widget around it. New map settings
// replace that child, while a new string reuses it; both paths then refresh the content size and
// place the child again. The text and map settings are kept so that a clone can rebuild its own
// child from them.
TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return atlas;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    // The natural size is that of the drawn text, so the widget follows it until
    // ignoreContentAdaptWithSize(false).
    setIgnoreContentSizeDefault(true);
    return true;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    text_ = text;
    charMapFile_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar.empty() ? "0" : startChar;
    // The old label must leave the tree before its pointer is overwritten, or both strings would
    // be drawn.
    if (renderer_) removeChild(renderer_);
    renderer_ = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight,
                                   static_cast<unsigned char>(startChar_[0]));
    if (!renderer_) {  // the texture cache (or the atlas label) has logged why
        contentSizeMayHaveChanged();
        return false;
    }
    renderer_->setAnchorPoint(Vec2::ZERO);
    addChild(renderer_, -1);
    contentSizeMayHaveChanged();
    // contentSizeMayHaveChanged() skips the layout when the size is fixed or unchanged, yet the
    // new label still needs its position.
    onSizeChanged();
    return true;
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    if (renderer_) renderer_->setString(text);
    contentSizeMayHaveChanged();
    onSizeChanged();
}

bool TextAtlas::isProtectedChild(const Node* child) const {
    return renderer_ && child == static_cast<const Node*>(renderer_);
}

Size TextAtlas::naturalContentSize() const {
    return renderer_ ? renderer_->getContentSize() : Size::ZERO;
}

void TextAtlas::onSizeChanged() {
    if (!renderer_) return;
    // A set size centres the digits in it.
    const Size size = getContentSize();
    const Size own = renderer_->getContentSize();
    // The label's anchor is zero, so this places its corner: digits 60 wide in a width of 100
    // start at x = 20.
    renderer_->setPosition((size.width - own.width) * 0.5f, (size.height - own.height) * 0.5f);
}

void TextAtlas::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    if (auto* other = dynamic_cast<const TextAtlas*>(from)) {
        if (!other->charMapFile_.empty())
            setProperty(other->text_, other->charMapFile_, other->itemWidth_, other->itemHeight_, other->startChar_);
    }
}

}  // namespace zen
