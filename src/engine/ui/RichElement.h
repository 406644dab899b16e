// One piece of rich text: a run of styled text, a picture of a given size, or any node.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace zen {

class RichElement : public Ref {
public:
    enum class Type { Text, Image, CustomNode };

    // Text in a font at a size; "\n" starts a new line.
    static RichElement* createText(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontFile, float fontSize);
    // A picture (sprite frame name, falling back to the file); width/height 0 = the picture's size.
    static RichElement* createImage(int tag, const Color3B& color, uint8_t opacity, const std::string& name,
                                    float width = 0, float height = 0);
    // A node placed like a picture of its bounding-box size.
    static RichElement* createCustomNode(int tag, const Color3B& color, uint8_t opacity, Node* node);

    Type getType() const { return type_; }
    int getTag() const { return tag_; }
    const Color3B& getColor() const { return color_; }
    uint8_t getOpacity() const { return opacity_; }

    const std::string& getText() const { return text_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    void enableShadow(const Color4B& color, const Size& offset, int blur);
    bool hasShadow() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlur() const { return shadowBlur_; }
    void enableOutline(const Color4B& color, int width);
    int getOutlineSize() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    const std::string& getImageName() const { return text_; }
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }

    Node* getCustomNode() const { return node_.get(); }

private:
    RichElement() = default;

    Type type_ = Type::Text;
    int tag_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    std::string text_;  // the text, or the picture's name
    std::string fontFile_;
    float fontSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    Color4B outlineColor_;
    int outlineWidth_ = 0;
    float width_ = 0;
    float height_ = 0;
    RefPtr<Node> node_;
};

}  // namespace zen
