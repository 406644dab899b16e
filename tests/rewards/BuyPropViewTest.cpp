// The booster purchase popup: paying 200 gems, the video, closing, and what each reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "rewards/BuyPropView.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kShown = "OnScenseToolShowWin|rewardContent|hammerTool||";
const std::string kAsked = "OnScenseToolAdsShowStart|rewardContent|hammerTool||";
const std::string kWatched = "OnScenseToolAdsShowSucceed|rewardContent|hammerTool||";

class BuyPropViewTest : public HomePopupTest {
protected:
    BuyPropView* open() {
        BuyPropView* popup = BuyPropView::create();
        EXPECT_NE(popup, nullptr);
        popup->setContent("Eliminate any block.");
        popup->setRewardName("hammerTool");
        popup->setIcon("resource/main_ui_prop_hammer.png");
        popup->set([this](bool obtained) { results.push_back(obtained); });
        PopViewManage::getInstance()->pushView(popup);
        advance(0.5);
        return popup;
    }
    static void setGems(int gems) {
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, gems);
    }
    static int hammers() { return MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_3); }

    std::vector<bool> results;
};

TEST_F(BuyPropViewTest, ShowsTheBoosterItWasGivenAndLogsItsShowing) {
    BuyPropView* popup = open();
    EXPECT_EQ(popup->tipText->getString(), "Eliminate any block.");
    EXPECT_EQ(popup->getRewardName(), "hammerTool");
    EXPECT_EQ(hostEvents(), Lines{kShown});
    EXPECT_EQ(topViewType(), BuyPropView::kViewTypeId);
}

// Exactly the price is enough and leaves nothing; one gem short shows the toast and keeps the
// popup up with the video still on offer.
TEST_F(BuyPropViewTest, PayingTakesTwoHundredGemsOnlyWhenThePlayerHasThem) {
    struct Case {
        int gems;
        int gemsAfter;
        std::vector<bool> results;
        Lines toasts;
        int gemsEvents;
        int depthAfter;
    };
    const std::vector<Case> cases = {
        {200, 0, {true}, {}, 1, 0},
        {1000, 800, {true}, {}, 1, 0},
        {199, 199, {}, {BuyPropView::kNotEnoughGemsToast}, 0, 2},
        {0, 0, {}, {BuyPropView::kNotEnoughGemsToast}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gems " + std::to_string(c.gems));
        PopViewManage::getInstance()->clearView();
        results.clear();
        gemsEvents = 0;
        setGems(c.gems);
        open();
        ASSERT_TRUE(tap("Button_yes"));
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gemsAfter);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(stackToasts(), c.toasts);
        EXPECT_EQ(gemsEvents, c.gemsEvents);
        EXPECT_EQ(stackDepth(), c.depthAfter) << "popup, plus the toast when short";
        EXPECT_EQ(hammers(), 0) << "granting the booster is the opener's business";
    }
    // Once the toast has gone, the short player can still watch the video.
    advance(2.0);
    EXPECT_EQ(stackDepth(), 1);
    ASSERT_TRUE(tap("Button_no"));
    answerVideo(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
}

TEST_F(BuyPropViewTest, AWatchedVideoObtainsTheBoosterAndAnUnwatchedOneChangesNothing) {
    setGems(500);
    open();
    ASSERT_TRUE(tap("Button_no"));
    EXPECT_EQ(adsShown(), Lines{"1 OnScenseTool"});
    answerVideo(false);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_EQ(hostEvents(), (Lines{kShown, kAsked}));

    ASSERT_TRUE(tap("Button_no"));
    answerVideo(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 500) << "a video costs no gems";
    EXPECT_EQ(hostEvents(), (Lines{kShown, kAsked, kAsked, kWatched}));
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

TEST_F(BuyPropViewTest, ClosingReportsFalseSoTheBoosterIsNotGranted) {
    setGems(500);
    open();
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 500);
}

TEST_F(BuyPropViewTest, AnOpenerThatClosesThePopupItselfDoesNotCloseTheViewBeneath) {
    BuyPropView* beneath = BuyPropView::create();
    beneath->setRewardName("magicTool");
    PopViewManage::getInstance()->pushView(beneath);
    // A different type on top, so the stack shows it instead of toggling.
    zen::Node* other = zen::Node::create();
    static int otherType = 7;
    other->setUserData(&otherType);
    PopViewManage::getInstance()->pushView(other);
    BuyPropView* popup = BuyPropView::create();
    popup->set([](bool) { PopViewManage::getInstance()->popView(); });
    PopViewManage::getInstance()->pushView(popup);
    advance(0.5);
    ASSERT_EQ(stackDepth(), 3);
    tapWhere(popup->closeButton);
    EXPECT_EQ(stackDepth(), 2);
}

TEST_F(BuyPropViewTest, AVideoThatEndsAfterThePopupClosedRunsNothing) {
    open();
    ASSERT_TRUE(tap("Button_no"));
    PopViewManage::getInstance()->popView();
    frames(2);
    answerVideo(true);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(hostEvents(), (Lines{kShown, kAsked}));
}

}  // namespace
