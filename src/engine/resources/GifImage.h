// A decoded GIF as plain data: the logical screen, its colour tables and every frame's indices.
#pragma once

#include <cstdint>
#include <vector>

namespace zen {

struct GifColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// A colour table as the file declares it; an absent table has no colours.
struct GifPalette {
    int colorCount = 0;
    int bitsPerPixel = 0;
    std::vector<GifColor> colors;

    bool present() const { return !colors.empty(); }
    // A table is usable only when its count is exactly the power of two its depth names.
    bool wellFormed() const {
        return present() && bitsPerPixel >= 1 && bitsPerPixel <= 8 &&
               colorCount == (1 << bitsPerPixel) &&
               colors.size() == static_cast<size_t>(colorCount);
    }
};

struct GifFrame {
    // The frame's rectangle on the logical screen, top-left origin; it may stick out of it.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width × height colour indices, row by row (already de-interlaced).
    std::vector<uint8_t> indices;
    GifPalette localPalette;

    // From the graphic control extension, when the frame has one.
    bool hasControl = false;
    uint8_t controlFlags = 0;
    uint16_t delayCentiseconds = 0;
    uint8_t transparentIndex = 0;

    int disposal() const { return hasControl ? (controlFlags >> 2) & 0x07 : 0; }
    bool transparent() const { return hasControl && (controlFlags & 0x01) != 0; }
};

struct GifImage {
    int width = 0;
    int height = 0;
    GifPalette globalPalette;
    int backgroundIndex = 0;
    std::vector<GifFrame> frames;
};

}  // namespace zen
