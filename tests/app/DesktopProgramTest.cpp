// The desktop program end to end: screenshots of the right size (the largest too), scripted taps
// reaching the home screen, script failures that end the program with an error, headless scripts
// that end the run, the data folder, the random seed, the SDK's answer through the simulated host,
// going to the background and back, and windows of several shapes: the host's banner in a strip
// of its own that covers no control or text, and a resized window fitting the screen at once.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/DesktopGame.h"
#include "app/PlayScriptCommands.h"
#include "app/ZintraMain.h"
#include "board/GameEngine.h"
#include "board/LevelData.h"
#include "board/StarData.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "home/MainScene.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/HostOverlay.h"
#include "play/FightLayer.h"
#include "ui/PopViewManage.h"

namespace fs = std::filesystem;
using namespace zen;

namespace {

// Runs the desktop program inside the test process, mostly as a ZintraApp driven by a DesktopApp,
// and checks what it leaves behind: exit codes, files, settings, sound state and pixels. The
// fixture gives each test its own temporary folder, where the options and scripts it builds keep
// their data. The director, the settings store and the file utilities are shared by the whole
// process, so a test that runs the program several times resets the director in between. Windowed
// cases are skipped when DISPLAY is unset or empty.
bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// The folder lives as long as one test: SetUp makes it, and TearDown deletes it after the
// singletons that may still refer to it have been reset.
class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zintra-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // SDL's dummy driver needs no sound device. Setting it for each test also undoes a driver
        // name that an earlier test left in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // The settings store lives in the data folder, which goes now.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }

    DesktopOptions options(bool headless) const {
        DesktopOptions o;
        o.headless = headless;
        o.fixedStep = true;
        // The data folder is a subfolder that is not created here, so a run starts without one
        // unless the test has made it.
        o.dataDir = dir_ + "/data";
        return o;
    }
    std::string writeScript(const std::string& text) const {
        const std::string path = dir_ + "/session.txt";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned. The file name is fixed: a second call in a test replaces the first
        // script.
        std::ofstream(path) << text;
        return path;
    }

    std::string dir_;
};

bool overlaps(const Rect& a, const Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.5f && h > 0.5f;
}

// What a player taps or reads: touchable widgets and every text, shown and not see-through.
bool tappableOrRead(const Node* node) {
    if (auto* widget = dynamic_cast<const Widget*>(node); widget && widget->isTouchEnabled())
        return true;
    return dynamic_cast<const Label*>(node) || dynamic_cast<const Text*>(node) ||
           dynamic_cast<const TextAtlas*>(node);
}

void collectCovered(Node* node, const Node* skip, const Rect& banner,
                    std::vector<std::string>& out) {
    if (node == skip || !node->isVisible()) return;
    const Size s = node->getContentSize();
    // A see-through wrapper may hold opaque children, so only the node itself is skipped.
    if (tappableOrRead(node) && node->getDisplayedOpacity() > 0 && s.width > 0 && s.height > 0 &&
        overlaps(zen::testing::worldRect(node), banner))
        out.push_back(node->getName().empty() ? "(unnamed)" : node->getName());
    for (const RefPtr<Node>& child : node->getChildren()) collectCovered(child.get(), skip, banner, out);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The program on windows of several shapes, looked at as the player sees it.
class ScreenShapeTest : public DesktopProgramTest {
protected:
    void TearDown() override {
        Orvane::HostBridge::install(nullptr);
        DesktopProgramTest::TearDown();
    }
    DesktopOptions options(bool headless, int wide, int high) const {
        DesktopOptions o = DesktopProgramTest::options(headless);
        o.windowWidth = wide;
        o.windowHeight = high;
        return o;
    }
    static void frames(DesktopApp& app, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app.frame());
    }
    static void startPlay(DesktopApp& app) {
        ASSERT_TRUE(zen::testing::tapNode("Continue"));
        // The level banner and the drop-in of the stars.
        frames(app, 300);
        ASSERT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), FightLayer::kViewTypeId);
    }
    static void expectBannerCoversNothing(const std::string& where) {
        Scene* scene = Director::getInstance()->getRunningScene();
        Node* banner = zen::testing::findVisibleNode(scene, Orvane::HostOverlay::kBannerName);
        ASSERT_NE(banner, nullptr) << where << ": the banner is shown";
        std::vector<std::string> covered;
        collectCovered(scene, banner->getParent(), zen::testing::worldRect(banner), covered);
        EXPECT_TRUE(covered.empty()) << where << ": the banner covers " << joined(covered);
    }

};

}  // namespace

TEST_F(DesktopProgramTest, ScreenshotIsAPngOfTheWindowSize) {
    struct Case {
        bool headless;
        int w, h;
        const char* audioDriver;
    };
    const Case cases[] = {{false, 450, 800, "dummy"},
                          {false, 300, 500, "no-such-driver"},  // no sound device: still runs
                          {true, 450, 800, "dummy"},
                          {true, 360, 640, "no-such-driver"}};
    for (const Case& c : cases) {
        if (!c.headless && !haveDisplay()) continue;
        SCOPED_TRACE(std::string(c.headless ? "headless " : "window ") + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        setenv("SDL_AUDIODRIVER", c.audioDriver, 1);
        Director::getInstance()->reset();
        const std::string shot = dir_ + "/shot.png";
        fs::remove(shot);
        DesktopOptions o = options(c.headless);
        o.windowWidth = c.w;
        o.windowHeight = c.h;
        o.screenshotFile = shot;
        o.screenshotAfter = 0.25;
        DesktopGame game;
        DesktopApp app(o);
        ASSERT_EQ(app.run(game), 0);
        EXPECT_GE(Director::getInstance()->getTotalTime(), 0.25 - 1e-6) << "taken after --after";

        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        SDL_FreeSurface(png);
    }
}

TEST_F(DesktopProgramTest, AScreenshotThatCannotBeWrittenIsRefusedAtStart) {
    DesktopGame game;
    for (const std::string& shot : {std::string("/nonexistent-dir/shot.png"), dir_, dir_ + "/"}) {
        SCOPED_TRACE(shot);
        Director::getInstance()->reset();
        DesktopOptions o = options(true);
        o.screenshotFile = shot;
        o.screenshotAfter = 3600;  // not an hour's wait for the error
        DesktopApp app(o);
        EXPECT_FALSE(app.start(game));
        EXPECT_EQ(app.exitCode(), 2);
    }
}

TEST_F(DesktopProgramTest, ScriptedTapsReachTheHomeScreen) {
    for (bool headless : {false, true}) {
        if (!headless && !haveDisplay()) continue;
        SCOPED_TRACE(headless ? "headless" : "window");
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "/data");
        DesktopGame game;
        DesktopOptions o = options(headless);
        // The settings button by name, then the sound button it slides out, by design
        // coordinates: the 450 x 863 window keeps 63 points at the bottom for the host's banner
        // and shows the design screen exactly above them.
        o.windowWidth = 450;
        o.windowHeight = 863;
        o.scriptFile = writeScript(
            "wait 0.1\ntapnode Button_setting\nwait 0.8\ntap 425 1220\n"
            "wait 0.1\nscreenshot " +
            dir_ + "/tapped.png\nquit\n");
        DesktopApp app(o);
        ASSERT_EQ(app.run(game), 0) << app.scriptError();
        EXPECT_FALSE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isOpenSound));
        EXPECT_TRUE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isFirstPlay));
        EXPECT_TRUE(fs::exists(dir_ + "/tapped.png"));
        MYGAMESAPCE::setSoundEnable(true);
    }
}

// The phone's shape, a taller one and a wide one; the home screen and the play screen.
TEST_F(ScreenShapeTest, TheHostBannerCoversNothingTappableOrToBeRead) {
    struct Shape {
        int wide, high;
    };
    for (const Shape& shape : {Shape{450, 800}, Shape{360, 800}, Shape{800, 450}}) {
        const std::string name = std::to_string(shape.wide) + "x" + std::to_string(shape.high);
        SCOPED_TRACE(name);
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "/data");
        DesktopGame game;
        DesktopApp app(options(true, shape.wide, shape.high));
        ASSERT_TRUE(app.start(game));
        frames(app, 20);
        expectBannerCoversNothing(name + " home");
        startPlay(app);
        expectBannerCoversNothing(name + " play");
        app.shutdown();
    }
}

// A real window made smaller, narrower, taller and wider while the play screen is shown: its
// top row stays on screen, nothing is cut off at any edge, and no black band shows.
TEST_F(ScreenShapeTest, AResizedWindowFitsThePlayScreenAtOnce) {
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY (./test starts Xvfb)";
    DesktopGame game;
    DesktopApp app(options(false, 450, 800));
    ASSERT_TRUE(app.start(game));
    frames(app, 20);
    startPlay(app);
    struct Shape {
        int wide, high;
    };
    for (const Shape& shape : {Shape{600, 800}, Shape{450, 600}, Shape{300, 800}, Shape{800, 450}}) {
        const std::string name = std::to_string(shape.wide) + "x" + std::to_string(shape.high);
        SCOPED_TRACE(name);
        app.window()->resize(shape.wide, shape.high);
        // The window system answers asynchronously; a few frames carry the size change through.
        for (int i = 0; i < 200 && app.window()->pointsHigh() != shape.high; ++i) {
            SDL_Delay(5);
            frames(app, 1);
        }
        frames(app, 2);
        ASSERT_EQ(app.window()->pointsWide(), shape.wide);
        ASSERT_EQ(app.window()->pointsHigh(), shape.high);
        const Size visible = Director::getInstance()->getVisibleSize();
        Scene* scene = Director::getInstance()->getRunningScene();
        // The top row and the boosters, whole, inside the game's view.
        for (const char* control : {"Button_Pause", "Button_Item_1", "Button_Item_3", "Item_Txt_2"}) {
            Node* node = zen::testing::findVisibleNode(scene, control);
            ASSERT_NE(node, nullptr) << control;
            const Rect r = zen::testing::worldRect(node);
            EXPECT_GE(r.getMinX(), -0.5f) << control;
            EXPECT_LE(r.getMaxX(), visible.width + 0.5f) << control;
            EXPECT_GE(r.getMinY(), -0.5f) << control;
            EXPECT_LE(r.getMaxY(), visible.height + 0.5f) << control;
        }
        expectBannerCoversNothing(name);
        // The background reaches every edge of the game's view: the corners are not black.
        Director::getInstance()->drawScene(*app.renderer());
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(app.renderer()->readPixels(w, h, rgba));
        const int viewBottom = int(Director::getInstance()->getFrameSize().height) - 1;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {1, 1}, {w - 2, 1}, {1, viewBottom - 1}, {w - 2, viewBottom - 1}, {w / 2, 1}}) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            EXPECT_GT(int(p[0]) + p[1] + p[2], 12) << "black at " << x << "," << y;
        }
    }
    app.shutdown();
}

TEST_F(DesktopProgramTest, TheSdkAnswerSwitchesTheCashFeaturesAndTheHomeShopFollows) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "switched on" : "switched off");
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir_ + "/data");
        MYGAMESAPCE::setIsTurnPP(false);
        std::vector<std::string> lines;
        LogSink previous = setLogSink([&](LogLevel, std::string_view, std::string_view message) {
            lines.emplace_back(message);
        });
        Orvane::DesktopHostOptions host;
        host.ppEnabled = enabled;
        // The launch as the program makes it, on the stepped clock instead of the window's loop.
        DesktopGame game({}, host);
        ASSERT_TRUE(game.applicationDidFinishLaunching());
        auto desktopHost =
            std::dynamic_pointer_cast<Orvane::DesktopHost>(Orvane::HostBridge::current());
        ASSERT_NE(desktopHost, nullptr) << "the simulated host is installed at launch";
        EXPECT_FALSE(MYGAMESAPCE::getIsTurnPP()) << "the launch does not wait for the answer";
        EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), MainScene::kViewTypeId);
        // The host's answer, as its thread gives it once the SDK is up; the facade hands it to the
        // main thread, and the home screen's poll sees the switch within a second.
        Director::getInstance()->advance(2.0);
        AndroidMoxuSDK::onMoxuSdkInitCall(enabled);
        Director::getInstance()->advance(1.1);
        setLogSink(previous);
        EXPECT_EQ(MYGAMESAPCE::getIsTurnPP(), enabled);
        const std::string expected = enabled ? ZintraApp::kSdkReadyLine : ZintraApp::kSdkFailedLine;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1);
        auto* shop = dynamic_cast<Button*>(zen::testing::findVisibleNode(
            Director::getInstance()->getRunningScene(), "Button_shop"));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->isTouchEnabled(), enabled);
        Orvane::HostBridge::install(nullptr);
    }
    MYGAMESAPCE::setIsTurnPP(false);
}

// A --fixed-step run outpaces the wall clock, so its host answers on the game's clock: the SDK's
// answer arrives at the same game time on every run, long before the home screen stops waiting.
TEST_F(DesktopProgramTest, OnTheGameClockTheHostAnswersAfterGameTimeNotWallTime) {
    Director::getInstance()->reset();
    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(dir_ + "/data");
    MYGAMESAPCE::setIsTurnPP(false);
    DesktopGame game({}, Orvane::DesktopHostOptions{}, DesktopGame::HostClock::Game);
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    auto host = std::dynamic_pointer_cast<Orvane::DesktopHost>(Orvane::HostBridge::current());
    ASSERT_NE(host, nullptr);
    // Steps until the host has nothing due by the game's clock, then one more so the main
    // thread takes what it handed over.
    auto stepTo = [&](double seconds) {
        while (Director::getInstance()->getTotalTime() + 1e-9 < seconds) {
            Director::getInstance()->advance(1.0 / 60);
            host->hostThread().waitUntilIdle();
        }
        Director::getInstance()->advance(1.0 / 60);
    };
    stepTo(Orvane::DesktopHost::kInitDelay - 0.1);
    // However long the wall clock has taken, the game's time is not yet there.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    host->hostThread().waitUntilIdle();
    Director::getInstance()->advance(1.0 / 60);
    EXPECT_FALSE(MYGAMESAPCE::getIsTurnPP()) << "answered by the wall clock";
    stepTo(Orvane::DesktopHost::kInitDelay + 0.05);
    EXPECT_TRUE(MYGAMESAPCE::getIsTurnPP()) << "no answer at the game time it was due";
    Orvane::HostBridge::install(nullptr);
    MYGAMESAPCE::setIsTurnPP(false);
}

TEST_F(DesktopProgramTest, GoingAwayPausesTheLoopAndTheSoundAndComingBackResumesThem) {
    FileUtils::getInstance()->setWritablePath(dir_ + "/data");
    auto backend = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* audio = backend.get();
    AudioEngine::getInstance()->setBackend(std::move(backend));
    DesktopGame game;
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    Director::getInstance()->advance(0.1);
    ASSERT_TRUE(audio->isMusicPlaying()) << "the home screen starts the tune";

    game.applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isMusicPaused());
    game.applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_TRUE(audio->isMusicPlaying());
    Orvane::HostBridge::install(nullptr);
    Director::getInstance()->reset();
    AudioEngine::getInstance()->setBackend(nullptr);
}

TEST_F(DesktopProgramTest, ScriptProblemsEndTheProgramWithAnError) {
    DesktopGame game;
    DesktopOptions o = options(true);
    o.scriptFile = writeScript(
        "wait 0.05\n# looking for a control that is not there\ntapnode Button_missing\nquit\n");
    DesktopApp app(o);
    EXPECT_EQ(app.run(game), 1);
    EXPECT_EQ(app.scriptError(), "line 3: no visible node named Button_missing");

    Director::getInstance()->reset();
    DesktopOptions bad = options(true);
    bad.scriptFile = writeScript("tap here\n");
    DesktopApp unparsable(bad);
    EXPECT_EQ(unparsable.run(game), 2) << "a script that does not parse never starts";

    Director::getInstance()->reset();
    DesktopOptions missing = options(true);
    missing.scriptFile = dir_ + "/absent.txt";
    DesktopApp absent(missing);
    EXPECT_EQ(absent.run(game), 2);
}

// The largest frame the command line accepts, off-screen: the home screen's pictures are
// thousands of pixels across there, beyond what the software rasteriser sets up in one piece.
// It must look like the same scene drawn small.
TEST_F(DesktopProgramTest, TheLargestHeadlessFrameShowsTheSameSceneAsASmallOne) {
    constexpr int kLargest = 16384, kSmall = 512, kGrid = 12;
    std::vector<uint32_t> samples[2];
    for (int side : {kSmall, kLargest}) {
        SCOPED_TRACE(side);
        Director::getInstance()->reset();
        // The host answers on its own clock, so whether the shop turns white within the frames
        // drawn would depend on how long they take; with the cash features off it never does.
        Orvane::DesktopHostOptions host;
        host.ppEnabled = false;
        DesktopGame game({}, host);
        DesktopOptions o = options(true);
        o.windowWidth = o.windowHeight = side;
        DesktopApp app(o);
        ASSERT_TRUE(app.start(game));
        for (int i = 0; i < 30; ++i) app.frame();
        Director::getInstance()->drawScene(*app.renderer());
        std::vector<uint32_t>& out = samples[side == kLargest];
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx) {
                SDL_Rect r{(2 * gx + 1) * side / (2 * kGrid), (2 * gy + 1) * side / (2 * kGrid), 1,
                           1};
                uint8_t px[4] = {};
                ASSERT_EQ(
                    SDL_RenderReadPixels(app.renderer()->sdl(), &r, SDL_PIXELFORMAT_RGBA32, px, 4),
                    0);
                out.push_back((uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2]);
            }
        app.shutdown();
    }
    int differ = 0;
    for (size_t i = 0; i < samples[0].size(); ++i) {
        const uint32_t a = samples[0][i], b = samples[1][i];
        for (int shift : {16, 8, 0})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) {
                ++differ;
                break;
            }
    }
    // A few samples fall on an edge that lands a pixel apart at the two sizes; the home screen's
    // outlined texts and twinkles make for more such edges than a plain scene (8 seen).
    EXPECT_LE(differ, 10) << "of " << samples[0].size();
}

TEST_F(DesktopProgramTest, HeadlessScriptsEndWhenTheyRunOutAndDirectoriesAreRefused) {
    DesktopGame game;
    for (const char* text : {"wait 0.1\ntap 360 330\n", ""}) {
        SCOPED_TRACE(std::string("script \"") + text + "\"");
        Director::getInstance()->reset();
        DesktopOptions o = options(true);
        o.scriptFile = writeScript(text);
        DesktopApp app(o);
        ASSERT_TRUE(app.start(game));
        int frames = 0;
        while (frames < 100 && app.frame()) ++frames;
        EXPECT_LT(frames, 100) << "still running once the script was done";
        EXPECT_EQ(app.exitCode(), 0);
    }

    Director::getInstance()->reset();
    DesktopOptions folder = options(true);
    folder.scriptFile = dir_;
    DesktopApp refused(folder);
    EXPECT_FALSE(refused.start(game)) << "refused before anything started";
    EXPECT_EQ(refused.exitCode(), 2);
}

namespace {

// Writes its save the way the game's save file does: the folder, then "/save.dat".
class SavingApp : public DesktopGame {
public:
    // The path is fixed before the base launch, so it shows the folder in force when the program
    // starts. The save is written only if that launch succeeds, and a failed write makes the whole
    // launch fail.
    bool applicationDidFinishLaunching() override {
        savedTo = FileUtils::getInstance()->getWritablePath() + "/save.dat";
        return ZintraApp::applicationDidFinishLaunching() &&
               FileUtils::getInstance()->writeStringToFile("level 3", savedTo);
    }
    std::string savedTo;
};

// Runs in `dir` as the current directory, with the environment variables given (null = unset).
class InDirectory {
public:
    // The starting directory is recorded in the initialiser, before the body changes it.
    InDirectory(const std::string& dir, std::vector<std::pair<const char*, const char*>> env)
        : before_(fs::current_path()) {
        fs::current_path(dir);
        for (auto [name, value] : env) {
            const char* old = std::getenv(name);
            // The old value is copied because a later setenv may invalidate the pointer getenv
            // returned. An empty optional marks a variable that was unset, which is not the same
            // as one set to an empty text.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    // Restores the directory and each variable, unsetting those that did not exist, even when a
    // failed assertion leaves the test early.
    ~InDirectory() {
        fs::current_path(before_);
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    fs::path before_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(DesktopProgramTest, ARelativeDataDirKeepsSavesWhereItNames) {
    struct Case {
        const char* what;
        std::string dataDir;
        const char* home;  // null: HOME unset, the default folder is relative
        std::string folder;
    };
    // The first two cases name a folder relative to the current directory, the second with a
    // leading dot and doubled slashes that must not survive in the result. The third has no option
    // and no variable to go by, and expects the default folder in the current directory.
    const Case cases[] = {
        {"--data-dir d1", "d1", "/nonexistent-home", "d1"},
        {"--data-dir ./d2/ (odd spelling)", "./d2//", "/nonexistent-home", "d2"},
        {"no --data-dir and no HOME", "", nullptr, "zintra-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath("");
        // Declared before the game and the app, so it is destroyed after them and they still shut
        // down in the test's directory.
        InDirectory here(
            dir_, {{"HOME", c.home}, {"ZINTRA_DATA_DIR", nullptr}, {"XDG_DATA_HOME", nullptr}});
        SavingApp game;
        DesktopOptions o = options(true);
        o.dataDir = c.dataDir;
        o.scriptFile = writeScript("quit\n");
        DesktopApp app(o);
        ASSERT_EQ(app.run(game), 0);
        const fs::path expected = fs::path(dir_) / c.folder / "save.dat";
        EXPECT_TRUE(fs::exists(expected)) << "saved to " << game.savedTo;
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(),
                  (fs::path(dir_) / c.folder).string() + "/");
        // A relative folder applied a second time to a path that already contains it would give
        // d1/d1.
        EXPECT_FALSE(fs::exists(fs::path(dir_) / c.folder / c.folder))
            << "the folder prefixed twice";
    }
}

TEST_F(DesktopProgramTest, ADataDirThatCannotBeAFolderStopsTheProgram) {
    const std::string file = dir_ + "/not-a-folder";
    std::ofstream(file) << "x";
    DesktopGame game;
    for (const std::string& bad : {file, file + "/below"}) {
        SCOPED_TRACE(bad);
        Director::getInstance()->reset();
        DesktopOptions o = options(true);
        o.dataDir = bad;
        DesktopApp app(o);
        EXPECT_EQ(app.run(game), 2);
    }
}

TEST_F(DesktopProgramTest, TheSameSeedDealsTheSameBoardsAndARunWithoutOneDrawsFresh) {
    // The play screen opened alone, as `zintra --seed N --open FightLayer` does, and the board it
    // dealt with the run's first draws after it.
    struct Dealt {
        std::string board;
        std::vector<uint32_t> draws;
    };
    auto deal = [&](std::optional<uint32_t> seed) {
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "/data");
        const std::string board = dir_ + "/board.txt";
        fs::remove(board);
        std::vector<std::string> args = {"--headless", "--fixed-step", "--data-dir", dir_ + "/data",
                                         "--open",     "FightLayer",   "--script",
                                         writeScript("wait 0.2\ndumpboard " + board + "\nquit\n")};
        if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
        std::ostringstream out, err;
        EXPECT_EQ(ZintraMain::run(args, out, err, "test"), 0) << err.str();
        Dealt dealt;
        std::ifstream in(board);
        std::stringstream text;
        text << in.rdbuf();
        dealt.board = text.str();
        for (int i = 0; i < 4; ++i) dealt.draws.push_back(uint32_t(Random::shared()()));
        return dealt;
    };
    const Dealt five = deal(5u);
    ASSERT_NE(five.board.find("level 1"), std::string::npos) << five.board;
    const Dealt again = deal(5u);
    EXPECT_EQ(again.board, five.board) << "--seed repeats the board: its colours, coins and chest";
    EXPECT_EQ(again.draws, five.draws);
    EXPECT_NE(deal(6u).board, five.board);

    // Without --seed every run starts from the system's random device.
    EXPECT_NE(deal(std::nullopt).board, deal(std::nullopt).board);
    EXPECT_FALSE(Random::isRepeatable());
}

namespace {

class CountingApp : public DesktopGame {
public:
    void applicationWillTerminate() override {
        ++terminations;
        ZintraApp::applicationWillTerminate();
    }
    int terminations = 0;
};

}  // namespace

TEST_F(DesktopProgramTest, AStopSignalOrAClosedWindowEndsTheRunThroughTheDelegate) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, 0}) {
        SCOPED_TRACE(signal ? strsignal(signal) : "the window closed");
        Director::getInstance()->reset();
        CountingApp game;
        DesktopApp app(options(true));
        ASSERT_TRUE(app.start(game));
        ASSERT_TRUE(app.frame());
        if (signal) {
            std::raise(signal);
        } else {
            SDL_Event closed{};
            closed.type = SDL_QUIT;
            SDL_PushEvent(&closed);
        }
        EXPECT_FALSE(app.frame()) << "the loop ends at the next frame";
        EXPECT_EQ(game.terminations, 0);
        app.shutdown();
        EXPECT_EQ(game.terminations, 1) << "told once, while its scene still ran";
        EXPECT_EQ(app.exitCode(), 0);
        Orvane::HostBridge::install(nullptr);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handler from before the run is back";
}

TEST_F(DesktopProgramTest, AMoveMadeBeforeTheWindowClosesIsThereAfterARestartWithItsGems) {
    FileUtils::getInstance()->setWritablePath(dir_ + "/data");
    auto frames = [](DesktopApp& app, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app.frame());
    };
    // Until the play screen takes taps (at most 10 s of frames).
    auto playable = [](DesktopApp& app) -> FightLayer* {
        for (int i = 0; i < 600; ++i) {
            FightLayer* play = PlayScriptCommands::findPlayScreen();
            if (play && !play->isTouchLocked() &&
                PopViewManage::getInstance()->getCurViewTypeID() == FightLayer::kViewTypeId)
                return play;
            if (zen::testing::findVisibleNode(Director::getInstance()->getRunningScene(),
                                              "Button_yes"))
                zen::testing::tapNode("Button_yes");  // the resume question: keep the run
            // A group holding the chest star opens the chest, which holds the board: let it go
            // (its reward would add gems the move did not earn).
            if (zen::testing::findVisibleNode(Director::getInstance()->getRunningScene(),
                                              "Text_giveup"))
                zen::testing::tapNode("Text_giveup");
            if (!app.frame()) return nullptr;
        }
        return nullptr;
    };
    // The program started, and "Continue" tapped on its home screen.
    auto continueFromHome = [&](DesktopGame& game, DesktopApp& app) -> FightLayer* {
        if (!app.start(game)) return nullptr;
        frames(app, 2);
        if (!zen::testing::tapNode("Continue")) return nullptr;
        return playable(app);
    };
    std::vector<int> played(LevelData::kCellCount);
    int coinsRemoved = 0;
    {
        DesktopGame game;
        DesktopApp app(options(true));
        FightLayer* play = continueFromHome(game, app);
        ASSERT_NE(play, nullptr);
        // A first run shows the guide, which takes only its own group; else the first group.
        GameEngine& board = play->getGameEngine();
        std::vector<int> dealt(LevelData::kCellCount);
        board.getSaveData(dealt.data());
        int row = 0, col = 0;
        if (!play->getGuideCells().empty()) {
            std::tie(row, col) = play->getGuideCells().front();
        } else {
            for (int at = 0; at < GameEngine::kCells; ++at) {
                row = at / 10;
                col = at % 10;
                StarData* d = board.getStarData(row, col);
                if (d && board.findSameStarNum(d) > 1) break;
            }
        }
        ASSERT_GT(board.findSameStarNum(board.getStarData(row, col)), 1);
        std::vector<StarData*> group;
        board.getSelectedStars(&group);
        for (const StarData* d : group) coinsRemoved += d->isCoin ? 1 : 0;
        board.clearSelected();
        Vec2 at;
        std::string error;
        ASSERT_TRUE(PlayScriptCommands::cellCentre(row, col, at, error)) << error;
        Director::getInstance()->getEventDispatcher().dispatchTouchBegan(0, at);
        Director::getInstance()->getEventDispatcher().dispatchTouchEnded(0, at);
        // Settled, and saved: a large group or the chest star may put its reward up over the
        // board, which is not taken (it would add gems the move did not earn).
        for (int i = 0; i < 600 && play->isTouchLocked(); ++i) ASSERT_TRUE(app.frame());
        ASSERT_FALSE(play->isTouchLocked());
        board.getSaveData(played.data());
        ASSERT_NE(played, dealt) << "the move was made";
        EXPECT_EQ(MYGAMESAPCE::getGems(), coinsRemoved);
        SDL_Event closed{};
        closed.type = SDL_QUIT;
        SDL_PushEvent(&closed);
        EXPECT_FALSE(app.frame());
        app.shutdown();
        Orvane::HostBridge::install(nullptr);
    }

    Director::getInstance()->reset();
    UserDefault::destroyInstance();
    DesktopGame game;
    DesktopApp app(options(true));
    FightLayer* play = continueFromHome(game, app);
    ASSERT_NE(play, nullptr);
    std::vector<int> restored(LevelData::kCellCount);
    play->getGameEngine().getSaveData(restored.data());
    EXPECT_EQ(restored, played);
    EXPECT_EQ(MYGAMESAPCE::getGems(), coinsRemoved) << "the gems agree with the board";
    app.shutdown();
    Orvane::HostBridge::install(nullptr);
}

TEST_F(DesktopProgramTest, DataDirBecomesTheWritableFolder) {
    DesktopGame game;
    DesktopOptions o = options(true);
    o.scriptFile = writeScript("quit\n");
    DesktopApp app(o);
    ASSERT_EQ(app.run(game), 0);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir_ + "/data/");
}
