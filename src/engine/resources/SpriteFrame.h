// A rectangle of a texture that a sprite shows, with the size the picture had before trimming.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/resources/Texture.h"

namespace zen {

class SpriteFrame {
public:
    // The whole texture.
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture);
    // `rect` is in texture pixels from the top-left corner; the original size is the rect's size.
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect);
    // A trimmed frame: `offset` moves the rect's centre from the centre of `originalSize`.
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect,
                                               const Size& originalSize, const Vec2& offset);

    SpriteFrame(TexturePtr texture, const Rect& rect, const Size& originalSize, const Vec2& offset);

    const TexturePtr& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Size& originalSize() const { return originalSize_; }
    const Vec2& offset() const { return offset_; }

private:
    TexturePtr texture_;
    Rect rect_;
    Size originalSize_;
    Vec2 offset_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace zen
