// What a renderer offers the scene graph: quads, filled rectangles, triangles and clipping groups.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace zen {

class Texture;

enum class BlendMode {
    Normal,    // source over, straight alpha
    Additive,  // glows and particles
};

// What a parent hands down while visiting: its contribution to the opacity and colour of the
// node (the parent's displayed values when it cascades, full white/opaque when it does not).
// At a node's draw call it holds that node's own displayed (cascaded) opacity and colour.
struct DrawState {
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;

    Color4B tint() const { return {color, opacity}; }
};

struct QuadDraw {
    const Texture* texture = nullptr;
    // Source rectangle in texture pixels, origin at the texture's top-left.
    Rect sourceRect;
    // The node's world transform; the quad covers `destRect` in node space.
    AffineTransform world;
    Size contentSize;
    // Where the picture sits in node space; an empty rect means the whole content size.
    Rect destRect;
    Color4B tint = Color4B::WHITE;  // colour multiplied in, alpha = final opacity
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Normal;
};

struct Vertex {
    Vec2 position;  // world space (design units)
    Color4B color = Color4B::WHITE;
    Vec2 uv;        // normalised texture coordinates, (0, 0) = top-left
};

// Every method has an empty default so that a renderer implements what it supports and the
// interface can grow without breaking anyone; a headless run uses a context that draws nothing.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    virtual void beginFrame(const Size& /*visibleSize*/) {}
    virtual void endFrame() {}
    // After endFrame: false when the frame just drawn looks exactly like the one before, so
    // there is nothing new to show (a host whose buffer keeps its pixels may skip presenting).
    virtual bool frameChanged() const { return true; }

    virtual void drawQuad(const QuadDraw& /*quad*/) {}
    // Solid rectangle covering (0, 0)–size in the space of `world`.
    virtual void fillRect(const AffineTransform& /*world*/, const Size& /*size*/,
                          const Color4B& /*color*/) {}
    // Triangle list: every three vertices make one triangle. `texture` may be null (plain colour).
    virtual void drawTriangles(const Texture* /*texture*/, const std::vector<Vertex>& /*vertices*/,
                               BlendMode /*blend*/ = BlendMode::Normal) {}

    // A clipping group: what is drawn between beginClipStencil and beginClipContent forms the
    // mask (pixels with alpha above `alphaThreshold`); content drawn until endClip shows only
    // inside the mask, or only outside it when `inverted`. Groups may nest.
    virtual void beginClipStencil(bool /*inverted*/, float /*alphaThreshold*/) {}
    virtual void beginClipContent() {}
    virtual void endClip() {}
};

}  // namespace zen
