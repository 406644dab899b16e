// Window input as the game sees it: mouse as the touch in design units (also after a resize and
// beside a strip kept for the host), the back key, typed text for the focused box, and minimise/restore as background/foreground.
#include "DesktopTestSupport.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/sdl/DeferredAudioBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/TextInput.h"

using namespace zen;
using namespace desktoptest;

namespace {

// Records what reaches the scene: touches in design units and key presses.
struct Recorder {
    // Touches and keys share one list, so their order relative to each other is checked too.
    std::vector<std::string> events;
    // Key events leave this unchanged; it holds the position of the latest touch event of any
    // kind.
    Vec2 lastTouch;

    // The listeners capture this recorder by pointer, so it has to outlive the scene they are
    // attached to. The tests declare it before the DesktopApp, which is therefore destroyed first.
    void attach(Scene* scene) {
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) { note("began", t); return true; };
        touch->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touch->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        touch->onTouchCancelled = [this](Touch* t, Event*) { note("cancelled", t); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { events.push_back(key("press", k)); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { events.push_back(key("release", k)); };
        auto& d = Director::getInstance()->getEventDispatcher();
        d.addEventListenerWithSceneGraphPriority(touch, scene);
        d.addEventListenerWithSceneGraphPriority(keys, scene);
    }
    void note(const char* what, Touch* t) {
        lastTouch = t->getLocation();
        events.push_back(what);
    }
    // Keys without a name here are recorded as "other", so an unexpected key makes a comparison
    // fail instead of going unnoticed.
    static std::string key(const char* what, KeyCode k) {
        const char* name = k == KeyCode::Back    ? " back"
                           : k == KeyCode::Enter ? " enter"
                           : k == KeyCode::Space ? " space"
                           : k == KeyCode::Up    ? " up"
                           : k == KeyCode::Down  ? " down"
                           : k == KeyCode::Left  ? " left"
                           : k == KeyCode::Right ? " right"
                                                 : " other";
        return std::string(what) + name;
    }
};

struct TypedText : TextInputClient {
    std::string text;
    int submits = 0;
    void insertText(std::string_view utf8) override { text += utf8; }
    void deleteBackward() override {
        // pop_back on an empty string is undefined, so Backspace in an empty box does nothing.
        if (!text.empty()) text.pop_back();
    }
    void submitText() override { ++submits; }
};

// Builds a left-button or motion event at a point in window coordinates, where y grows downwards
// from the top. SDL_Event is a union, so the position goes into the member that matches the type.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The zeroed event has repeat at 0, which makes it a fresh press; a test that needs a held key
// sets the field itself.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

class SdlInputTest : public DesktopTest {};

TEST_P(SdlInputTest, MouseIsTheTouchInDesignUnits) {
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) { rec.attach(s); });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    // handle() delivers the event before it returns, so the recorder can be checked straight after
    // each call without running a frame.
    SdlInput& in = *app.input();
    // 450 × 800 points show 720 × 1280 units: the window's middle is the design centre.
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(360, 640), 0.01f));
    // Design y grows upwards, so the window's bottom left corner is the origin. One point is 720 /
    // 450 = 1.6 units.
    in.handle(mouse(SDL_MOUSEMOTION, 0, 800));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(0, 0), 0.01f));
    in.handle(mouse(SDL_MOUSEBUTTONUP, 450, 0));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(720, 1280), 0.01f));
    in.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: no touch
    // With the touch already ended, a second release adds nothing to the list.
    in.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "moved", "ended"}));
}

// A strip kept below the game's view (the host's banner): the view keeps the window's width and
// the rest of its height, points in the strip are below y = 0, and what is drawn there shows.
TEST_P(SdlInputTest, AStripBelowTheViewHasNegativeYAndItsOwnPixels) {
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) {
        rec.attach(s);
        // The layer spans y from -100 to 0, entirely below the view.
        LayerColor* strip = LayerColor::create(Color4B(200, 0, 0, 255), 720, 100);
        strip->setPosition(0, -100);
        s->addChild(strip);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->reserveBottomStrip(100));
    // 100 units at the 450 / 720 scale that fits the design screen: 63 points of 800.
    EXPECT_EQ(director->getFrameSize(), Size(450, 737));
    // 62.5 points are rounded up to 63, so the strip is 100.8 units high, slightly more than was
    // asked for.
    EXPECT_NEAR(director->getBottomStrip(), 63 * 720.0f / 450, 1e-3);
    const float h = director->getVisibleSize().height;
    // The view keeps the other 737 points, which is 1179.2 units.
    EXPECT_NEAR(h, 737 * 720.0f / 450, 1e-3);
    SdlInput& in = *app.input();
    in.handle(mouse(SDL_MOUSEBUTTONDOWN, 450, 0));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(720, h), 0.01f));
    // Point 737 is the edge between view and strip, so it maps to y = 0.
    in.handle(mouse(SDL_MOUSEMOTION, 0, 737));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(0, 0), 0.01f));
    // 768 is 31 points below that edge, which gives y = -49.6.
    in.handle(mouse(SDL_MOUSEBUTTONUP, 225, 768));
    EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(360, -31 * 720.0f / 450), 0.01f));
    // The way back from design units must hold for negative y as well.
    EXPECT_TRUE(in.designToPoints(Vec2(360, -31 * 720.0f / 450)).fuzzyEquals(Vec2(225, 768), 0.01f));

    const Pixels px = drawAndRead(app);
    ASSERT_EQ(px.height, 800);
    EXPECT_EQ(px.rgb(225, 700), 0x000000u) << "the view's own bottom is untouched";
    EXPECT_EQ(px.rgb(225, 740), 0xC80000u) << "the strip shows what is drawn below y = 0";
    // Row 798 is about 98 units below the edge and still inside the 100-unit layer. The strip is a
    // little deeper than the layer, so the very last row is not sampled.
    EXPECT_EQ(px.rgb(225, 798), 0xC80000u);

    // Reserving 0 gives the strip's height back to the view.
    ASSERT_TRUE(director->reserveBottomStrip(0));
    EXPECT_EQ(director->getFrameSize(), Size(450, 800));
    EXPECT_FLOAT_EQ(director->getBottomStrip(), 0);
}

TEST_P(SdlInputTest, BackKeyAndTextEntry) {
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) { rec.attach(s); });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlInput& in = *app.input();

    in.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    in.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    // Without a focused box, Backspace counts as the back key too.
    in.handle(key(SDL_KEYUP, SDLK_BACKSPACE));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"press back", "release back", "release back"}));

    // While a box has the focus Backspace edits and Return submits; Esc is still the back key.
    TypedText box;
    TextInput::shared().attach(&box);
    if (!headless()) {
        EXPECT_TRUE(SDL_IsTextInputActive()) << "the platform's text entry opens";
    }
    SDL_Event typed;
    std::memset(&typed, 0, sizeof typed);
    typed.type = SDL_TEXTINPUT;
    // Two one-byte letters and a three-byte character, so the test covers text that is not ASCII.
    std::strcpy(typed.text.text, "ab中");
    in.handle(typed);
    in.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    // This release must not reach the scene, although the same key was reported as "release back"
    // before the box had the focus.
    in.handle(key(SDL_KEYUP, SDLK_BACKSPACE));
    in.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE));  // typed, not a key for the scene
    in.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    // The box lives on this function's stack, so it has to be detached from the shared input
    // before it goes out of scope.
    TextInput::shared().detach(&box);
    if (!headless()) {
        EXPECT_FALSE(SDL_IsTextInputActive());
    }
    EXPECT_EQ(box.text, "ab\xe4\xb8");  // the fake box drops one byte per backspace
    EXPECT_EQ(box.submits, 1);
    // The three events from before the box was attached, plus the release of Esc.
    EXPECT_EQ(rec.events.size(), 4u);
    EXPECT_EQ(rec.events.back(), "release back");
}

TEST_P(SdlInputTest, ArrowsRepeatWhileHeldAndOtherKeysDoNot) {
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) { rec.attach(s); });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    SdlInput& in = *app.input();
    // SDL marks the presses it generates for a held key with a non-zero repeat.
    auto repeated = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e = key(type, sym);
        e.key.repeat = 1;
        return e;
    };
    in.handle(key(SDL_KEYDOWN, SDLK_UP));
    in.handle(repeated(SDL_KEYDOWN, SDLK_UP));
    in.handle(key(SDL_KEYUP, SDLK_UP));
    in.handle(key(SDL_KEYDOWN, SDLK_DOWN));
    in.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    in.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    in.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    in.handle(repeated(SDL_KEYDOWN, SDLK_RETURN));
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    in.handle(repeated(SDL_KEYDOWN, SDLK_SPACE));
    // The repeated Up is reported twice, the repeated Return and Space once each. The other arrows
    // show no release because none is sent.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"press up", "press up", "release up",
                                                    "press down", "press left", "press right",
                                                    "press enter", "press space"}));

    // While a box has the focus the arrows belong to it.
    rec.events.clear();
    TypedText box;
    TextInput::shared().attach(&box);
    in.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    TextInput::shared().detach(&box);
    EXPECT_TRUE(rec.events.empty());
}

TEST_P(SdlInputTest, MinimiseIsTheBackgroundAndRestoreComesBack) {
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) { rec.attach(s); });
    DesktopOptions o = options();
    // Has to be set before start(), since SDL reads the driver's name when audio is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // keeps the silent back-end, which can be read
    DesktopApp app(o);
    ASSERT_TRUE(app.start(delegate));
    // With a window the device is probed beside the first frames; wait for the outcome here.
    AudioBackend* audio = AudioEngine::getInstance()->backend();
    // When app.audio() exists, the engine holds that wrapper, and the back-end that really plays
    // is behind it. Otherwise the engine's back-end is the one to inspect directly.
    if (app.audio()) {
        EXPECT_EQ(audio, app.audio());
        app.audio()->waitForDevice();
        audio = app.audio()->device();
    }
    auto* silent = dynamic_cast<SilentAudioBackend*>(audio);
    ASSERT_NE(silent, nullptr) << "no sound device must mean the silent back-end";
    silent->playMusic(fixture("beep.wav"), true);
    Director* d = Director::getInstance();
    for (int i = 0; i < 3; ++i) app.frame();  // the window's own start-up events go first

    // The button is left down on purpose, so that minimising has a touch to cancel.
    app.input()->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    app.input()->handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(d->isPaused());
    EXPECT_FALSE(d->isAnimating());
    EXPECT_TRUE(silent->isMusicPaused());
    EXPECT_EQ(rec.events.back(), "cancelled") << "a touch cannot outlive the window";
    const double before = d->getTotalTime();
    // Frames still run while minimised, yet the director's clock must not move; the exact
    // comparison below allows no drift at all.
    for (int i = 0; i < 3; ++i) app.frame();
    EXPECT_EQ(d->getTotalTime(), before) << "no time passes in the background";

    app.input()->handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(d->isPaused());
    EXPECT_TRUE(d->isAnimating());
    EXPECT_FALSE(silent->isMusicPaused());
    EXPECT_TRUE(silent->isMusicPlaying());
    // One frame after the restore is enough to show that the clock runs again.
    app.frame();
    EXPECT_GT(d->getTotalTime(), before);
    silent->stopMusic(true);
}

// Each TEST_P of this class runs once per value. The resize test below is a plain TEST and stays
// outside the two modes.
INSTANTIATE_TEST_SUITE_P(Modes, SdlInputTest, ::testing::Values(false, true), modeName);

// Resizing needs a real window.
TEST(SdlWindowResize, WidthStaysAt720DesignUnits) {
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY (./test starts Xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // This test does not use the fixture, so it resets the shared director itself, here and again
    // at the end.
    Director::getInstance()->reset();
    Recorder rec;
    SceneDelegate delegate([&](Scene* s) { rec.attach(s); });
    DesktopOptions o;
    o.fixedStep = true;
    DesktopApp app(o);
    ASSERT_TRUE(app.start(delegate));
    struct Case {
        int w, h;
        float visibleHeight;
    };
    // The visible height is 720 × h / w: 600 × 800 gives 960, 360 × 780 gives 1560 and 450 × 800
    // gives 1280. Neighbouring cases differ in width, so the loop can tell from the width alone
    // that the new size has arrived.
    for (Case c : {Case{600, 800, 960}, Case{360, 780, 1560}, Case{450, 800, 1280}}) {
        app.window()->resize(c.w, c.h);
        // The window manager answers asynchronously; a few frames carry the size change through.
        for (int i = 0; i < 20 && app.window()->getFrameSize().width != float(c.w); ++i) {
            // Twenty tries of 5 ms bound the wait; if the size never changes, the checks below
            // fail instead of the test hanging.
            SDL_Delay(5);
            app.frame();
        }
        app.frame();
        const Size visible = Director::getInstance()->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, 720) << c.w << "x" << c.h;
        EXPECT_NEAR(visible.height, c.visibleHeight, 0.5) << c.w << "x" << c.h;
        // The window's centre is still the centre of the visible design area.
        app.input()->handle(mouse(SDL_MOUSEBUTTONDOWN, c.w / 2, c.h / 2));
        // Ends the touch, so that the next case starts with a new one.
        app.input()->handle(mouse(SDL_MOUSEBUTTONUP, c.w / 2, c.h / 2));
        EXPECT_TRUE(rec.lastTouch.fuzzyEquals(Vec2(360, c.visibleHeight / 2), 1.f))
            << rec.lastTouch.x << "," << rec.lastTouch.y;
    }
    // The app is shut down while the director still has its state; only then is the director reset
    // for the tests that follow.
    app.shutdown();
    Director::getInstance()->reset();
}
