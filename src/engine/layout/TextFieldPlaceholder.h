// A layout's text field: where an entry box goes and how it looks, drawn as nothing and deaf.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace zen {

// Views put their own EditBox where this stands, reading its place, size and entry settings;
// the placeholder itself never takes a touch, so it cannot swallow one meant for that box or
// for anything behind it.
class TextFieldPlaceholder : public Widget {
public:
    static TextFieldPlaceholder* create() { return createNode<TextFieldPlaceholder>(); }

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text) { placeholder_ = text; }
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& font) { fontName_ = font; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size) { fontSize_ = size; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setPlaceholderColor(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& getPlaceholderColor() const { return placeholderColor_; }
    // Characters; 0 means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }

protected:
    // Deaf even if code turns touch on: a touch here belongs to whatever the view put in its place.
    bool onTouchBegan(Touch* touch, Event* event) override;

    Widget* createCloneInstance() const override { return TextFieldPlaceholder::create(); }
    void copyProperties(const Widget* from) override;

private:
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20.0f;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B(166, 166, 166, 255);
    int maxLength_ = 0;
};

}  // namespace zen
