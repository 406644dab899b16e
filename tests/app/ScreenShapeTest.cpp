// The game on windows of several shapes: the host's banner in a strip of its own that covers no
// control or text, and a window resized while a screen is shown fitting that screen at once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ZintraApp.h"
#include "data/SettingAccess.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "platform/HostBridge.h"
#include "platform/desktop/HostOverlay.h"
#include "play/FightLayer.h"
#include "ui/PopViewManage.h"

namespace fs = std::filesystem;
using namespace zen;

namespace {

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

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

class ScreenShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zintra-shape-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        Orvane::HostBridge::install(nullptr);
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }

    DesktopOptions options(bool headless, int wide, int high) {
        DesktopOptions o;
        o.headless = headless;
        o.fixedStep = true;
        o.dataDir = dir_ + "/data";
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

    std::string dir_;
};

}  // namespace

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
        ZintraApp game;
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
    ZintraApp game;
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
