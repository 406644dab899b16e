// Turns SDL events into the engine's input: the mouse as the single touch, Esc/Backspace as the back
// key, typed text for the focused edit box, and minimise/restore as background/foreground.
#include "engine/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/TextInput.h"

namespace zen {
namespace {

constexpr int kMouseTouchId = 0;

}  // namespace

SdlInput::SdlInput(SdlWindow& window, Handlers handlers)
    : window_(window), handlers_(std::move(handlers)) {}

// Points to pixels: more than one on a HiDPI screen. The game's frame starts at the top of the
// window; a strip the host keeps below it is in the same pixels (its points give negative y).
Vec2 SdlInput::pointsToDesign(float x, float y) const {
    const Size all = window_.drawableSize();
    const float sx = window_.pointsWide() > 0 ? all.width / float(window_.pointsWide()) : 1.f;
    const float sy = window_.pointsHigh() > 0 ? all.height / float(window_.pointsHigh()) : 1.f;
    return Director::getInstance()->frameToDesign(Vec2(x * sx, y * sy));
}

Vec2 SdlInput::designToPoints(const Vec2& design) const {
    const Director* director = Director::getInstance();
    const Size all = window_.drawableSize();
    if (all.width <= 0 || all.height <= 0) return design;
    const float k = director->getFrameScale();
    const Vec2 pixel(design.x * k, director->getFrameSize().height - design.y * k);
    return Vec2(pixel.x * float(window_.pointsWide()) / all.width,
                pixel.y * float(window_.pointsHigh()) / all.height);
}

void SdlInput::handle(const SDL_Event& e) {
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
    case SDL_QUIT:
        if (handlers_.quit) handlers_.quit();
        break;
    case SDL_WINDOWEVENT:
        onWindowEvent(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || touching_ || background_) break;
        touching_ = true;
        lastTouch_ = pointsToDesign(float(e.button.x), float(e.button.y));
        events.dispatchTouchBegan(kMouseTouchId, lastTouch_);
        break;
    case SDL_MOUSEMOTION:
        if (!touching_) break;
        lastTouch_ = pointsToDesign(float(e.motion.x), float(e.motion.y));
        events.dispatchTouchMoved(kMouseTouchId, lastTouch_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !touching_) break;
        touching_ = false;
        lastTouch_ = pointsToDesign(float(e.button.x), float(e.button.y));
        events.dispatchTouchEnded(kMouseTouchId, lastTouch_);
        break;
    case SDL_KEYDOWN:
        onKey(e, true);
        break;
    case SDL_KEYUP:
        onKey(e, false);
        break;
    case SDL_TEXTINPUT:
        // Committed text (the IME's composition arrives as SDL_TEXTEDITING and is not shown).
        TextInput::shared().insertText(e.text.text);
        break;
    default:
        break;
    }
}

void SdlInput::onKey(const SDL_Event& e, bool pressed) {
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    TextInput& text = TextInput::shared();
    const SDL_Keycode key = e.key.keysym.sym;
    if (text.active()) {
        if (key == SDLK_BACKSPACE) {
            if (pressed) text.backspace();  // repeats delete further
            return;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (pressed && !e.key.repeat) text.pressReturn();
            return;
        }
        // Typing is for the box; only Esc still means back.
        if (key != SDLK_ESCAPE) return;
    }
    KeyCode code = KeyCode::None;
    switch (key) {
    // Only the arrows repeat while held, as presses: moving along a row should not take a press
    // per cell, while a held Enter must not act twice.
    case SDLK_UP:
        code = KeyCode::Up;
        break;
    case SDLK_DOWN:
        code = KeyCode::Down;
        break;
    case SDLK_LEFT:
        code = KeyCode::Left;
        break;
    case SDLK_RIGHT:
        code = KeyCode::Right;
        break;
    default:
        break;
    }
    if (code != KeyCode::None) {
        events.dispatchKey(code, pressed);
        return;
    }
    if (e.key.repeat) return;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        code = KeyCode::Back;
        break;
    case SDLK_MENU:
        code = KeyCode::Menu;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        code = KeyCode::Enter;
        break;
    case SDLK_SPACE:
        code = KeyCode::Space;
        break;
    default:
        return;
    }
    events.dispatchKey(code, pressed);
}

void SdlInput::onWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (handlers_.exposed) handlers_.exposed();
        enterForeground();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (handlers_.exposed) handlers_.exposed();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (handlers_.resized) handlers_.resized();
        break;
    default:
        break;
    }
}

void SdlInput::enterBackground() {
    if (background_) return;
    background_ = true;
    if (touching_) {
        // The finger cannot be lifted while the window is gone: the touch is cancelled.
        touching_ = false;
        Director::getInstance()->getEventDispatcher().dispatchTouchCancelled(kMouseTouchId, lastTouch_);
    }
    if (handlers_.background) handlers_.background();
}

void SdlInput::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (handlers_.foreground) handlers_.foreground();
}

}  // namespace zen
