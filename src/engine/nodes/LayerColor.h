// A solid RGBA rectangle; window-sized unless given a size. Its colour and opacity fill it and
// are not cascaded to its children (a layout may still turn cascading on).
#pragma once

#include "engine/core/Layer.h"

namespace zen {

class LayerColor : public Layer {
public:
    // Transparent black, window-sized.
    static LayerColor* create();
    // The window's size (as the Director reports it at creation).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Colour and opacity in one call.
    void setColor4B(const Color4B& color);
    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    LayerColor();
};

}  // namespace zen
