// The engine run by a host without a window: frames drawn into the host's own buffer, touches in
// its pixels, the back key, size changes, pause and resume, and sound with and without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/sdl/DeferredAudioBackend.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SurfaceRunner.h"
#include "engine/services/AudioEngine.h"
#include "engine/ui/Button.h"

using namespace zen;
using desktoptest::fixture;
using desktoptest::SceneDelegate;

namespace {

constexpr uint8_t kUntouched = 0xAB;

// A host's buffer: rows wider than the picture, so a runner that ignores the stride shows.
struct Buffer {
    int width, height, stride;
    std::vector<uint8_t> bytes;

    Buffer(int w, int h, int padding = 64)
        : width(w), height(h), stride(w * 4 + padding), bytes(size_t(stride) * h, kUntouched) {}

    HostSurface::Pixels pixels() { return {bytes.data(), width, height, stride}; }
    const uint8_t* at(int x, int y) const { return &bytes[size_t(y) * stride + size_t(x) * 4]; }
    uint32_t rgb(int x, int y) const {
        const uint8_t* p = at(x, y);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    bool paddingUntouched() const {
        for (int y = 0; y < height; ++y)
            for (int i = width * 4; i < stride; ++i)
                if (bytes[size_t(y) * stride + i] != kUntouched) return false;
        return true;
    }
    bool allUntouched() const {
        for (uint8_t b : bytes)
            if (b != kUntouched) return false;
        return true;
    }
};

// Black, a red band along the bottom 200 design units, and a green square of 128 units
// around the design centre.
void buildTestScene(Scene* s) {
    s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -1);
    s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 720, 200));
    Sprite* green = Sprite::create(fixture("green64.png"));
    green->setPosition(360, 640);
    green->setScale(2);
    s->addChild(green);
}

class SurfaceRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        runner_.shutdown();
        setLogSink({});
        Director::getInstance()->reset();
    }

    // Starts the runner on a scene `build` fills; the delegate lives as long as the fixture, so
    // that shutting down can still tell it.
    bool start(std::function<void(Scene*)> build, int width = 450, int height = 800) {
        delegate_ = std::make_unique<SceneDelegate>(std::move(build));
        return runner_.start(*delegate_, width, height);
    }

    // A runner whose clock moves only when the test says (`now_`, in seconds).
    SurfaceRunner::Options quiet() {
        SurfaceRunner::Options o;
        o.clock = [this] { return now_; };
        o.sound = false;
        return o;
    }
    void captureWarnings() {
        setLogSink([this](LogLevel level, std::string_view, std::string_view m) {
            if (level >= LogLevel::Warn) warnings_.emplace_back(m);
        });
    }

    double now_ = 100;
    std::vector<std::string> warnings_;
    std::unique_ptr<SceneDelegate> delegate_;
    SurfaceRunner runner_{quiet()};
};

TEST_F(SurfaceRunnerTest, AFrameIsDrawnIntoTheHostsBufferAndNowhereElse) {
    ASSERT_TRUE(start(buildTestScene));
    Buffer buffer(450, 800);
    now_ += 1.0 / 60;
    ASSERT_TRUE(runner_.frame(buffer.pixels()));

    // 0.625 pixels per design unit, y flipped: the square covers 185..265 across and 360..440
    // down, the red band the bottom 125 rows.
    EXPECT_EQ(buffer.rgb(225, 400), 0x00FF00u);
    EXPECT_EQ(buffer.rgb(100, 790), 0xFF0000u);
    EXPECT_EQ(buffer.rgb(225, 100), 0x000000u);
    EXPECT_EQ(buffer.rgb(180, 400), 0x000000u);
    for (auto [x, y] : {std::pair{0, 0}, {225, 400}, {449, 799}}) EXPECT_EQ(buffer.at(x, y)[3], 255);
    EXPECT_TRUE(buffer.paddingUntouched());
}

// A button in the middle of the design screen, tapped at its pixels and beside them, with the
// host's pointer ids; positions arrive in design units.
TEST_F(SurfaceRunnerTest, TouchesInSurfacePixelsReachTheNodeThere) {
    int clicks = 0;
    std::vector<std::string> seen;
    ASSERT_TRUE(start([&](Scene* s) {
        Button* button = Button::create(fixture("button200x80.png"));
        button->setPosition(Vec2(360, 640));
        button->addClickEventListener([&](Ref*) { ++clicks; });
        s->addChild(button);
        auto* spy = EventListenerTouchOneByOne::create();
        spy->onTouchBegan = [&](Touch* t, Event*) {
            seen.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                           std::to_string(int(t->getLocation().y)));
            return false;
        };
        Node* above = Node::create();  // drawn over the button, so it hears every touch first
        s->addChild(above, 10);
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(spy,
                                                                                        above);
    }));
    Buffer buffer(450, 800);
    ASSERT_TRUE(runner_.frame(buffer.pixels()));

    runner_.touchBegan(7, 225, 400);  // the button's centre
    runner_.touchEnded(7, 226, 401);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"began 360,640"});

    runner_.touchBegan(3, 20, 20);  // far from it
    runner_.touchEnded(3, 20, 20);
    runner_.touchBegan(4, 225, 400);  // pressed, then taken away by the system
    runner_.touchCancelled(4, 225, 400);
    runner_.touchEnded(4, 225, 400);  // no longer down: ignored
    runner_.touchMoved(9, 225, 400);  // never down
    runner_.touchBegan(5, std::nanf(""), 400);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SurfaceRunnerTest, TheBackKeyIsAPressAndARelease) {
    std::vector<std::string> keys;
    ASSERT_TRUE(start([&](Scene* s) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&](KeyCode k, Event*) {
            keys.push_back(k == KeyCode::Back ? "press back" : "press other");
        };
        listener->onKeyReleased = [&](KeyCode k, Event*) {
            keys.push_back(k == KeyCode::Back ? "release back" : "release other");
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, s);
    }));
    runner_.backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"press back", "release back"}));
}

// A buffer of another size is the surface's new size: the screens re-fit and every row of
// the new buffer is drawn; a buffer of the same shape at another address just takes over.
TEST_F(SurfaceRunnerTest, ANewSizeOrANewBufferIsDrawnWhole) {
    ASSERT_TRUE(start(buildTestScene));
    Buffer first(450, 800);
    ASSERT_TRUE(runner_.frame(first.pixels()));

    // Squarer than the phone: 600 pixels across show the 720 design units, 1.2 to a pixel, so
    // the 800 rows show 960 units and the square's centre sits 640 units up from the bottom.
    runner_.resize(600, 800);
    EXPECT_FLOAT_EQ(Director::getInstance()->getVisibleSize().height, 960.f);
    Buffer wide(600, 800, 0);
    ASSERT_TRUE(runner_.frame(wide.pixels()));
    EXPECT_EQ(wide.rgb(300, 800 - int(640 / 1.2f)), 0x00FF00u);
    EXPECT_EQ(wide.rgb(599, 799), 0xFF0000u);
    EXPECT_EQ(wide.rgb(300, 5), 0x000000u);

    Buffer again(600, 800, 0);
    ASSERT_TRUE(runner_.frame(again.pixels()));
    EXPECT_EQ(again.bytes, wide.bytes);

    // A buffer that cannot be drawn into is refused, with one line however often it comes.
    captureWarnings();
    Buffer narrow(600, 800, 0);
    HostSurface::Pixels bad = narrow.pixels();
    bad.strideBytes = 600 * 4 - 1;
    EXPECT_FALSE(runner_.frame(bad));
    EXPECT_FALSE(runner_.frame(bad));
    EXPECT_FALSE(runner_.frame({nullptr, 600, 800, 2400}));
    EXPECT_TRUE(narrow.allUntouched());
    EXPECT_EQ(warnings_.size(), 1u);
}

// The host's real time drives the clock, capped per frame; paused, nothing runs or draws and
// a finger still down is cancelled; on resuming the time away is not replayed.
TEST_F(SurfaceRunnerTest, PauseStopsTheClockAndResumeGoesOnWhereItStopped) {
    std::vector<std::string> touches;
    ASSERT_TRUE(start([&](Scene* s) {
        buildTestScene(s);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](Touch*, Event*) { touches.push_back("began"); return true; };
        listener->onTouchCancelled = [&](Touch*, Event*) { touches.push_back("cancelled"); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, s);
    }));
    Director* director = Director::getInstance();
    Buffer buffer(450, 800);
    const double start = director->getTotalTime();
    now_ += 0.1;
    ASSERT_TRUE(runner_.frame(buffer.pixels()));
    now_ += 5;  // a stall counts as a quarter of a second
    ASSERT_TRUE(runner_.frame(buffer.pixels()));
    EXPECT_NEAR(director->getTotalTime() - start, 0.1 + 0.25, 1e-6);

    runner_.touchBegan(1, 225, 400);
    runner_.pause();
    EXPECT_TRUE(runner_.isPaused());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "cancelled"}));
    runner_.touchBegan(2, 225, 400);
    runner_.backKey();
    Buffer whilePaused(450, 800);
    now_ += 60;
    EXPECT_FALSE(runner_.frame(whilePaused.pixels()));
    EXPECT_TRUE(whilePaused.allUntouched());

    runner_.resume();
    now_ += 1.0 / 60;
    ASSERT_TRUE(runner_.frame(whilePaused.pixels()));
    now_ += 1.0 / 60;
    ASSERT_TRUE(runner_.frame(whilePaused.pixels()));
    EXPECT_NEAR(director->getTotalTime() - start, 0.35 + 1.0 / 60, 1e-3);
    EXPECT_EQ(touches.size(), 2u);
}

// Where the machine has a sound device the game's sound goes to it; where it has none the game
// runs on, silent. The test machine's dummy driver stands for a device, a driver name that
// does not exist for none.
TEST_F(SurfaceRunnerTest, SoundUsesADeviceWhereThereIsOneAndIsSilentWithout) {
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "a device" : "no device");
        setenv("SDL_AUDIODRIVER", device ? "dummy" : "no-such-driver", 1);
        SurfaceRunner::Options options = quiet();
        options.sound = true;
        SurfaceRunner runner(options);
        SceneDelegate delegate(buildTestScene);
        ASSERT_TRUE(runner.start(delegate, 450, 800));
        ASSERT_NE(runner.audio(), nullptr);
        runner.audio()->waitForDevice();
        EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(runner.audio()->device()) != nullptr, device);
        AudioEngine::getInstance()->playEffect(fixture("beep.wav"));
        Buffer buffer(450, 800);
        EXPECT_TRUE(runner.frame(buffer.pixels()));
        EXPECT_EQ(buffer.rgb(225, 400), 0x00FF00u);
        runner.shutdown();
        EXPECT_EQ(runner.audio(), nullptr);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
