// Scripted sessions through the real input path: typing into a tapped edit box, a screenshot
// that cannot be written ending the session with its line, resizing the window, and a quiet pipe
// that holds nothing up.
#include "DesktopTestSupport.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/EditBox.h"

using namespace zen;
using namespace desktoptest;

namespace {

std::string writeScript(const std::string& text) {
    char pattern[] = "/tmp/zintra-script-XXXXXX";
    const int fd = mkstemp(pattern);
    close(fd);
    std::ofstream(pattern) << text;
    return pattern;
}

}  // namespace

class ScriptedSessionTest : public DesktopTest {};

TEST_P(ScriptedSessionTest, TypingReachesTheTappedEditBoxUpToItsLength) {
    EditBox* box = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        box = EditBox::create(Size(400, 80), fixture("button200x80.png"));
        box->setName("Box");
        box->setMaxLength(5);
        box->setPosition(Vec2(360, 640));
        s->addChild(box);
    });
    DesktopOptions o = options();
    // Long enough to take several text events; only the first five characters fit.
    o.scriptFile = writeScript("tapnode Box\nwait 0.05\ntype héllo wörld, a long line of text\nwait 0.05\nquit\n");
    DesktopApp app(o);
    ASSERT_EQ(app.run(delegate), 0) << app.scriptError();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "héllo");
    std::remove(o.scriptFile.c_str());
}

TEST_P(ScriptedSessionTest, AScreenshotThatCannotBeWrittenNamesItsLine) {
    SceneDelegate delegate([](Scene* s) { s->addChild(LayerColor::create(Color4B(0, 0, 80, 255))); });
    DesktopOptions o = options();
    o.scriptFile = writeScript("wait 0.05\nscreenshot /nonexistent-dir/shot.png\nwait 1\nquit\n");
    DesktopApp app(o);
    EXPECT_EQ(app.run(delegate), 1);
    EXPECT_EQ(app.scriptError(), "line 2: cannot write the screenshot /nonexistent-dir/shot.png");
    std::remove(o.scriptFile.c_str());
}

// "window W H" resizes the window as a player dragging its edge would; the headless surface
// keeps its size, and a size out of range is refused, each naming its line.
TEST_P(ScriptedSessionTest, TheWindowCommandResizesTheWindow) {
    SceneDelegate delegate([](Scene* s) { s->addChild(LayerColor::create(Color4B(0, 0, 80, 255))); });
    DesktopOptions o = options();
    o.scriptFile = writeScript("window 300 600\nwait 0.2\nquit\n");
    DesktopApp app(o);
    if (headless()) {
        EXPECT_EQ(app.run(delegate), 1);
        EXPECT_EQ(app.scriptError().rfind("line 1: window needs a window", 0), 0u) << app.scriptError();
    } else {
        ASSERT_TRUE(app.start(delegate));
        for (int i = 0; i < 200 && app.window()->pointsHigh() != 600; ++i) {
            SDL_Delay(5);
            ASSERT_TRUE(app.frame());
        }
        EXPECT_EQ(app.window()->pointsWide(), 300);
        EXPECT_EQ(app.window()->pointsHigh(), 600);
        EXPECT_NEAR(Director::getInstance()->getVisibleSize().height, 1440, 0.5);
        app.shutdown();
    }
    std::remove(o.scriptFile.c_str());

    Director::getInstance()->reset();
    DesktopOptions tiny = options();
    tiny.scriptFile = writeScript("wait 0.05\nwindow 20 600\nquit\n");
    DesktopApp refused(tiny);
    EXPECT_EQ(refused.run(delegate), 1);
    EXPECT_EQ(refused.scriptError(), "line 2: window wants sides between 64 and 16384");
    std::remove(tiny.scriptFile.c_str());
}

// A driver that holds its pipe open and says nothing: frames go on and real clicks are acted on
// meanwhile; the lines it sends later run in order. Should a frame wait on the pipe after all, a
// guard sends "quit" long after, so the test fails instead of hanging.
TEST_P(ScriptedSessionTest, AQuietPipeHoldsUpNeitherFramesNorClicks) {
    char dir[] = "/tmp/zintra-pipe-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/session";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int clicks = 0;
    SceneDelegate delegate([&](Scene* s) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        listener->onTouchEnded = [&](Touch*, Event*) { ++clicks; };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, s);
    });
    DesktopOptions o = options();
    o.scriptFile = path;
    DesktopApp app(o);
    // Opening a pipe waits for the other end, so the writer opens it beside the start.
    int writer = -1;
    std::thread opener([&] { writer = open(path.c_str(), O_WRONLY | O_CLOEXEC); });
    const bool started = app.start(delegate);
    opener.join();
    ASSERT_TRUE(started);
    ASSERT_GE(writer, 0);
    auto send = [&](const std::string& line) {
        ASSERT_EQ(write(writer, line.data(), line.size()), ssize_t(line.size()));
    };
    struct Guard {
        std::atomic<bool> fired{false};
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
        std::thread thread;
        ~Guard() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
            }
            wake.notify_all();
            if (thread.joinable()) thread.join();
        }
    } guard;
    guard.thread = std::thread([&] {
        std::unique_lock<std::mutex> lock(guard.mutex);
        if (guard.wake.wait_for(lock, std::chrono::seconds(60), [&] { return guard.done; }))
            return;
        guard.fired = true;
        const char quit[] = "quit\n";
        [[maybe_unused]] ssize_t n = write(writer, quit, sizeof quit - 1);
    });

    send("wait 0.05\n");
    const uint64_t before = Director::getInstance()->getFrameCount();
    for (int i = 0; i < 30 && !guard.fired; ++i) {
        EXPECT_TRUE(app.frame());
        if (i == 10) {
            // A player's click, as the window system reports it.
            for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
                SDL_Event e;
                std::memset(&e, 0, sizeof e);
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 100;
                e.button.y = 100;
                SDL_PushEvent(&e);
            }
        }
    }
    EXPECT_FALSE(guard.fired) << "a frame waited for the pipe";
    EXPECT_EQ(Director::getInstance()->getFrameCount() - before, 30u);
    EXPECT_EQ(clicks, 1);

    // What the driver sends later runs: a tap, then the end of the session.
    send("tap 360 640\nquit\n");
    // The reader thread hands them over when it is next scheduled; frames go on until then.
    int frames = 0;
    constexpr int kFrameLimit = 20000;
    while (app.frame() && frames < kFrameLimit) {
        ++frames;
        SDL_Delay(1);
    }
    EXPECT_LT(frames, kFrameLimit) << "the quit line was never run";
    EXPECT_EQ(app.exitCode(), 0) << app.scriptError();
    EXPECT_EQ(clicks, 2);
    app.shutdown();
    close(writer);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScriptedSessionTest, ::testing::Values(false, true), modeName);
