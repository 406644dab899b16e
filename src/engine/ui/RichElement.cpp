// Rich-text pieces.
#include "engine/ui/RichElement.h"

#include <algorithm>

namespace zen {

// Builds the pieces of a rich text: a run of text, an image or a node. Each factory sets the type
// and fills only the fields that type uses, leaving the others at their defaults. The element is
// autoreleased, so a caller who wants to keep it has to retain it. Shadow and outline are added
// afterwards on the returned element.
RichElement* RichElement::createText(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                     const std::string& fontFile, float fontSize) {
    auto* e = new RichElement();
    e->type_ = Type::Text;
    e->tag_ = tag;
    e->color_ = color;
    e->opacity_ = opacity;
    e->text_ = text;
    e->fontFile_ = fontFile;
    e->fontSize_ = fontSize;
    e->autorelease();
    return e;
}

RichElement* RichElement::createImage(int tag, const Color3B& color, uint8_t opacity, const std::string& name,
                                      float width, float height) {
    auto* e = new RichElement();
    e->type_ = Type::Image;
    e->tag_ = tag;
    e->color_ = color;
    e->opacity_ = opacity;
    // The picture name shares text_ with text elements, so its meaning depends on type_.
    e->text_ = name;
    e->width_ = std::max(0.0f, width);
    e->height_ = std::max(0.0f, height);
    e->autorelease();
    return e;
}

RichElement* RichElement::createCustomNode(int tag, const Color3B& color, uint8_t opacity, Node* node) {
    auto* e = new RichElement();
    e->type_ = Type::CustomNode;
    e->tag_ = tag;
    e->color_ = color;
    e->opacity_ = opacity;
    e->node_ = node;
    e->autorelease();
    return e;
}

void RichElement::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void RichElement::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // A negative width is stored as 0.
    outlineWidth_ = std::max(0, width);
}

}  // namespace zen
