// The cash task popup: the ladder step it shows, when the claim is offered, and what a claim pays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "rewards/TaskView.h"

namespace {

using Lines = std::vector<std::string>;

// Puts the cash task popup at a chosen ladder step and pair of levels, then claims through taps
// and answered videos. open() stores the step and the best level in the settings, hands the
// current level to the popup and pushes it; a paid claim is read back as a higher step in the same
// settings, next to the PP total. The close callback only records its argument, so closing the
// view is left to the popup itself.
class TaskViewTest : public HomePopupTest {
protected:
    TaskView* open(int index, int best, int level) {
        // Stored before the popup is created, so it finds them whenever it reads them.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::taskProgressIndex, index);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::hightContinueLevel, best);
        TaskView* popup = TaskView::create();
        EXPECT_NE(popup, nullptr);
        popup->setCurLv(level);
        popup->set([this](bool closed) { closes.push_back(closed); });
        PopViewManage::getInstance()->pushView(popup);
        advance(0.5);
        return popup;
    }
    static int taskIndex() {
        return MYGAMESAPCE::getSettingOptionInt(SettingOption::taskProgressIndex);
    }

    std::vector<bool> closes;
};

// The bar is the higher of the two levels over the target, capped at 100: best 12 and level 18
// against 20 give 90, level 5 against 3 gives 100. Steps 0 to 8 are tasks; step 9 is past the last
// and offers no claim.
TEST_F(TaskViewTest, ShowsTheCurrentTaskAndOffersTheClaimOnceEitherLevelReachesItsTarget) {
    struct Case {
        const char* what;
        int index, best, level;
        const char *pp, *target, *record;
        float percent;
        bool claim;
    };
    const std::vector<Case> cases = {
        {"fresh profile, level 2", 0, 1, 2, "+ $2.00", "level 3", "level 1", 66.67f, false},
        {"playing the target level", 0, 1, 3, "+ $2.00", "level 3", "level 1", 100.0f, true},
        {"best level reached it", 0, 3, 1, "+ $2.00", "level 3", "level 3", 100.0f, true},
        {"playing past it, low best", 0, 1, 5, "+ $2.00", "level 3", "level 1", 100.0f, true},
        {"middle of the ladder", 4, 12, 18, "+ $6.00", "level 20", "level 12", 90.0f, false},
        {"last task", 8, 40, 99, "+ $10.00", "level 100", "level 40", 99.0f, false},
        // The layout's own texts, whatever the levels say.
        {"ladder finished", 9, 70, 120, "+ $2.00", "level 3", "level 1", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopViewManage::getInstance()->clearView();
        TaskView* popup = open(c.index, c.best, c.level);
        EXPECT_EQ(popup->ppText->getString(), c.pp);
        EXPECT_EQ(popup->targetLevelText->getString(), c.target);
        EXPECT_EQ(popup->bestLevelText->getString(), c.record);
        EXPECT_NEAR(popup->progressBar->getPercent(), c.percent, 0.01f);
        EXPECT_EQ(popup->claimButton->isVisible(), c.claim);
    }
}

// An unwatched video leaves step and PP alone, and the claim can be tried again. A watched one
// pays 2 and moves the popup on in place: level 3 against the next target of 6 fills half the bar.
TEST_F(TaskViewTest, AWatchedClaimPaysTheTaskAndMovesUpTheLadder) {
    TaskView* popup = open(0, 1, 3);
    ASSERT_TRUE(tap("Button_accept"));
    EXPECT_EQ(adsShown(), Lines{"1 OnPPTask"});
    answerVideo(false);
    EXPECT_EQ(taskIndex(), 0);
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 0.0f);

    ASSERT_TRUE(tap("Button_accept"));
    answerVideo(true);
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 2.0f);
    EXPECT_EQ(taskIndex(), 1);
    EXPECT_EQ(popup->ppText->getString(), "+ $3.00");
    EXPECT_EQ(popup->targetLevelText->getString(), "level 6");
    EXPECT_NEAR(popup->progressBar->getPercent(), 50.0f, 0.01f);
    EXPECT_FALSE(popup->claimButton->isVisible()) << "level 3 does not reach level 6";
    // Two starts for the two tries. The success event names the 2 just paid, although the popup
    // already shows the 3 of the next task.
    EXPECT_EQ(hostEvents(), (Lines{"OnPPTaskShowWin|rewardNum|2.0000000||",
                                   "OnPPTaskAdsShowStart|rewardNum|2.0000000||",
                                   "OnPPTaskAdsShowStart|rewardNum|2.0000000||",
                                   "OnPPTaskAdsShowSucceed|rewardNum|2.0000000||"}));

    // The balances are told a moment later, once the flying cash has set off.
    advance(0.9);
    EXPECT_EQ(gemsEvents, 0);
    advance(0.2);
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(stackDepth(), 1) << "the popup stays for the next task";
}

// A player far ahead claims every task in one sitting; once the ladder is done the last task's
// texts stay and nothing more can be claimed.
TEST_F(TaskViewTest, TheLadderPaysEachTaskOnceAndEndsAfterTheNinth) {
    // Best level 100 meets every target, so the claim must be back after each payment, up to the
    // last, without reopening the popup.
    TaskView* popup = open(0, 100, 100);
    float paid = 0.0f;
    for (const TaskView::Task& task : TaskView::kLadder) {
        SCOPED_TRACE(task.targetLevel);
        ASSERT_TRUE(popup->claimButton->isVisible());
        ASSERT_TRUE(tap("Button_accept"));
        answerVideo(true);
        paid += task.pp;
        EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), paid);
    }
    EXPECT_FLOAT_EQ(paid, 54.0f);
    // Step 9 lies one past the last task, 8, and marks the ladder as finished.
    EXPECT_EQ(taskIndex(), 9);
    EXPECT_EQ(popup->ppText->getString(), "+ $10.00");
    EXPECT_EQ(popup->targetLevelText->getString(), "level 100");
    EXPECT_FALSE(popup->claimButton->isVisible());
    EXPECT_FALSE(tap("Button_accept"));
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 54.0f);
}

TEST_F(TaskViewTest, ClosingReportsTrueAndCloses) {
    open(0, 1, 1);
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

TEST_F(TaskViewTest, AVideoThatEndsAfterThePopupClosedPaysNothing) {
    open(0, 1, 3);
    ASSERT_TRUE(tap("Button_accept"));
    ASSERT_TRUE(tap("Button_Close"));
    frames(2);
    answerVideo(true);
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 0.0f);
    EXPECT_EQ(taskIndex(), 0);
    advance(1.5);
    EXPECT_EQ(gemsEvents, 0);
}

}  // namespace
