// Shared by the window tests: a delegate that builds a given scene, pixel reads, and the display check.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sdl/AppDelegate.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SdlRenderer.h"

namespace desktoptest {

inline std::string fixture(const std::string& name) {
    return std::string(ZINTRA_TEST_DATA_DIR) + "/desktop/" + name;
}

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Launches like the game does (720 × 1280 fixed width) and runs the scene `build` fills.
class SceneDelegate : public zen::AppDelegate {
public:
    explicit SceneDelegate(std::function<void(zen::Scene*)> build) : build_(std::move(build)) {}
    bool applicationDidFinishLaunching() override {
        zen::Director* d = zen::Director::getInstance();
        d->setDesignResolutionSize(720, 1280, zen::ResolutionPolicy::FixedWidth);
        zen::Scene* scene = zen::Scene::create();
        if (build_) build_(scene);
        d->runWithScene(scene);
        return true;
    }

private:
    std::function<void(zen::Scene*)> build_;
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Pixel at (x, y) from the top-left, as 0xRRGGBB.
    uint32_t rgb(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    int channel(int x, int y, int c) const { return rgba[(size_t(y) * width + x) * 4 + c]; }
};

// Draws the running scene now and reads the frame back before it is shown.
inline Pixels drawAndRead(zen::DesktopApp& app) {
    Pixels px;
    zen::Director::getInstance()->drawScene(*app.renderer());
    EXPECT_TRUE(app.renderer()->readPixels(px.width, px.height, px.rgba));
    // ZINTRA_TEST_SHOTS=DIR keeps a picture of every checked frame, to look at when one fails.
    if (const char* dir = std::getenv("ZINTRA_TEST_SHOTS")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        app.renderer()->saveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    return px;
}

// Each window test starts from a clean Director and a sound driver that needs no hardware.
class DesktopTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!headless() && !haveDisplay()) GTEST_SKIP() << "no DISPLAY (./test starts Xvfb)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        zen::Director::getInstance()->reset();
    }
    void TearDown() override { zen::Director::getInstance()->reset(); }

    // true: the off-screen software renderer of --headless; false: a real window.
    bool headless() const { return GetParam(); }

    zen::DesktopOptions options() const {
        zen::DesktopOptions o;
        o.headless = headless();
        o.fixedStep = true;
        return o;
    }
};

inline std::string modeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Offscreen" : "Window";
}

}  // namespace desktoptest
