// The game-over popup: the late give-up, the continue video and what it logs.
#include <gtest/gtest.h>

#include <vector>

#include "support/PopupTestEnv.h"
#include "play/GameOverLayer.h"

namespace {

using Lines = std::vector<std::string>;

// Opens the game-over popup on the view stack and drives it with clock steps, taps and an answered
// video, then reads the host calls, the analytics log and two counters that its callbacks raise.
// Each test goes through open(), which sets the callbacks and the score before the push. The
// counters and the recorded calls last for a whole test, so one that opens several popups has to
// reset them or count on what is already there.
class GameOverLayerTest : public PopupTest {
protected:
    GameOverLayer* open(bool withCallbacks = true) {
        GameOverLayer* popup = GameOverLayer::create();
        EXPECT_NE(popup, nullptr);
        if (withCallbacks) popup->set([this] { ++continues; }, [this] { ++giveUps; });
        popup->setScore("1234");
        PopViewManage::getInstance()->pushView(popup);
        return popup;
    }

    int continues = 0;
    int giveUps = 0;
};

TEST_F(GameOverLayerTest, TheGiveUpTextCannotBeTappedDuringItsFirstThreeSeconds) {
    GameOverLayer* popup = open();
    EXPECT_EQ(popup->scoreText->getString(), "1234");
    advance(0.5);
    tapWhere(popup->giveUpText);
    advance(2.3);
    tapWhere(popup->giveUpText);
    EXPECT_FALSE(popup->giveUpText->isVisible());
    EXPECT_EQ(giveUps, 0);
    EXPECT_TRUE(adsShown().empty());

    // The clock now reaches 0.5 + 2.3 + 0.3 = 3.1 s, while the last refused tap came at 2.8 s, so
    // the two taps bracket the three-second delay.
    advance(0.3);
    ASSERT_TRUE(tap("text_cancel"));
    EXPECT_EQ(giveUps, 1);
    EXPECT_EQ(adsShown(), Lines{"0 levelFailureDisplay"});
    EXPECT_EQ(continues, 0);
}

TEST_F(GameOverLayerTest, AWatchedContinueVideoContinuesAndLogsEachStage) {
    struct Case {
        bool watched;
        int continues;
        Lines events;
        Lines analytics;
    };
    const std::vector<Case> cases = {
        {true,
         1,
         {"OnScenseRetryShowWin||||", "OnScenseRetryAdsShowStart||||",
          "OnScenseRetryAdsShowSucceed||||"},
         {R"(event ["rewardVideoAds"])", R"(event ["resurgenceVideo"])"}},
        {false, 0, {"OnScenseRetryShowWin||||", "OnScenseRetryAdsShowStart||||"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched ? "watched" : "not watched");
        // Both cases run in one fixture, so the calls, the log file and the counter start afresh,
        // or the second case would read the first one's events.
        host_->calls.clear();
        std::filesystem::remove(umeng::MobClickCpp::logPath());
        continues = 0;
        open();
        advance(0.5);
        ASSERT_TRUE(tap("Button_accept"));
        EXPECT_EQ(adsShown(), Lines{"1 OnScenseRetry"});
        answerVideo(c.watched);
        EXPECT_EQ(continues, c.continues);
        EXPECT_EQ(hostEvents(), c.events);
        EXPECT_EQ(analytics(), c.analytics);
        PopViewManage::getInstance()->clearView();
    }
}

TEST_F(GameOverLayerTest, WithoutCallbacksAWatchedVideoOrAGiveUpOnlyCloseThePopup) {
    open(false);
    advance(0.5);
    ASSERT_TRUE(tap("Button_accept"));
    answerVideo(true);
    EXPECT_EQ(stackDepth(), 0);

    open(false);
    advance(3.5);
    ASSERT_TRUE(tap("text_cancel"));
    EXPECT_EQ(stackDepth(), 0);
    // The list still holds the first popup's video; the second popup's give-up added nothing to
    // it.
    EXPECT_EQ(adsShown(), Lines{"1 OnScenseRetry"}) << "no interstitial without a give-up";
}

TEST_F(GameOverLayerTest, AVideoThatEndsAfterThePopupClosedRunsNothing) {
    open();
    advance(0.5);
    ASSERT_TRUE(tap("Button_accept"));
    PopViewManage::getInstance()->popView();
    frames(2);
    answerVideo(true);
    EXPECT_EQ(continues, 0);
    EXPECT_EQ(hostEvents(), (Lines{"OnScenseRetryShowWin||||", "OnScenseRetryAdsShowStart||||"}));
    // The general video event is logged even though the popup is gone, while the continue's own
    // events need it alive.
    EXPECT_EQ(analytics(), Lines{R"(event ["rewardVideoAds"])"}) << "no resurgence counted";
}

}  // namespace
