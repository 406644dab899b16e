// Text drawn with a TrueType font: colour, outline, shadow, wrapping and alignment, sized by the
// font's real metrics whether or not a window exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/Font.h"
#include "engine/resources/Texture.h"

namespace zen {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };
// What a label does with text longer than its box. Shrink keeps the text on its own lines (it
// breaks only where the text does) and draws it smaller until the widest line fits the box's
// width and, when the box has a height, every line fits that height.
enum class LabelOverflow { None, Shrink };

class Label : public Node {
public:
    // `dimensions` fixes the box the text is laid out in (zero = fit the text). A font that cannot
    // be found is replaced by the system font with one log line.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // An empty label in the system font.
    static Label* create();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTTF(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The colour of the glyphs themselves (the node colour still tints the whole label).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // An outline grows the label by `width` on every side.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineSize() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    // A copy of the text in `color` moved by `offset` (y up) behind it, softened over `blur`
    // points (0 = sharp).
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128),
                      const Size& offset = Size(2, -2), int blur = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlur() const { return shadowBlur_; }

    // Lines longer than this wrap (0 = only at line breaks). Ignored when dimensions give a width.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }

    // Shrink needs a width (the dimensions' or the maximum line width); without one it does
    // nothing. getFontSize() stays the size asked for; getRenderedFontSize() is the one drawn.
    void setOverflow(LabelOverflow overflow);
    LabelOverflow getOverflow() const { return overflow_; }
    float getRenderedFontSize() const;

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // The laid-out lines and the font they are measured with.
    const std::vector<std::string>& getLines() const { return lines_; }
    float getLineHeight() const;
    const std::shared_ptr<Font>& getFont() const { return font_; }

    // The label as one RGBA picture (glyphs, outline and shadow in their colours), made on first
    // use after a change; `renderedRect` is where it sits in node space (the shadow may reach past
    // the content size). Null for empty text.
    const Texture* renderedTexture();
    const Rect& renderedRect() const { return renderedRect_; }
    // Renders the shown labels under `root` (itself included) that changed since they were last
    // rendered, as the next frame would. The desktop start-up runs it on a helper thread while
    // the main thread connects to the display and touches no node, font or texture until it
    // has joined the helper.
    static void renderShownUnder(Node* root);

    // Pixels per point for rendered text (the window's frame scale), so text stays sharp on
    // screens that are not drawn at 1:1; every label renders again on its next draw. Default 1.
    static void setRenderScale(float pixelsPerPoint);
    static float getRenderScale();

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    Label();

private:
    // However long the text, shrinking stops here: smaller is unreadable anyway.
    static constexpr int kMinShrunkPoints = 6;

    void relayout();
    void useFont(int points);
    // The widest line (outline included) and the height of the lines at the current font.
    Size measureLines(float wrapWidth);
    void render();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    std::shared_ptr<Font> font_;
    std::string fontKey_;  // the font file font_ was looked up for
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    float maxLineWidth_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    LabelOverflow overflow_ = LabelOverflow::None;

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    bool dirty_ = true;
    unsigned renderedScaleGeneration_ = 0;
    TexturePtr texture_;
    Rect renderedRect_;
};

}  // namespace zen
