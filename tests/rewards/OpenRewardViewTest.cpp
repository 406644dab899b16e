// The reward popup: doubling and claiming by video, collecting at once, leaving, and what it logs.
#include <gtest/gtest.h>

#include "RewardTestEnv.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Plays the reward popup as a player would, with named taps, stepped time and answered videos, and
// judges it by what leaves it: balances, ads asked for, host events, the results given to the
// close callback and the depth of the view stack. open() fills, pushes and returns the popup, and
// its callback stores the result and pops the view. Delays are pinned from both sides, with one
// step that stops just short and one that passes. In the ad lists a leading 1 marks a video and a
// 0 an interstitial.
class OpenRewardViewTest : public RewardTest {};

// The 30 gems and their double arrive as one credit of 60 when the video is answered, and the
// popup closes about 3 s after that.
TEST_F(OpenRewardViewTest, ADoubledGemRewardIsCreditedOnceAndNeedsNoInterstitial) {
    OpenRewardView* popup = open({.scene = "OnScensePassCoin"});
    EXPECT_EQ(popup->amountText->getString(), "+30");
    EXPECT_FALSE(popup->bigIcon->isVisible());
    EXPECT_FALSE(popup->light->isVisible());
    EXPECT_FALSE(popup->closeButton->isVisible());
    advance(0.5);
    ASSERT_TRUE(tap("Button_double"));
    EXPECT_EQ(adsShown(), Lines{"1 OnScensePassCoin"});
    answerVideo(true);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 60);
    EXPECT_EQ(popup->amountText->getString(), "+60");
    EXPECT_TRUE(popup->isDoubled());
    // The success event carries the doubled amount, 60, while the start event still has the 30 on
    // offer when the video was asked for.
    EXPECT_EQ(hostEvents(), (Lines{"OnScensePassCoinShowWin|rewardNum|30.0000000||",
                                   "OnScensePassCoinAdsShowStart|rewardNum|30.0000000||",
                                   "OnScensePassCoinAdsShowSucceed|rewardNum|60.0000000||"}));

    // A second answer (an impatient double tap) must neither double again nor pay again.
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    advance(2.8);
    EXPECT_TRUE(results.empty());
    advance(0.3);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(MYGAMESAPCE::getGems(), 60);
    EXPECT_EQ(adsShown(), Lines{"1 OnScensePassCoin"}) << "no interstitial after a doubling video";
    EXPECT_EQ(stackDepth(), 0);
}

// Collecting runs in stages from one tap: the gems are credited at once, the chest has opened by
// about 1.5 s, when the interstitial and the balance event come, and the callback follows at about
// 3 s.
TEST_F(OpenRewardViewTest, CollectedLevelPassGemsOpenTheChestThenAnInterstitialThenTheCallback) {
    OpenRewardView* popup = open({.scene = "OnScensePassCoin"});
    // Set to true so that the value reaching the callback can be told from the default false.
    popup->setShowCommet(true);
    int balanceEvents = 0;
    director()->getEventDispatcher().addCustomEventListener(
        PopViewManage::kEventUpdateGems, [&](zen::EventCustom*) { ++balanceEvents; }, root_.get());
    EXPECT_EQ(popup->getChestAnimation()->getAnimationName(0), "box_B_standing");
    EXPECT_EQ(popup->collectButton->getOpacity(), 0);
    advance(3.3);
    EXPECT_EQ(popup->collectButton->getOpacity(), 255) << "faded in after 3 s";
    ASSERT_TRUE(tap("Button_collect"));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 30);
    EXPECT_EQ(popup->getChestAnimation()->getAnimationName(1), "box_C_opening");
    EXPECT_FALSE(popup->collectButton->isTouchEnabled());
    EXPECT_EQ(popup->doubleButton->getOpacity(), OpenRewardView::kCollectingOpacity);

    tap("Button_collect");  // a second tap: the end checks that it paid nothing more
    advance(1.4);
    EXPECT_TRUE(adsShown().empty());
    // The credit made at the tap is silent: listeners hear of the new balance only with the opened
    // chest.
    EXPECT_EQ(balanceEvents, 0);
    advance(0.2);
    EXPECT_EQ(adsShown(), Lines{"0 OnScensePassCoinInt"});
    EXPECT_GE(balanceEvents, 1);
    EXPECT_EQ(popup->getChestAnimation()->getAnimationName(2), "box_D_opened");
    advance(1.3);
    EXPECT_TRUE(results.empty());
    advance(0.2);
    EXPECT_EQ(results, std::vector<bool>{true}) << "the show-comment flag";
    EXPECT_EQ(MYGAMESAPCE::getGems(), 30);
    EXPECT_EQ(hostEvents(), Lines{"OnScensePassCoinShowWin|rewardNum|30.0000000||"});
}

// The video is the way to the PP here: a failed one leaves the button ready for another try, a
// watched one pays and closes the popup about 2 s later, sooner than the 3 s of gems.
TEST_F(OpenRewardViewTest, APPRewardIsClaimedByVideoAndTheCloseButtonComesBackLate) {
    // A claim must add to two figures, the running total and the day's count, so both are read;
    // the total is compared with its starting value.
    const float ppBefore = MYGAMESAPCE::getPPNums();
    OpenRewardView* popup = open({.mode = RewardMode::PP,
                                  .amount = 0.25f,
                                  .showClose = 1,
                                  .isDouble = false,
                                  .scene = "OnScensePassPP"});
    EXPECT_EQ(popup->amountText->getString(), "+$0.25");
    EXPECT_TRUE(popup->light->isVisible());
    EXPECT_FALSE(popup->collectButton->isVisible()) << "PP has no collect button";
    EXPECT_FALSE(popup->doubleButton->isVisible());
    advance(2.9);
    EXPECT_FALSE(popup->closeButton->isVisible());
    advance(0.2);
    EXPECT_TRUE(popup->closeButton->isVisible());

    ASSERT_TRUE(tap("Button_pp"));
    answerVideo(false);
    EXPECT_FLOAT_EQ(dayPP(), 0.0f) << "an unwatched video changes nothing";
    ASSERT_TRUE(tap("Button_pp"));
    answerVideo(true);
    EXPECT_FLOAT_EQ(dayPP(), 0.25f);
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), ppBefore + 0.25f);
    // Paying hides the close button again, although it had come back, so the leave question can't
    // be reached from it while the popup is closing.
    EXPECT_FALSE(popup->closeButton->isVisible());
    advance(1.9);
    EXPECT_TRUE(results.empty());
    advance(0.2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(adsShown(), (Lines{"1 OnScensePassPP", "1 OnScensePassPP"}));
}

// The balances are already right when open() returns, before time moves; what is left is the chest
// animation, if there is one, and the delayed close.
TEST_F(OpenRewardViewTest, OpenedAtOnceTheRewardIsCreditedWithoutATap) {
    struct Case {
        const char* name;
        RewardMode mode;
        float amount;
        bool isGift;
        double doneAfter;
        int gems;
        float pp;
        float chestScale;  // 0: no chest
    };
    const std::vector<Case> cases = {
        {"gift of 60 gems", RewardMode::Gems, 60.0f, true, 3.0, 60, 0.0f, 1.2f},
        {"chest of 15 gems", RewardMode::Gems, 15.0f, false, 3.0, 15, 0.0f, 0.8f},
        {"PP drawn by a chest", RewardMode::PP, 1.25f, false, 2.0, 0, 1.25f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so balances and results start from zero in each; otherwise
        // the 60 gems of the first row would add to the 15 of the second.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 0);
        MYGAMESAPCE::setSettingOptionFloat(SettingOption::numDayPP, 0.0f);
        results.clear();
        OpenRewardView* popup =
            open({.mode = c.mode, .amount = c.amount, .isGift = c.isGift, .openAtOnce = true});
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gems);
        EXPECT_FLOAT_EQ(dayPP(), c.pp);
        EXPECT_FALSE(popup->doubleButton->isVisible());
        EXPECT_FALSE(popup->ppButton->isVisible());
        EXPECT_FALSE(popup->closeButton->isVisible());
        EXPECT_TRUE(popup->collectButton->isVisible());
        EXPECT_FLOAT_EQ(popup->collectButton->getPositionY(), 330.0f + 120.0f);
        if (c.chestScale > 0) {
            ASSERT_NE(popup->getChestAnimation(), nullptr);
            EXPECT_FLOAT_EQ(popup->getChestAnimation()->getScale(), c.chestScale);
            EXPECT_EQ(popup->getChestAnimation()->getAnimationName(1), "box_C_opening");
        }
        // For a delay of 3.0 this checks at 2.9 and 3.1, for the PP row's 2.0 at 1.9 and 2.1.
        advance(c.doneAfter - 0.1);
        EXPECT_TRUE(results.empty());
        advance(0.2);
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gems) << "credited once";
        EXPECT_TRUE(adsShown().empty());
        PopViewManage::getInstance()->clearView();
    }
}

// Leaving costs an interstitial, reports false and closes both views. Staying differs by reward:
// PP starts its video straight away, gems merely return to the popup.
TEST_F(OpenRewardViewTest, TheLeaveConfirmationEndsWithoutTheRewardOrOffersTheVideoAgain) {
    struct Case {
        const char* name;
        RewardMode mode;
        bool leave;
        Lines ads;
        std::vector<bool> results;
        int depthAfter;
    };
    const std::vector<Case> cases = {
        {"PP, left", RewardMode::PP, true, {"0 OnScensePassPPInt"}, {false}, 0},
        {"PP, stayed", RewardMode::PP, false, {"1 OnScensePassPP"}, {}, 1},
        {"gems, left", RewardMode::Gems, true, {"0 OnScensePassPPInt"}, {false}, 0},
        {"gems, stayed", RewardMode::Gems, false, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->calls.clear();
        results.clear();
        // Needed because the second row ends with 0.5 PP credited, while each row expects 0 after
        // its answer.
        MYGAMESAPCE::setSettingOptionFloat(SettingOption::numDayPP, 0.0f);
        OpenRewardView* popup = open({.mode = c.mode,
                                      .amount = 0.5f,
                                      .showClose = 1,
                                      .isDouble = c.mode == RewardMode::Gems,
                                      .scene = "OnScensePassPP"});
        popup->setShowCommet(true);
        advance(3.1);
        ASSERT_TRUE(tap("Button_Close"));
        advance(0.5);
        zen::Node* tips = topView();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(stackDepth(), 2);
        auto* question = dynamic_cast<zen::Text*>(zen::testing::findVisibleNode(tips, "Text_tip"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getString(), OpenRewardView::kLeaveQuestion);
        EXPECT_EQ(zen::testing::findVisibleNode(tips, "Button_yes"), nullptr) << "one button";
        // On the confirmation Button_Close means leave and Button_no means stay. The search starts
        // at the confirmation because the reward popup below has a Button_Close of its own.
        zen::Node* answer =
            zen::testing::findVisibleNode(tips, c.leave ? "Button_Close" : "Button_no");
        ASSERT_NE(answer, nullptr);
        tapWhere(answer);
        frames(2);
        EXPECT_EQ(adsShown(), c.ads);
        EXPECT_EQ(results, c.results) << "false: not the show-comment flag";
        EXPECT_EQ(stackDepth(), c.depthAfter);
        advance(4.0);
        EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
        EXPECT_FLOAT_EQ(dayPP(), 0.0f);
        if (c.mode == RewardMode::PP && !c.leave) {
            answerVideo(true);
            EXPECT_FLOAT_EQ(dayPP(), 0.5f) << "staying and watching claims the PP";
            advance(2.1);
            EXPECT_EQ(results, std::vector<bool>{true});
        }
        PopViewManage::getInstance()->clearView();
    }
}

// The mode decides which button answers, setIsDoubleVideo which one is shown. For PP with the flag
// true, Button_double is shown and its tap is ignored; turning the flag off brings up Button_pp,
// which starts the video.
TEST_F(OpenRewardViewTest, TheVideoButtonOfTheOtherRewardKindDoesNothing) {
    struct Case {
        RewardMode mode;
        bool wrongIsDouble;
        const char* wrong;
        const char* right;
        const char* scene;
    };
    const std::vector<Case> cases = {
        {RewardMode::PP, true, "Button_double", "Button_pp", "OnScensePassPP"},
        {RewardMode::Gems, false, "Button_pp", "Button_double", "OnScensePassCoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrong);
        host_->calls.clear();
        OpenRewardView* popup =
            open({.mode = c.mode, .amount = 0.25f, .isDouble = c.wrongIsDouble, .scene = c.scene});
        advance(0.5);
        ASSERT_TRUE(tap(c.wrong));
        frames(2);
        EXPECT_TRUE(adsShown().empty());
        EXPECT_EQ(hostEvents().size(), 1u) << "only the shown event";
        // The right button, in the same place, does answer: the tap above did land.
        popup->setIsDoubleVideo(!c.wrongIsDouble);
        ASSERT_TRUE(tap(c.right));
        EXPECT_EQ(adsShown(), Lines{std::string("1 ") + c.scene});
        PopViewManage::getInstance()->clearView();
    }
}

// clearView() removes the popup without its callback, so results stays empty, and the late answer
// must pay nobody. The two events are the showing and the video start.
TEST_F(OpenRewardViewTest, AVideoThatEndsAfterThePopupClosedCreditsNothing) {
    open({.scene = "OnScensePassCoin"});
    advance(0.5);
    ASSERT_TRUE(tap("Button_double"));
    PopViewManage::getInstance()->clearView();
    frames(2);
    answerVideo(true);
    advance(4.0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(hostEvents().size(), 2u) << "no success logged";
}

// The popup pops itself here, after the same delay of about 3 s; straight after the tap it is
// still on the stack. With no scene given, the event has no name or key but still carries the
// amount 6.
TEST_F(OpenRewardViewTest, WithoutACallbackThePopupClosesItselfAfterCollecting) {
    open({.amount = 6.0f, .withCallback = false});
    advance(3.3);
    ASSERT_TRUE(tap("Button_collect"));
    EXPECT_EQ(stackDepth(), 1);
    advance(3.1);
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 6);
    EXPECT_EQ(hostEvents(), Lines{"||6.0000000||"}) << "the default scene's events are empty";
}

}  // namespace
