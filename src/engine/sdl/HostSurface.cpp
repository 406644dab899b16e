// An SDL surface and software renderer over a host's pixel buffer.
#include "engine/sdl/HostSurface.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/sdl/SdlRenderer.h"

namespace zen {

void HostSurface::makeOpaque(const Pixels& pixels) {
    auto* row = static_cast<uint8_t*>(pixels.data);
    for (int y = 0; y < pixels.height; ++y, row += pixels.strideBytes)
        for (int x = 0; x < pixels.width; ++x) row[size_t(x) * 4 + 3] = 0xFF;
}

bool HostSurface::isUsable(const Pixels& p, const char** why) {
    const char* problem = nullptr;
    if (!p.data)
        problem = "no pixels";
    else if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide)
        problem = "a side out of range";
    else if (p.strideBytes / 4 < p.width)
        problem = "rows shorter than the width";
    if (why) *why = problem;
    return !problem;
}

std::unique_ptr<HostSurface> HostSurface::over(const Pixels& p) {
    const char* why = nullptr;
    if (!isUsable(p, &why)) {
        logError("surface", "cannot draw into the host's buffer of " + std::to_string(p.width) +
                                "x" + std::to_string(p.height) + ", stride " +
                                std::to_string(p.strideBytes) + ": " + why);
        return nullptr;
    }
    auto s = std::unique_ptr<HostSurface>(new HostSurface());
    s->surface_ = SDL_CreateRGBSurfaceWithFormatFrom(p.data, p.width, p.height, 32, p.strideBytes,
                                                     SDL_PIXELFORMAT_RGBA32);
    s->sdl_ = s->surface_ ? SDL_CreateSoftwareRenderer(s->surface_) : nullptr;
    if (!s->sdl_) {
        logError("surface", std::string("cannot draw into the host's buffer: ") + SDL_GetError());
        return nullptr;
    }
    s->drawer_ = std::make_unique<SdlRenderer>(s->sdl_);
    return s;
}

HostSurface::~HostSurface() {
    drawer_.reset();  // its textures belong to the SDL renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

Size HostSurface::getFrameSize() const { return Size(float(width()), float(height())); }

int HostSurface::width() const { return surface_->w; }

int HostSurface::height() const { return surface_->h; }

bool HostSurface::fits(const Pixels& p) const {
    return p.width == surface_->w && p.height == surface_->h && p.strideBytes == surface_->pitch;
}

// The software renderer reads the surface's pixel pointer at every drawing call and keeps no
// copy of it, so a buffer of the same shape can take its place between frames.
void HostSurface::repoint(void* data) { surface_->pixels = data; }

}  // namespace zen
