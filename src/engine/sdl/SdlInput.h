// Turns SDL events into the engine's input: the mouse as the single touch, Esc/Backspace as the back
// key, typed text for the focused edit box, and minimise/restore as background/foreground.
#pragma once

#include <functional>

#include "engine/core/Math.h"

union SDL_Event;

namespace zen {

class SdlWindow;

class SdlInput {
public:
    struct Handlers {
        std::function<void()> quit;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void()> resized;
        // The window was uncovered or shown again: its pixels must be sent again.
        std::function<void()> exposed;
    };

    SdlInput(SdlWindow& window, Handlers handlers);

    void handle(const SDL_Event& event);

    // Window points (mouse coordinates, y down) ↔ design units (y up), through the frame pixels.
    Vec2 pointsToDesign(float x, float y) const;
    Vec2 designToPoints(const Vec2& design) const;

    bool isTouching() const { return touching_; }
    bool isInBackground() const { return background_; }

private:
    void onWindowEvent(const SDL_Event& event);
    void onKey(const SDL_Event& event, bool pressed);
    void enterBackground();
    void enterForeground();

    SdlWindow& window_;
    Handlers handlers_;
    bool touching_ = false;
    Vec2 lastTouch_;
    bool background_ = false;
};

}  // namespace zen
