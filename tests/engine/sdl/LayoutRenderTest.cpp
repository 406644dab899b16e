// A layout file on screen: its colour layer, sprite and label where the file puts them, and a
// scripted tap on its button reaching the button's listener.
#include "DesktopTestSupport.h"

#include <fstream>

#include "engine/layout/LayoutLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"

using namespace zen;
using namespace desktoptest;

namespace {

// The 450 × 800 frame shows 720 × 1280 design units, so one unit is 0.625 pixels and y runs the
// other way: px(100) is 62 and py(1080) is 125.
int px(float designX) { return int(designX * 0.625f); }
int py(float designY) { return int(800 - designY * 0.625f); }

class LayoutRenderTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before any more is set up.
        if (IsSkipped()) return;
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(std::string(ZINTRA_TEST_DATA_DIR) + "/desktop", true);
    }
    void TearDown() override {
        // TearDown also runs after a skip. The saved list is then still empty, and the search
        // paths, which were never touched, are left alone.
        if (!savedPaths_.empty()) FileUtils::getInstance()->setSearchPaths(savedPaths_);
        DesktopTest::TearDown();
    }
    std::vector<std::string> savedPaths_;
};

}  // namespace

TEST_P(LayoutRenderTest, DrawsTheLayoutAndATapReachesItsButton) {
    int clicks = 0;
    SceneDelegate delegate([&](Scene* s) {
        LayoutResult layout = LayoutLoader::load("DesktopCheck.csb");
        // A failed ASSERT leaves only this lambda. The test itself goes on and fails later, at the
        // click count.
        ASSERT_TRUE(layout);
        auto* ok = dynamic_cast<Button*>(layout.root->getChildByName("Button_ok"));
        ASSERT_NE(ok, nullptr);
        ok->addClickEventListener([&](Widget*) { ++clicks; });
        s->addChild(layout.root.get());
    });
    char scriptPath[] = "/tmp/zintra-layout-XXXXXX";
    // mkstemp fills in the X's in place, hence the writable array. Its descriptor is closed at
    // once because the script is written by name, through a temporary stream that flushes before
    // the app starts.
    close(mkstemp(scriptPath));
    // Once by name, once by place, once beside it (no click).
    std::ofstream(scriptPath) << "tapnode Button_ok\nwait 0.05\ntap 300 300\nwait 0.05\ntap 360 400\nwait 0.05\n";
    DesktopOptions o = options();
    o.scriptFile = scriptPath;
    DesktopApp app(o);
    ASSERT_TRUE(app.start(delegate));
    for (int i = 0; i < 30; ++i) app.frame();
    std::remove(scriptPath);
    EXPECT_EQ(clicks, 2);

    const Pixels p = drawAndRead(app);
    EXPECT_EQ(p.rgb(px(100), py(1080)), 0xff0000u) << "the red strip";
    EXPECT_EQ(p.rgb(px(100), py(900)), 0x000000u);
    // A 64-unit picture at scale 2 reaches 64 units from its centre, so 50 units out is green and
    // 70 is already background.
    EXPECT_EQ(p.rgb(px(200 + 50), py(640 + 50)), 0x00ff00u) << "the sprite at twice its size";
    EXPECT_EQ(p.rgb(px(200 + 70), py(640)), 0x000000u);
    int bright = 0;
    // py flips the axis, so the larger design y gives the first row: rows 375 to 424 and columns
    // 275 to 374.
    for (int y = py(680); y < py(600); ++y)
        for (int x = px(440); x < px(600); ++x) bright += p.channel(x, y, 1) > 200;
    EXPECT_GT(bright, 100) << "the label's glyphs";
    EXPECT_EQ(p.rgb(px(360), py(290)) & 0x0000ff, 0xc8u) << "the button's picture";
}

INSTANTIATE_TEST_SUITE_P(Modes, LayoutRenderTest, ::testing::Values(false, true), modeName);
