// The pixels a host hands over, as the Director's frame: an SDL surface over the host's RGBA
// buffer, drawn by SDL's software renderer through SdlRenderer. No window, no display.
#pragma once

#include <memory>

#include "engine/core/FrameView.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace zen {

class SdlRenderer;

class HostSurface : public FrameView {
public:
    // Sides the surface may have; a larger one is a host's mistake, not a screen.
    static constexpr int kMaxSide = 16384;

    // Bytes 0..3 of each pixel are red, green, blue and alpha; rows are `strideBytes` apart,
    // the first at the top. The buffer must outlive the surface (or the next repoint()).
    struct Pixels {
        void* data = nullptr;
        int width = 0;
        int height = 0;
        int strideBytes = 0;
    };

    // Null, with one log line, for a buffer that cannot be drawn into (no pixels, a side below
    // 1 or above kMaxSide, rows shorter than the width).
    static std::unique_ptr<HostSurface> over(const Pixels& pixels);
    static bool isUsable(const Pixels& pixels, const char** why = nullptr);
    // Every pixel's alpha to 255: a frame is a picture, not a layer to see through.
    static void makeOpaque(const Pixels& pixels);
    ~HostSurface() override;
    HostSurface(const HostSurface&) = delete;
    HostSurface& operator=(const HostSurface&) = delete;

    // The whole surface: a host keeps its own parts (a banner) outside the buffer it hands over.
    Size getFrameSize() const override;

    // Same size and stride: the next frame can go to `pixels` without a new renderer (and so
    // without sending every picture to it again).
    bool fits(const Pixels& pixels) const;
    void repoint(void* data);

    SdlRenderer& renderer() { return *drawer_; }
    int width() const;
    int height() const;

private:
    HostSurface() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
};

}  // namespace zen
