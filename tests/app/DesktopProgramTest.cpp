// The desktop program end to end: screenshots of the right size, scripted taps reaching the demo's
// button, and script failures that end the program with an error.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "app/ZintraApp.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/FileUtils.h"

namespace fs = std::filesystem;
using namespace zen;

namespace {

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zintra-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Director::getInstance()->reset();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }

    DesktopOptions options(bool headless) const {
        DesktopOptions o;
        o.headless = headless;
        o.fixedStep = true;
        o.dataDir = dir_ + "/data";
        return o;
    }
    std::string writeScript(const std::string& text) const {
        const std::string path = dir_ + "/session.txt";
        std::ofstream(path) << text;
        return path;
    }

    std::string dir_;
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
        ZintraApp game;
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

TEST_F(DesktopProgramTest, ScriptedTapsReachTheDemoButton) {
    for (bool headless : {false, true}) {
        if (!headless && !haveDisplay()) continue;
        SCOPED_TRACE(headless ? "headless" : "window");
        Director::getInstance()->reset();
        DemoScene* demo = nullptr;
        ZintraApp game([&] { return demo = DemoScene::create(); });
        DesktopOptions o = options(headless);
        // By name, then by design coordinates (the button sits at 360, 330, 380 × 120 units),
        // then beside it, which must not count.
        o.scriptFile = writeScript("wait 0.1\ntapnode Button_demo\nwait 0.1\ntap 360 330\n"
                                   "wait 0.1\ntap 40 330\nwait 0.1\nscreenshot " + dir_ + "/tapped.png\nquit\n");
        DesktopApp app(o);
        ASSERT_EQ(app.run(game), 0) << app.scriptError();
        ASSERT_NE(demo, nullptr);
        EXPECT_EQ(demo->taps(), 2);
        EXPECT_TRUE(fs::exists(dir_ + "/tapped.png"));
    }
}

TEST_F(DesktopProgramTest, ScriptProblemsEndTheProgramWithAnError) {
    ZintraApp game;
    DesktopOptions o = options(true);
    o.scriptFile = writeScript("wait 0.05\n# looking for a control that is not there\ntapnode Button_missing\nquit\n");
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

// The largest frame the command line accepts, off-screen: the demo's turned skeleton parts are
// thousands of pixels across there, beyond what the software rasteriser sets up in one piece.
// It must look like the same scene drawn small.
TEST_F(DesktopProgramTest, TheLargestHeadlessFrameShowsTheSameSceneAsASmallOne) {
    constexpr int kLargest = 16384, kSmall = 512, kGrid = 12;
    std::vector<uint32_t> samples[2];
    for (int side : {kSmall, kLargest}) {
        SCOPED_TRACE(side);
        Director::getInstance()->reset();
        ZintraApp game;
        DesktopOptions o = options(true);
        o.windowWidth = o.windowHeight = side;
        DesktopApp app(o);
        ASSERT_TRUE(app.start(game));
        for (int i = 0; i < 30; ++i) app.frame();
        Director::getInstance()->drawScene(*app.renderer());
        std::vector<uint32_t>& out = samples[side == kLargest];
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx) {
                SDL_Rect r{(2 * gx + 1) * side / (2 * kGrid), (2 * gy + 1) * side / (2 * kGrid), 1, 1};
                uint8_t px[4] = {};
                ASSERT_EQ(SDL_RenderReadPixels(app.renderer()->sdl(), &r, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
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
    // A few samples fall on an edge that lands a pixel apart at the two sizes.
    EXPECT_LE(differ, 6) << "of " << samples[0].size();
}

TEST_F(DesktopProgramTest, DataDirBecomesTheWritableFolder) {
    ZintraApp game;
    DesktopOptions o = options(true);
    o.scriptFile = writeScript("quit\n");
    DesktopApp app(o);
    ASSERT_EQ(app.run(game), 0);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir_ + "/data/");
}
