// The picture part of a widget: a sprite frame stretched or nine-sliced over the node's size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/DrawContext.h"
#include "engine/core/Node.h"
#include "engine/resources/SpriteFrame.h"

namespace zen {

// Where a widget's picture comes from: a picture file, or a frame of the sprite frame cache
// (which also falls back to the file of that name).
enum class TextureResType { Local, Plist };

class ImageRenderer : public Node {
public:
    static ImageRenderer* create() { return createNode<ImageRenderer>(); }

    // Null frame = draws nothing. Returns false when the name cannot be found (the caches log it).
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    void setSpriteFrame(SpriteFramePtr frame);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    const std::string& getTextureName() const { return name_; }
    TextureResType getTextureType() const { return type_; }
    // The picture's own size (zero without a picture).
    Size getPictureSize() const;

    // Nine-slice: corners keep their size, edges stretch one way, the centre both ways.
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    // The stretchable centre, in picture pixels from the top-left. Zero = the middle third.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    // Shows only part of the picture along x, e.g. a loading bar: `fraction` 0..1 of the width,
    // kept from the left edge or from the right one.
    void setHorizontalFraction(float fraction, bool fromLeft);
    float getHorizontalFraction() const { return fraction_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }

    // The quads that draw the picture over `size` (node space), for a given world transform.
    std::vector<QuadDraw> makeQuads(const AffineTransform& world, const Color4B& tint) const;

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    // Copies the picture settings (not the node's transform).
    void copyPictureFrom(const ImageRenderer& other);

private:
    SpriteFramePtr frame_;
    std::string name_;
    TextureResType type_ = TextureResType::Local;
    bool scale9_ = false;
    Rect capInsets_;
    float fraction_ = 1.0f;
    bool fromLeft_ = true;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace zen
