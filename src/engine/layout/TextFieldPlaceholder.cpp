// The passive text field of layouts: its entry settings and its refusal of touches.
#include "engine/layout/TextFieldPlaceholder.h"

namespace zen {

bool TextFieldPlaceholder::onTouchBegan(Touch*, Event*) { return false; }

void TextFieldPlaceholder::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const TextFieldPlaceholder*>(from);
    if (!other) return;
    text_ = other->text_;
    placeholder_ = other->placeholder_;
    fontName_ = other->fontName_;
    fontSize_ = other->fontSize_;
    textColor_ = other->textColor_;
    placeholderColor_ = other->placeholderColor_;
    maxLength_ = other->maxLength_;
}

}  // namespace zen
