// Builds the full picture of any frame of a GIF on a canvas the size of its logical screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/GifImage.h"

// Frames are drawn forwards from the last one shown, or from frame 0 again when going back, with
// each frame's disposal applied before the next one is drawn. Every rectangle is clipped to the
// canvas and every index is checked against its table, so a crafted file cannot reach outside.
class GifCompositor {
public:
    using Rgba = std::array<uint8_t, 4>;

    explicit GifCompositor(std::shared_ptr<const zen::GifImage> image);

    // Brings the canvas to frame f (ignored when out of range). False when nothing changed.
    bool drawFrame(size_t f);
    // RGBA rows, top row first.
    const std::vector<uint8_t>& canvas() const { return canvas_; }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    // The frame on the canvas; -1 before the first draw.
    long drawnFrame() const { return drawn_; }

    // One background colour is shared by every animated icon: fully transparent until a GIF
    // whose first frame has no transparency starts drawing, which sets it to its own background.
    static Rgba sharedBackground();
    static void resetSharedBackground();

private:
    struct Box {
        long x0, y0, x1, y1;  // half-open, clipped to the canvas
    };
    Box clipped(const zen::GifFrame& frame) const;
    static bool covers(const zen::GifFrame& outer, const zen::GifFrame& inner);
    void fill(std::vector<uint8_t>& target, const Box& box, const Rgba& colour);
    void paint(const zen::GifFrame& frame);

    std::shared_ptr<const zen::GifImage> image_;
    std::vector<uint8_t> canvas_;
    std::vector<uint8_t> backup_;
    long drawn_ = -1;
};
