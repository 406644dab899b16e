// Colour layers.
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"

namespace zen {

// Like any layer it is placed by its bottom-left corner until told to honour its anchor, and it
// scales about its centre, so a layer scaled up still covers the screen. Its colour and opacity
// are its fill, not a tint: passed down, a dark shade would darken whatever it carries.
LayerColor::LayerColor() {
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = createNode<LayerColor>();
    if (!layer) return nullptr;
    layer->setColor4B(color);
    layer->setContentSize(Size(width, height));
    return layer;
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void LayerColor::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    if (state.opacity == 0) return;
    ctx.fillRect(world, getContentSize(), state.tint());
}

}  // namespace zen
