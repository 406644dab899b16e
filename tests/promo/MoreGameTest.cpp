// The more-games panel: the grid's rows and bounce, icons taking turns with their animated
// icons, a tap opening the store page, installed apps left out and one download per run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PromoTestEnv.h"
#include "engine/nodes/Label.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/ScrollView.h"
#include "promo/AppIcon.h"
#include "promo/InstantGifData.h"
#include "promo/MoreGame.h"

namespace {

constexpr const char* kCatalogue = "/V2/GameAndroid.xml";

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class MoreGameTest : public PromoTest {
protected:
    // n apps; the first has a static and an animated icon, the others only a static one.
    void serveApps(int n) {
        std::vector<GiftXml> gifts;
        for (int i = 0; i < n; ++i) {
            GiftXml gift{{{"title", "App " + std::to_string(i)},
                          {"appid", std::to_string(500 + i)},
                          {"packagename", "org.example.app" + std::to_string(i)},
                          {"icon_imagePath", "img/icon.png"}}};
            if (i == 0) gift.children.push_back({"icon_gifPath", "img/anim.gif"});
            gifts.push_back(gift);
        }
        server_.serve(kCatalogue, catalogue(gifts, false));
        server_.serve("/img/icon.png", fileBytes(ZINTRA_ASSET_DIR "/appIconBg.png"));
        server_.serve("/img/anim.gif", fileBytes(ZINTRA_TEST_DATA_DIR "/promo/disposal.gif"));
    }
    MoreGame* openPanel() {
        MoreGame* panel = MoreGame::create();
        EXPECT_NE(panel, nullptr);
        stack()->pushView(panel);
        advance(0.35);
        settle();
        return panel;
    }
    std::vector<AppIcon*> icons(MoreGame* panel) const {
        std::vector<AppIcon*> out;
        for (const auto& child : panel->getScrollView()->getInnerContainer()->getChildren())
            if (auto* icon = dynamic_cast<AppIcon*>(child.get())) out.push_back(icon);
        return out;
    }
};

TEST_F(MoreGameTest, TheGridGrowsAndBouncesOnlyWhenItsRowsOverflowTheView) {
    struct Case {
        int apps;
        float containerHeight;
        bool bounce;
    };
    for (const Case& c : {Case{4, 500, false}, Case{7, 600, true}}) {
        SCOPED_TRACE(c.apps);
        stack()->clearView();
        apps()->reset();
        serveApps(c.apps);
        MoreGame* panel = openPanel();
        zen::ScrollView* scroll = panel->getScrollView();
        ASSERT_NE(scroll, nullptr);
        ASSERT_EQ(panel->getApps().size(), static_cast<size_t>(c.apps));
        scroll->setContentSize({600, 500});
        panel->showApps();
        EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height, c.containerHeight);
        EXPECT_EQ(scroll->isBounceEnabled(), c.bounce);
        const std::vector<AppIcon*> grid = icons(panel);
        ASSERT_EQ(grid.size(), static_cast<size_t>(c.apps));
        // The fourth app opens row 1 in column 0; b = 100 with 2 rows in 500, 0 otherwise.
        const float b = c.bounce ? 0 : 100;
        const int rows = (c.apps - 1) / 3 + 1;
        EXPECT_FLOAT_EQ(grid[3]->getPositionX(), 100);
        EXPECT_FLOAT_EQ(grid[3]->getPositionY(), b + (rows - 1) * 200 - 63);
        EXPECT_FLOAT_EQ(grid[3]->getScale(), 116.0f / 200.0f);
        EXPECT_FLOAT_EQ(grid[2]->getPositionX(), 500);
    }
}

TEST_F(MoreGameTest, IconsTakeTurnsWithTheirAnimatedIconAndATapOpensTheStore) {
    serveApps(2);
    MoreGame* panel = openPanel();
    std::vector<AppIcon*> grid = icons(panel);
    ASSERT_EQ(grid.size(), 2u);
    AppIcon* animated = grid[0];
    AppIcon* still = grid[1];
    ASSERT_TRUE(animated->getStaticIcon() && animated->getAnimatedIcon() && animated->getFrame());
    EXPECT_EQ(still->getAnimatedIcon(), nullptr);  // its GIF path is empty
    EXPECT_EQ(animated->getAnimatedIcon()->getOpacity(), 0);

    // 2 s after it was made the animated icon fades in over 1 s, stays, and hands back at 5.5 s.
    advance(AppIcon::kFirstTurnDelay + AppIcon::kCrossFadeTime + 0.05);
    EXPECT_EQ(animated->getStaticIcon()->getOpacity(), 0);
    EXPECT_EQ(animated->getAnimatedIcon()->getOpacity(), 255);
    EXPECT_EQ(still->getStaticIcon()->getOpacity(), 255);
    advance(AppIcon::kTurnTime);
    EXPECT_EQ(animated->getStaticIcon()->getOpacity(), 255);
    EXPECT_EQ(animated->getAnimatedIcon()->getOpacity(), 0);

    tapAt(zen::testing::worldCentre(still->getTouchArea()));
    EXPECT_EQ(host_->opened, (std::vector<std::string>{"org.example.app1"}));
}

TEST_F(MoreGameTest, InstalledAppsAreLeftOutAndReopeningDoesNotDownloadAgain) {
    serveApps(3);
    host_->installed = {"org.example.app1"};
    MoreGame* panel = openPanel();
    const std::vector<AppIcon*> grid = icons(panel);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[1]->getApp().title, "App 2");
    panel->closeView();
    advance(0.1);
    EXPECT_EQ(stack()->getCurViewTypeID(), 0);
    // Reopening in the same run shows the apps at once and does not download again.
    MoreGame* again = openPanel();
    EXPECT_EQ(icons(again).size(), 2u);
    advance(MoreGame::kDownloadDelayWithApps + 0.1);
    settle();
    EXPECT_EQ(server_.count(kCatalogue), 1);
}

}  // namespace
