// Sprites: frames, textures, flips and their quad.
#include "engine/nodes/Sprite.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace zen {

// Holds one sprite frame and draws it as a textured quad. File names, textures and frame names are
// all turned into a sprite frame, and the pointer overload of setSpriteFrame is the one place that
// stores it, so the content size follows every change of picture. The setters taking a name look
// it up before changing anything, which is how a failed lookup keeps the current picture.
Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    // No node is made for a missing frame, so callers must check the result before using it.
    if (!frame) return nullptr;
    Sprite* sprite = createNode<Sprite>();
    if (sprite) sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    return createWithSpriteFrame(SpriteFrame::create(std::move(texture)));
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    // A null frame is allowed: the node shrinks to zero size and draw skips it.
    setContentSize(frame_ ? frame_->originalSize() : Size::ZERO);
}

void Sprite::setDisplayFrameName(const std::string& frameName) { setSpriteFrame(frameName); }

bool Sprite::setTexture(const std::string& file) {
    auto texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setTexture(std::move(texture));
    return true;
}

void Sprite::setTexture(TexturePtr texture) { setSpriteFrame(SpriteFrame::create(std::move(texture))); }

const TexturePtr& Sprite::getTexture() const {
    // The method returns a reference, so the empty case needs an object that outlives the call.
    static const TexturePtr none;
    return frame_ ? frame_->texture() : none;
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!frame_) return;
    // Makes a new frame instead of editing the held one, and goes through setSpriteFrame so the
    // content size is refreshed.
    setSpriteFrame(SpriteFrame::create(frame_->texture(), rect));
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    if (!frame_ || !frame_->texture()) return;
    QuadDraw quad;
    quad.texture = frame_->texture().get();
    quad.sourceRect = frame_->rect();
    quad.world = world;
    quad.contentSize = getContentSize();
    const Size& original = frame_->originalSize();
    const Rect& rect = frame_->rect();
    // With original size 100x80, trimmed size 60x40 and offset (5, -3), the quad starts at (25,
    // 17) and is 60x40. Otherwise destRect keeps its default.
    if (rect.size != original || frame_->offset() != Vec2::ZERO) {
        // A trimmed frame sits inside its original size, moved by its offset.
        quad.destRect = Rect((original.width - rect.size.width) * 0.5f + frame_->offset().x,
                             (original.height - rect.size.height) * 0.5f + frame_->offset().y,
                             rect.size.width, rect.size.height);
    }
    quad.tint = state.tint();
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    quad.blend = blend_;
    ctx.drawQuad(quad);
}

}  // namespace zen
