// Sprite frames: texture rectangles.
#include "engine/resources/SpriteFrame.h"

namespace zen {

// Pairs a shared texture with the rectangle of it to show, plus the untrimmed size and centre
// offset. The shorter create overloads fill in defaults and pass on to the longest one, which
// refuses a null texture before constructing.
SpriteFrame::SpriteFrame(TexturePtr texture, const Rect& rect, const Size& originalSize,
                         const Vec2& offset)
    : texture_(std::move(texture)), rect_(rect), originalSize_(originalSize), offset_(offset) {}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture) {
    if (!texture) return nullptr;
    // The size has to be read before the next line moves the texture away.
    Rect whole(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    return create(std::move(texture), whole);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect) {
    return create(std::move(texture), rect, rect.size, Vec2::ZERO);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect,
                                                 const Size& originalSize, const Vec2& offset) {
    if (!texture) return nullptr;
    return std::make_shared<SpriteFrame>(std::move(texture), rect, originalSize, offset);
}

}  // namespace zen
