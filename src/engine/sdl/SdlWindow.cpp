// The game window (or, headless, an off-screen surface) with its SDL renderer.
#include "engine/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace zen {
namespace {

// However small the window, the game keeps most of it.
constexpr float kMaxStripShare = 0.25f;

}  // namespace

void SdlWindow::applyHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without a GPU, GL means a rasteriser drawing the whole window for every frame on a dozen
    // threads; SDL's software renderer over the window's own pixels keeps what was drawn, so a
    // frame redraws only what moved and shows only that. The window's pixels go to the display
    // directly rather than through a GL texture. SDL_RENDER_DRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& o) {
    std::unique_ptr<SdlWindow> w = plan(o);
    if (!w->openPlanned()) return nullptr;
    return w;
}

std::unique_ptr<SdlWindow> SdlWindow::plan(const Options& o) {
    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->planned_ = o;
    return w;
}

bool SdlWindow::openPlanned() {
    if (!isPlanned()) return window_ != nullptr;
    const Options& o = planned_;
    applyHints();
    // The clipping groups need the stencil bits when a GL renderer is picked.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, o.context.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, o.context.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, o.context.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, o.context.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.context.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, o.context.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.context.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.context.multisamples);

    // A window taller than the screen would hide the bottom of the board: shrink it, keeping
    // its shape, to what the desktop can show.
    int width = o.width, height = o.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
        const float k = float(usable.h) / float(height);
        width = std::max(1, int(width * k));
        height = usable.h;
        logInfo("window", "window shrunk to " + std::to_string(width) + "x" + std::to_string(height) +
                              " to fit the screen");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        logError("window", std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (o.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
    if (!renderer) {
        logWarn("window", std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        logError("window", std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    window_ = window;
    renderer_ = renderer;
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::offscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("window", std::string("cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer draws straight into the surface, so the surface must stay alive as long as the
    // renderer does.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError("window", std::string("cannot draw off-screen: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->surface_ = surface;
    w->renderer_ = renderer;
    return w;
}

// The renderer goes first, because it still refers to the window or surface it draws into.
SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
}

Size SdlWindow::drawableSize() const {
    if (isPlanned()) return Size(float(planned_.width), float(planned_.height));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

Size SdlWindow::getFrameSize() const {
    const Size all = drawableSize();
    return Size(all.width, all.height - bottomStripPixels());
}

bool SdlWindow::reserveBottomStrip(float designUnits) {
    if (!(designUnits >= 0)) return false;
    stripDesignUnits_ = designUnits;
    return true;
}

float SdlWindow::bottomStripPixels() const {
    if (stripDesignUnits_ <= 0) return 0;
    const Size all = drawableSize();
    const Size design = Director::getInstance()->getDesignResolutionSize();
    if (all.width <= 0 || all.height <= 0 || design.width <= 0 || design.height <= 0) return 0;
    const float fit = std::min(all.width / design.width, all.height / design.height);
    // Whole pixels, so the game's frame and the strip meet on a pixel edge.
    return std::min(std::round(stripDesignUnits_ * fit), std::floor(all.height * kMaxStripShare));
}

void SdlWindow::setTitle(const std::string& title) {
    planned_.title = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindow::keepsPixels() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

void SdlWindow::flushPresent(const std::vector<SDL_Rect>& areas) {
    const bool whole = showWhole_;
    showWhole_ = false;
    if (!presentPending_ && !whole) return;
    presentPending_ = false;
    if (!window_) return;
    if (!keepsPixels()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The window surface holds the whole frame: send the display only the parts drawn again
    // (all of it after an expose or a resize).
    SDL_RenderFlush(renderer_);
    if (whole || areas.empty())
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, areas.data(), int(areas.size()));
}

int SdlWindow::pointsWide() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    else w = surface_ ? surface_->w : planned_.width;
    return w;
}

int SdlWindow::pointsHigh() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    else h = surface_ ? surface_->h : planned_.height;
    return h;
}

void SdlWindow::resize(int width, int height) {
    if (isPlanned()) {
        planned_.width = width;
        planned_.height = height;
    }
    if (window_) SDL_SetWindowSize(window_, width, height);
}

}  // namespace zen
