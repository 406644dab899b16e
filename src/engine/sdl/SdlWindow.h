// The game window (or, headless, an off-screen surface) with its SDL renderer.
#pragma once

#include <SDL2/SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameView.h"
#include "engine/sdl/AppDelegate.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace zen {

class SdlWindow : public FrameView {
public:
    struct Options {
        std::string title = "Zintra";
        int width = 450, height = 800;  // screen points
        bool vsync = true;
        bool hidden = false;            // tests open it unmapped-free: shown but never raised
        ContextAttributes context;
    };

    // A real, resizable, HiDPI-aware window. Null with one log line when no display can be
    // opened (SDL's video subsystem must be initialised by the caller).
    static std::unique_ptr<SdlWindow> open(const Options& options);
    // The window as it will open, before there is a display: its frame is the size asked for, a
    // title or a strip set now is kept, and nothing can be drawn. The first screen is built
    // against it while SDL connects to the display; openPlanned() then makes it real.
    static std::unique_ptr<SdlWindow> plan(const Options& options);
    // Opens the planned window (SDL's video subsystem must be initialised by the caller); false
    // with one log line when it cannot. Its frame may then differ from the plan (a screen too
    // small for it, HiDPI): the caller passes the new frame size on.
    bool openPlanned();
    bool isPlanned() const { return !window_ && !surface_; }
    // The renderer and HiDPI hints open() sets; set them before starting other threads that use
    // SDL, since SDL's hint table is not guarded against a writer.
    static void applyHints();
    // No window: a software renderer over a surface of that many pixels (headless screenshots).
    static std::unique_ptr<SdlWindow> offscreen(int width, int height);
    ~SdlWindow() override;

    // The drawable pixels above the reserved strip (all of them when none is reserved).
    Size getFrameSize() const override;
    // The strip is sized at the scale that fits the whole design screen into the window, so a
    // wide window keeps it as low as the phone-shaped game it shows; it never takes more than a
    // quarter of the window.
    bool reserveBottomStrip(float designUnits) override;
    float bottomStripPixels() const override;
    // Every pixel the renderer draws, the strip included.
    Size drawableSize() const;
    void setTitle(const std::string& title) override;
    // The Director asks for the frame to be shown at the end of drawScene; it is shown by
    // flushPresent() so that a screenshot can still read it back first.
    void present() override { presentPending_ = true; }
    // Shows the frame asked for; over a window that keeps its pixels, only `areas` (output
    // pixels drawn again; empty = all) go to the display.
    void flushPresent(const std::vector<SDL_Rect>& areas = {});
    // The next flushPresent sends the whole window, asked for or not (it was uncovered).
    void showWholeNextTime() { showWhole_ = true; }
    // True when the renderer draws into pixels that stay between frames (SDL's software
    // renderer over the window's surface, or the off-screen surface).
    bool keepsPixels() const;

    // Window size in points (mouse coordinates); equals the pixel size unless HiDPI.
    int pointsWide() const;
    int pointsHigh() const;
    void resize(int width, int height);

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isOffscreen() const { return surface_ != nullptr; }

private:
    SdlWindow() = default;

    Options planned_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool presentPending_ = false;
    bool showWhole_ = false;
    float stripDesignUnits_ = 0;
};

}  // namespace zen
