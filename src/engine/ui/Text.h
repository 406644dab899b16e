// A text widget: a label that can be tapped, sized by its text or laid out in a fixed-width area.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/ui/Widget.h"

namespace zen {

class Text : public Widget {
public:
    static Text* create() { return createNode<Text>(); }
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters, not bytes.
    size_t getStringLength() const;

    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineSize() const { return outlineWidth_; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blur = 0);
    void disableShadow();

    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    // A text area: ignoreContentAdaptWithSize(false) with a width; height 0 grows with the text.
    void setTextAreaSize(const Size& size);
    // LabelOverflow::Shrink draws a text too long for its area smaller instead of wrapping it,
    // so it stays inside the area's width (and height, when it has one). Texts sized by their
    // text, and areas with a line height of their own, have no box to shrink into.
    void setOverflow(LabelOverflow overflow);
    LabelOverflow getOverflow() const { return overflow_; }
    // Distance between the tops of two lines in a text area (0 = the font's own).
    void setLineHeight(float height);
    float getLineHeight() const { return lineHeight_; }

    // The laid-out lines (after wrapping) and the label(s) that draw them.
    const std::vector<std::string>& getLines() const { return lines_; }
    Label* getLabel(size_t line = 0) const { return line < labels_.size() ? labels_[line] : nullptr; }
    Size getAutoRenderSize() const;

protected:
    Widget* createCloneInstance() const override { return Text::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override;
    Size naturalContentSize() const override { return getAutoRenderSize(); }
    void onSizeChanged() override;

private:
    void rebuild();
    Label* makeLabel(const std::string& text, const Size& dimensions);
    std::string font() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 20;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineHeight_ = 0;
    LabelOverflow overflow_ = LabelOverflow::None;
    bool rebuilding_ = false;

    std::vector<Label*> labels_;
    std::vector<std::string> lines_;
};

}  // namespace zen
