// A picture in the scene: a sprite frame (or a whole texture) drawn over the node's content size.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/resources/SpriteFrame.h"

namespace zen {

class Sprite : public Node {
public:
    // An empty sprite (no picture, zero size).
    static Sprite* create();
    // A picture file found through the search paths, or an absolute path. Null when missing.
    static Sprite* create(const std::string& file);
    // A frame from the sprite frame cache (which falls back to the picture file of that name).
    // Null when it cannot be found, also for an empty name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFramePtr frame);
    static Sprite* createWithTexture(TexturePtr texture);

    // Shows another frame; the content size becomes the frame's original size. A name that
    // cannot be found keeps the current frame and returns false.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFramePtr frame);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    // Frame animations set frames through this.
    void setDisplayFrameName(const std::string& frameName) override;

    // Shows a whole picture file / texture (e.g. raw pixels of an animated icon, which the
    // renderer re-uploads whenever the texture's version changes).
    bool setTexture(const std::string& file);
    void setTexture(TexturePtr texture);
    const TexturePtr& getTexture() const;
    // Shows part of the current texture, in texture pixels from the top-left.
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    Sprite();

private:
    SpriteFramePtr frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace zen
