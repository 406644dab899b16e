// Picture drawing for widgets: whole, nine-sliced, or cut to a fraction of its width.
#include "engine/ui/ImageRenderer.h"

#include <algorithm>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace zen {

// Turns one sprite frame into textured quads that cover the node's content size. Loading a picture
// or changing a setting only stores values; makeQuads reads them all at draw time, so setters can
// be called in any order. It gives no quads without a usable picture, at most one for a plain
// picture and up to nine for a sliced one. A failed load clears the frame but keeps the requested
// name and type, so the name getter can report a picture that isn't shown.
bool ImageRenderer::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    if (name.empty()) {
        frame_ = nullptr;
        return true;
    }
    SpriteFramePtr frame;
    if (type == TextureResType::Plist) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    } else if (auto texture = TextureCache::getInstance()->addImage(name)) {
        frame = SpriteFrame::create(texture);
    }
    if (!frame) {  // the caches have already said which picture is missing
        frame_ = nullptr;
        return false;
    }
    frame_ = std::move(frame);
    return true;
}

// Leaves name_ and type_ alone, so afterwards they still describe the last loadTexture call and
// not the frame shown.
void ImageRenderer::setSpriteFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
}

Size ImageRenderer::getPictureSize() const {
    return frame_ ? frame_->originalSize() : Size::ZERO;
}

void ImageRenderer::setHorizontalFraction(float fraction, bool fromLeft) {
    fraction_ = clampf(fraction, 0.0f, 1.0f);
    fromLeft_ = fromLeft;
}

namespace {

// Splits [0, total] of the source and [0, dest] of the destination into three spans whose ends
// keep their source length, shrinking both ends alike when the destination is too small.
void slice(float srcTotal, float capLow, float capHigh, float dest, float src[4], float dst[4]) {
    capLow = clampf(capLow, 0, srcTotal);
    // The high cap gets only what the low cap left over, so the source cut points never run
    // backwards. With a total of 30 and caps of 20 and 20, the high cap becomes 10 and the middle
    // span is empty.
    capHigh = clampf(capHigh, 0, srcTotal - capLow);
    float k = 1.0f;
    // Caps of 20 and 30 squeezed into 25 give k = 0.5: the ends take 10 and 15 and meet at 10,
    // with no middle.
    if (capLow + capHigh > dest && capLow + capHigh > 0) k = dest / (capLow + capHigh);
    src[0] = 0, src[1] = capLow, src[2] = srcTotal - capHigh, src[3] = srcTotal;
    dst[0] = 0, dst[1] = capLow * k, dst[2] = dest - capHigh * k, dst[3] = dest;
}

}  // namespace

std::vector<QuadDraw> ImageRenderer::makeQuads(const AffineTransform& world, const Color4B& tint) const {
    std::vector<QuadDraw> quads;
    if (!frame_ || !frame_->texture()) return quads;
    const Size size = getContentSize();
    const Rect& rect = frame_->rect();
    if (size.width <= 0 || size.height <= 0 || rect.size.width <= 0 || rect.size.height <= 0) return quads;

    QuadDraw base;
    base.texture = frame_->texture().get();
    base.world = world;
    base.contentSize = size;
    base.tint = tint;
    base.flipX = flipX_;
    base.flipY = flipY_;

    if (!scale9_) {
        QuadDraw q = base;
        // Source and destination are cut by the same fraction, so the picture is revealed and not
        // squashed. A frame 200 wide on a node 100 wide, at 0.25 from the right, samples 50 pixels
        // starting 150 into the frame and fills x from 75 to 100.
        const float w = rect.size.width * fraction_;
        const float srcX = fromLeft_ ? rect.origin.x : rect.origin.x + rect.size.width - w;
        const float dstW = size.width * fraction_;
        q.sourceRect = Rect(srcX, rect.origin.y, w, rect.size.height);
        q.destRect = Rect(fromLeft_ ? 0 : size.width - dstW, 0, dstW, size.height);
        if (w > 0) quads.push_back(q);
        return quads;
    }

    Rect insets = capInsets_;
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        insets = Rect(rect.size.width / 3, rect.size.height / 3, rect.size.width / 3, rect.size.height / 3);
    }
    float sx[4], dx[4], sy[4], dy[4];
    // The low cap is where the centre starts, the high cap what remains past its far edge.
    slice(rect.size.width, insets.getMinX(), rect.size.width - insets.getMaxX(), size.width, sx, dx);
    slice(rect.size.height, insets.getMinY(), rect.size.height - insets.getMaxY(), size.height, sy, dy);
    // Source rows run top-down, node space runs bottom-up.
    const float visibleW = size.width * fraction_;
    const float cutLow = fromLeft_ ? 0 : size.width - visibleW;
    const float cutHigh = fromLeft_ ? visibleW : size.width;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float x0 = dx[col], x1 = dx[col + 1];
            const float srcW = sx[col + 1] - sx[col];
            const float dstH = dy[row + 1] - dy[row];
            // Skipping collapsed spans also keeps the divisions by x1 - x0 below from dividing by
            // zero.
            if (x1 <= x0 || srcW <= 0 || dstH <= 0) continue;
            // The loading-bar cut applies to the sliced picture as well.
            const float c0 = std::max(x0, cutLow), c1 = std::min(x1, cutHigh);
            if (c1 <= c0) continue;
            // Maps the cut edges back into the source in proportion. If 20 source pixels starting
            // at 10 cover 10 to 90, a cut at 50 ends the sample at 10 + 20 * 40 / 80 = 20.
            const float u0 = sx[col] + srcW * (c0 - x0) / (x1 - x0);
            const float u1 = sx[col] + srcW * (c1 - x0) / (x1 - x0);
            QuadDraw q = base;
            q.sourceRect = Rect(rect.origin.x + u0, rect.origin.y + sy[row], u1 - u0, sy[row + 1] - sy[row]);
            // A row's lower edge is dy[row + 1] from the top, so with a height of 100 a top row 10
            // high starts at y = 90.
            q.destRect = Rect(c0, size.height - dy[row + 1], c1 - c0, dstH);
            quads.push_back(q);
        }
    }
    return quads;
}

void ImageRenderer::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    for (const QuadDraw& q : makeQuads(world, state.tint())) ctx.drawQuad(q);
}

void ImageRenderer::copyPictureFrom(const ImageRenderer& other) {
    // The frame is taken over directly and not loaded by name, so one given through setSpriteFrame
    // is copied too.
    frame_ = other.frame_;
    name_ = other.name_;
    type_ = other.type_;
    scale9_ = other.scale9_;
    capInsets_ = other.capInsets_;
    fraction_ = other.fraction_;
    fromLeft_ = other.fromLeft_;
    flipX_ = other.flipX_;
    flipY_ = other.flipY_;
}

}  // namespace zen
