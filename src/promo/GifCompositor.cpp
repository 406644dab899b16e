// Builds the full picture of any frame of a GIF on a canvas the size of its logical screen.
#include "promo/GifCompositor.h"

#include <algorithm>

#include "engine/base/ResetHooks.h"

namespace {

// Rebuilds what a viewer would see at a given GIF frame by replaying frames onto an RGBA canvas.
// drawFrame() continues from the last drawn frame when moving forward and starts over when moving
// back. Before each new frame it undoes the previous one if its disposal asks for that, from
// backup_ or with the background colour. That colour is shared by all compositors, so an image
// that sets none uses the one in force.
constexpr int kDisposeBackground = 2;
constexpr int kDisposePrevious = 3;

GifCompositor::Rgba& background() {
    static GifCompositor::Rgba colour = [] {
        zen::ResetHooks::add("promo.gif_background", [] { GifCompositor::resetSharedBackground(); });
        return GifCompositor::Rgba{0, 0, 0, 0};
    }();
    return colour;
}

bool restores(int disposal) {
    return disposal == kDisposeBackground || disposal == kDisposePrevious;
}

}  // namespace

GifCompositor::Rgba GifCompositor::sharedBackground() { return background(); }
void GifCompositor::resetSharedBackground() { background() = Rgba{0, 0, 0, 0}; }

GifCompositor::GifCompositor(std::shared_ptr<const zen::GifImage> image)
    : image_(std::move(image)) {
    // Four bytes per pixel, so a 10 by 5 image takes 200. Negative sizes count as zero. Both
    // buffers have equal size, which lets drawFrame() swap them.
    const size_t bytes = static_cast<size_t>(std::max(image_->width, 0)) *
                         static_cast<size_t>(std::max(image_->height, 0)) * 4;
    canvas_.assign(bytes, 0);
    backup_.assign(bytes, 0);
}

// Cuts a frame's rectangle to the canvas. On a canvas 100 wide, a frame at 90 with width 20 gives
// 90 to 100; one lying wholly outside gives an empty box.
GifCompositor::Box GifCompositor::clipped(const zen::GifFrame& frame) const {
    const long x0 = std::clamp<long>(frame.left, 0, image_->width);
    const long y0 = std::clamp<long>(frame.top, 0, image_->height);
    const long x1 = std::clamp<long>(long(frame.left) + frame.width, 0, image_->width);
    const long y1 = std::clamp<long>(long(frame.top) + frame.height, 0, image_->height);
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

bool GifCompositor::covers(const zen::GifFrame& outer, const zen::GifFrame& inner) {
    return outer.left <= inner.left && outer.top <= inner.top &&
           long(outer.left) + outer.width >= long(inner.left) + inner.width &&
           long(outer.top) + outer.height >= long(inner.top) + inner.height;
}

void GifCompositor::fill(std::vector<uint8_t>& target, const Box& box, const Rgba& colour) {
    for (long y = box.y0; y < box.y1; ++y)
        for (long x = box.x0; x < box.x1; ++x)
            std::copy(colour.begin(), colour.end(),
                      target.begin() + (y * image_->width + x) * 4);
}

void GifCompositor::paint(const zen::GifFrame& frame) {
    const zen::GifPalette& palette =
        frame.localPalette.present() ? frame.localPalette : image_->globalPalette;
    // A frame with an unusable palette leaves the canvas as it was; a malformed local palette does
    // not fall back to the global one.
    if (!palette.wellFormed()) return;
    const size_t expected = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    // Too few indices would make the lookup below read past their end, so such a frame is not
    // painted.
    if (frame.width <= 0 || frame.height <= 0 || frame.indices.size() < expected) return;
    const Box box = clipped(frame);
    const bool transparent = frame.transparent();
    for (long y = box.y0; y < box.y1; ++y) {
        // Offsets are taken from the frame's own corner, not the clipped one: with left = -5,
        // canvas column 0 reads the frame's column 5.
        const size_t row = static_cast<size_t>(y - frame.top) * static_cast<size_t>(frame.width);
        for (long x = box.x0; x < box.x1; ++x) {
            const uint8_t index = frame.indices[row + static_cast<size_t>(x - frame.left)];
            // Transparent pixels are skipped, not written, so whatever earlier frames left there
            // shows through.
            if (transparent && index == frame.transparentIndex) continue;
            if (index >= palette.colors.size()) continue;
            const zen::GifColor& c = palette.colors[index];
            uint8_t* out = &canvas_[static_cast<size_t>(y * image_->width + x) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
        }
    }
}

bool GifCompositor::drawFrame(size_t f) {
    const std::vector<zen::GifFrame>& frames = image_->frames;
    // False means the canvas did not change: the frame does not exist or is already drawn.
    if (f >= frames.size() || static_cast<long>(f) == drawn_) return false;
    size_t start = 0;
    if (drawn_ >= 0 && static_cast<long>(f) > drawn_) {
        // With frame 2 drawn, asking for 5 replays 3, 4 and 5; asking for 1 replays 0 and 1 on a
        // refilled canvas.
        start = static_cast<size_t>(drawn_) + 1;
    } else {
        const zen::GifPalette& global = image_->globalPalette;
        if (global.present() && !frames.front().transparent() && image_->backgroundIndex >= 0 &&
            static_cast<size_t>(image_->backgroundIndex) < global.colors.size()) {
            const zen::GifColor& c = global.colors[static_cast<size_t>(image_->backgroundIndex)];
            background() = Rgba{c.r, c.g, c.b, 255};
        }
        const Box whole{0, 0, image_->width, image_->height};
        fill(canvas_, whole, background());
        fill(backup_, whole, background());
    }
    for (size_t i = start; i <= f; ++i) {
        const zen::GifFrame& frame = frames[i];
        if (i > 0) {
            const zen::GifFrame& previous = frames[i - 1];
            const int disposal = previous.disposal();
            // An opaque frame that covers the previous one replaces that area anyway, so undoing
            // it first would be wasted work.
            if (restores(disposal) && (frame.transparent() || !covers(frame, previous))) {
                if (disposal == kDisposePrevious)
                    canvas_.swap(backup_);
                else
                    fill(canvas_, clipped(previous), background());
            }
        }
        // Saved after the previous frame is undone and before this one is painted, so it holds
        // what lies beneath this frame. The swap above may leave old pixels in backup_, because
        // this line overwrites them before the next restore.
        if (frame.disposal() == kDisposePrevious) backup_ = canvas_;
        // A frame passed on the way whose disposal would undo it is left unpainted; the requested
        // frame is painted whatever its disposal.
        if (i == f || !restores(frame.disposal())) paint(frame);
    }
    drawn_ = static_cast<long>(f);
    return true;
}
