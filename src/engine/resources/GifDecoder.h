// Decodes a whole GIF held in memory into plain frames with giflib, refusing files too big to hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/GifImage.h"

namespace zen {

// Every limit is checked from the file's own block structure before giflib allocates anything,
// so a small crafted file cannot make it reserve gigabytes for frames it claims to hold.
class GifDecoder {
public:
    // Larger logical screens are refused: animated icons are small, and the canvases built from
    // the screen size must stay small too.
    static constexpr int kMaxScreenSide = 1024;
    // One frame's rectangle may overhang the screen, but not by absurd amounts.
    static constexpr int64_t kMaxFramePixels = int64_t(kMaxScreenSide) * kMaxScreenSide * 4;
    // giflib keeps every frame's indices at once; this bounds their sum.
    static constexpr int64_t kMaxTotalPixels = int64_t(64) << 20;
    static constexpr size_t kMaxFrames = 4096;

    // Nullopt, with the reason in *error when given, for anything but a GIF within the limits
    // with at least one frame.
    static std::optional<GifImage> decode(const std::vector<uint8_t>& bytes,
                                          std::string* error = nullptr);
};

}  // namespace zen
