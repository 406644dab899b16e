// The more-games panel: the grid's rows and bounce, icons taking turns with their animated
// icons, a tap opening the store page, installed apps left out and one download per run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "PromoTestEnv.h"
#include "data/LocalLanguage.h"
#include "engine/nodes/Label.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/ScrollView.h"
#include "engine/core/WeakPtr.h"
#include "promo/AppIcon.h"
#include "promo/GifLoader.h"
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
    // n apps, each with a static icon and an animated one of its own (one file each on disk).
    void serveAnimatedApps(int n, const std::string& firstTitle = "App 0") {
        std::vector<GiftXml> gifts;
        for (int i = 0; i < n; ++i)
            gifts.push_back(GiftXml{{{"title", i == 0 ? firstTitle : "App " + std::to_string(i)},
                                     {"appid", std::to_string(500 + i)},
                                     {"packagename", "org.example.app" + std::to_string(i)},
                                     {"icon_imagePath", "img/icon.png"},
                                     {"icon_gifPath", "img/anim.gif"}}});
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

// Pictures arriving one by one change only their own icon: the grid built when the catalogue
// came stays, and each animated icon is decoded once, off the main thread.
TEST_F(MoreGameTest, ArrivingPicturesFillTheirOwnIconAndEachGifIsDecodedOnce) {
    constexpr int kApps = 6;
    serveAnimatedApps(kApps);
    const size_t decodesBefore = GifLoader::shared().decodeCount();
    MoreGame* panel = MoreGame::create();
    stack()->pushView(panel);
    // Only the catalogue: the pictures it asks for are still on their way.
    for (int i = 0; i < 200 && panel->getApps().empty(); ++i) {
        ASSERT_TRUE(zen::HttpClient::getInstance()->waitUntilIdle(std::chrono::seconds(20)));
        advance(1.0 / 60);
    }
    std::vector<zen::WeakPtr<AppIcon>> built;
    for (AppIcon* icon : icons(panel)) built.emplace_back(icon);
    ASSERT_EQ(built.size(), size_t(kApps));

    settle();
    advance(0.1);
    const std::vector<AppIcon*> grid = icons(panel);
    ASSERT_EQ(grid.size(), size_t(kApps));
    for (size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(built[i].get(), grid[i]) << "the icon made with the grid is the one shown";
        EXPECT_NE(grid[i]->getStaticIcon(), nullptr);
        EXPECT_NE(grid[i]->getAnimatedIcon(), nullptr);
    }
    EXPECT_EQ(GifLoader::shared().decodeCount() - decodesBefore, size_t(kApps));

    // Their turns still come: the animated icons fade in 2 s after the icons were made.
    advance(AppIcon::kFirstTurnDelay + AppIcon::kCrossFadeTime);
    for (AppIcon* icon : grid) EXPECT_EQ(icon->getAnimatedIcon()->getOpacity(), 255);

    // The grid built again (the panel opened again) decodes nothing again.
    panel->showApps();
    settle();
    advance(0.1);
    for (AppIcon* icon : icons(panel)) EXPECT_NE(icon->getAnimatedIcon(), nullptr);
    EXPECT_EQ(GifLoader::shared().decodeCount() - decodesBefore, size_t(kApps));
}

// With no catalogue coming, one line says there is nothing to show; with apps it is not there.
TEST_F(MoreGameTest, OneLineSaysSoWhenNoCatalogueWillCome) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool noteShown;
    };
    LocalLanguage::getInstance()->unload();
    LocalLanguage::getInstance()->setCsvName("globalString-table.csv");
    LocalLanguage::getInstance()->setLocalLanguage(LocalLanguage::kEnglish);
    // In this order: the failing catalogue keeps failing for the cases after it.
    const std::vector<Case> cases = {
        {"apps", [this] { serveApps(2); }, false},
        {"not a catalogue", [this] { server_.serve(kCatalogue, "<apps><gift>"); }, true},
        {"catalogue failing", [this] { server_.failFirst(kCatalogue, 100); }, true},
        {"no server", [this] { apps()->setServerBase(""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack()->clearView();
        apps()->reset();
        apps()->setServerBase(server_.base());
        c.prepare();
        MoreGame* panel = openPanel();
        advance(0.1);
        auto* note = dynamic_cast<zen::Label*>(panel->findDescendantByName(MoreGame::kEmptyNoteName));
        EXPECT_EQ(note != nullptr && note->isVisible(), c.noteShown);
        if (note && c.noteShown) {
            EXPECT_EQ(note->getString(), "No games to show right now");
            // Inside the grid's frame.
            const zen::Rect box = note->getBoundingBox();
            const zen::Rect view = panel->getScrollView()->getBoundingBox();
            EXPECT_GE(box.getMinX(), view.getMinX());
            EXPECT_LE(box.getMaxX(), view.getMaxX());
        }
    }
    LocalLanguage::getInstance()->unload();
}

// A long title in the left column is narrowed to its column instead of running past the grid.
TEST_F(MoreGameTest, ALongTitleAtTheGridsEdgeStaysInsideIt) {
    serveAnimatedApps(3, "Orbit Drop Galactic Adventure Deluxe");
    MoreGame* panel = openPanel();
    zen::ScrollView* scroll = panel->getScrollView();
    const float columnWidth = scroll->getContentSize().width / MoreGame::kColumns;
    int titles = 0;
    for (const auto& child : scroll->getInnerContainer()->getChildren()) {
        auto* title = dynamic_cast<zen::Label*>(child.get());
        if (!title) continue;
        ++titles;
        const zen::Rect box = title->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0) << title->getString();
        EXPECT_LE(box.getMaxX(), scroll->getContentSize().width) << title->getString();
        EXPECT_LE(box.size.width, columnWidth) << title->getString();
    }
    EXPECT_EQ(titles, 3);
}

}  // namespace
