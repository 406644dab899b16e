// The daily chests: the day's counters, the free and the video chests, and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/base/Clock.h"
#include "engine/services/Value.h"
#include "home/DailyChestView.h"
#include "rewards/OpenRewardView.h"
#include "platform/SceneEventLog.h"

namespace {

using Lines = std::vector<std::string>;

// Noon of a fixed local day, far from any summer-time switch.
const double kMidnight = zen::Clock::localMidnight(1700000000.0);
// Twelve hours from either midnight, so a test can move the clock by minutes and stay inside the
// same local day.
const double kNoon = kMidnight + 12 * 3600.0;

// Runs the popup on a pinned clock with a known gem balance. Tests store a day's counters, open
// the view, tap it and answer its videos, then compare its labels with the stored settings, since
// the two have to agree.
class DailyChestViewTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        zen::Clock::setNowSource([] { return kNoon; });
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, kStartGems);
    }
    void TearDown() override {
        // The time source is set through a static call and would outlive this fixture, leaving
        // later tests at noon.
        zen::Clock::resetNowSource();
        HomePopupTest::TearDown();
    }

    // Opened the way the home screen opens it: its callback pops it.
    DailyChestView* open() {
        DailyChestView* view = DailyChestView::create();
        EXPECT_NE(view, nullptr);
        // With a callback set, the popup leaves its own removal to it, so the pop here is what
        // takes it off the stack. The recorded results show how often closing was reported.
        view->set([this](bool result) {
            closeResults.push_back(result);
            PopViewManage::getInstance()->popView();
        });
        PopViewManage::getInstance()->pushView(view);
        advance(0.5);
        // The pointer does not own the view: it is good only while the stack, or a RefPtr taken by
        // the test, holds it.
        return view;
    }
    // The day's counters as an earlier session left them.
    static void storeDay(const std::string& openTime, int freeOpened, int videosUsed) {
        // Call this before open(), where the counters are read and perhaps reset. The time is
        // passed as text so that a case can store an empty or unreadable one.
        MYGAMESAPCE::setSettingOptionString(SettingOption::simpleChestOpenTime, openTime);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::simpleChestNum, freeOpened);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::goldChestNum, videosUsed);
    }
    static std::string timeText(double t) { return zen::Value(t).asString(); }
    static int stored(SettingOption option) { return MYGAMESAPCE::getSettingOptionInt(option); }
    static double storedOpenTime() {
        // std::stod throws on empty or unreadable text, so this is for use after the popup has
        // stamped a time.
        return std::stod(MYGAMESAPCE::getSettingOptionString(SettingOption::simpleChestOpenTime));
    }

    static constexpr int kStartGems = 100;
    std::vector<bool> closeResults;
};

TEST_F(DailyChestViewTest, AFirstVisitOfTheDayOffersEveryChestAndRollsTheCountersOver) {
    // 3600 s before midnight is 23:00 yesterday, with the free chest opened and all five videos
    // used, so a counter that survived the roll-over would show.
    storeDay(timeText(kMidnight - 3600.0), 1, 5);
    DailyChestView* view = open();
    EXPECT_EQ(view->timeText->getString(), "Tap to open!");
    EXPECT_FLOAT_EQ(view->timeText->getScale(), 1.0f);
    EXPECT_EQ(view->videoText->getString(), "5/5");
    EXPECT_TRUE(view->videoBadge->isVisible());
    EXPECT_EQ(view->gemsText->getString(), std::to_string(kStartGems));
    EXPECT_EQ(stored(SettingOption::simpleChestNum), 0);
    EXPECT_EQ(stored(SettingOption::goldChestNum), 0);
    // The roll-over itself stamps the time, though no chest has been opened yet. The tolerance
    // allows for the trip through text.
    EXPECT_NEAR(storedOpenTime(), kNoon, 0.001);
}

// A stored opening time is today's when less than one whole second lies between it and
// midnight; anything unreadable counts as the distant past.
TEST_F(DailyChestViewTest, TheDayRollsOverOnlyWhenTheFreeChestWasOpenedBeforeToday) {
    struct Case {
        const char* what;
        std::string openTime;
        bool rollsOver;
    };
    // The gap to midnight counts in whole seconds: 0.4 becomes 0 and is still today, while 1.0
    // stays 1 and is earlier.
    const std::vector<Case> cases = {
        {"this morning", timeText(kMidnight + 60.0), false},
        {"0.4 s before midnight", timeText(kMidnight - 0.4), false},
        {"1 s before midnight", timeText(kMidnight - 1.0), true},
        {"never", "", true},
        {"not a number", "yesterday", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeDay(c.openTime, 1, 3);
        DailyChestView* view = open();
        EXPECT_EQ(view->timeText->getString(), c.rollsOver ? "Tap to open!" : "Reset tomorrow");
        EXPECT_FLOAT_EQ(view->timeText->getScale(), c.rollsOver ? 1.0f : 0.72f);
        // Three videos were stored as used and the label counts those left, so a kept day shows 5
        // - 3 = 2.
        EXPECT_EQ(view->videoText->getString(), c.rollsOver ? "5/5" : "2/5");
        EXPECT_EQ(stored(SettingOption::simpleChestNum), c.rollsOver ? 0 : 1);
        EXPECT_EQ(stored(SettingOption::goldChestNum), c.rollsOver ? 0 : 3);
        PopViewManage::getInstance()->clearView();
    }
    EXPECT_EQ(std::count_if(logLines_.begin(), logLines_.end(),
                            [](const std::string& line) {
                                return line.find("stored time 'yesterday' is not a number") !=
                                       std::string::npos;
                            }),
              1);
}

// Six gems, or twelve with the popup's doubling video; once opened it stays opened today.
TEST_F(DailyChestViewTest, TheFreeChestGivesSixGemsOrTwelveWithItsVideoOnceADay) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "collected");
        storeDay("", 0, 0);
        // The first pass leaves 106 gems behind, so the second needs its balance set again.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, kStartGems);
        host_->calls.clear();
        DailyChestView* view = open();
        const double openedAt = kNoon + 120.0;
        // Two minutes after the popup opened, so that the stamp made on opening and the one made
        // when the reward closes can be told apart below.
        zen::Clock::setNowSource([openedAt] { return openedAt; });

        ASSERT_TRUE(tap("Image_free"));
        advance(0.5);
        EXPECT_EQ(topViewType(), OpenRewardView::kViewTypeId);
        // Counted as soon as the chest opens, before any gems are collected, so leaving the reward
        // early cannot win a second chest.
        EXPECT_EQ(stored(SettingOption::simpleChestNum), 1);
        EXPECT_EQ(view->timeText->getString(), "Tap to open!") << "changes when the popup closes";
        if (doubled) {
            ASSERT_TRUE(tap("Button_double"));
            // The leading 1 marks a video watched for a reward; the interstitial asked for on
            // closing is logged with 0.
            EXPECT_EQ(adsShown(), Lines{"1 Ordinaryboxads"});
            answerVideo(true);
        } else {
            // The collect button has to be waited for, while the doubling video can be asked for
            // at once.
            advance(OpenRewardView::kCollectButtonDelay);
            ASSERT_TRUE(tap("Button_collect"));
        }
        const int gems = doubled ? 12 : 6;
        EXPECT_EQ(MYGAMESAPCE::getGems(), kStartGems + gems);
        advance(OpenRewardView::kGemsDoneDelay + 0.1);

        EXPECT_EQ(stackDepth(), 1) << "only the daily chest is left";
        EXPECT_EQ(view->gemsText->getString(), std::to_string(kStartGems + gems));
        EXPECT_EQ(view->timeText->getString(), "Reset tomorrow");
        EXPECT_FLOAT_EQ(view->timeText->getScale(), 0.72f);
        EXPECT_NEAR(storedOpenTime(), openedAt, 0.001) << "stamped when its popup closed";
        if (doubled) {
            const Lines events = hostEvents();
            EXPECT_NE(
                std::find(events.begin(), events.end(),
                          "WatchDailyOrdinaryBoxAward||" + SceneEventLog::value(12.0f) + "||"),
                events.end());
        }

        ASSERT_TRUE(tap("Image_free"));
        advance(0.5);
        EXPECT_EQ(stackDepth(), 1) << "a second free chest today opens nothing";
        EXPECT_EQ(stored(SettingOption::simpleChestNum), 1);
        EXPECT_EQ(MYGAMESAPCE::getGems(), kStartGems + gems);
        PopViewManage::getInstance()->clearView();
        zen::Clock::setNowSource([] { return kNoon; });
    }
}

TEST_F(DailyChestViewTest, FiveVideoChestsGiveSeventyFiveGemsAndThenResetTomorrow) {
    DailyChestView* view = open();
    // The loop variable is the count expected after this round's video: in round 2 the store holds
    // 2, the label reads "3/5" and the balance is 100 + 30 = 130.
    for (int used = 1; used <= DailyChestView::kVideoChestsPerDay; ++used) {
        SCOPED_TRACE(used);
        host_->calls.clear();
        ASSERT_TRUE(tap("Image_video"));
        EXPECT_EQ(adsShown(), Lines{"1 dailyBox"});
        answerVideo(true);
        EXPECT_EQ(stored(SettingOption::goldChestNum), used);
        EXPECT_EQ(view->getVideoChestsUsed(), used);
        EXPECT_EQ(topViewType(), OpenRewardView::kViewTypeId) << "opened at once";
        const Lines events = hostEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "WatchDailyGoldenBoxAward||||"), 1);
        // No collect button is tapped here: the reward pays and closes by itself within this wait.
        advance(OpenRewardView::kGemsDoneDelay + 0.5);
        EXPECT_EQ(stackDepth(), 1);
        EXPECT_EQ(view->gemsText->getString(), std::to_string(kStartGems + 15 * used));
        if (used < DailyChestView::kVideoChestsPerDay) {
            EXPECT_EQ(view->videoText->getString(),
                      std::to_string(DailyChestView::kVideoChestsPerDay - used) + "/5");
            EXPECT_TRUE(view->videoBadge->isVisible());
        }
    }
    EXPECT_EQ(MYGAMESAPCE::getGems(), kStartGems + 75);
    EXPECT_EQ(view->videoText->getString(), "Reset tomorrow");
    EXPECT_FLOAT_EQ(view->videoText->getScale(), 0.68f);
    EXPECT_FALSE(view->videoBadge->isVisible());

    host_->calls.clear();
    tapWhere(view->videoChestButton);
    EXPECT_TRUE(adsShown().empty()) << "no sixth video today";
}

// A video that was not watched, or whose answer comes after the popup closed (whether or not
// something still holds the popup), opens and counts nothing.
TEST_F(DailyChestViewTest, AVideoChestOpensOnlyForAVideoWatchedWhileThePopupIsUp) {
    struct Case {
        const char* what;
        bool watched;
        bool closeFirst;
        bool keepAlive;
    };
    const std::vector<Case> cases = {
        {"not watched", false, false, false},
        {"answered after closing", true, true, false},
        {"answered after closing, popup still held", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->calls.clear();
        // Dropping this reference leaves the stack as the view's holder, so closing lets the view
        // go; keeping it leaves a closed view alive. The last case therefore fails if a late
        // answer is judged merely by whether the view still exists.
        zen::RefPtr<DailyChestView> held(open());
        if (!c.keepAlive) held = nullptr;
        ASSERT_TRUE(tap("Image_video"));
        if (c.closeFirst) {
            ASSERT_TRUE(tap("Button_back"));
        }
        answerVideo(c.watched);
        advance(0.5);
        EXPECT_EQ(stored(SettingOption::goldChestNum), 0);
        EXPECT_EQ(MYGAMESAPCE::getGems(), kStartGems);
        EXPECT_NE(topViewType(), OpenRewardView::kViewTypeId);
        for (const std::string& event : hostEvents())
            EXPECT_NE(event, "WatchDailyGoldenBoxAward||||");
        PopViewManage::getInstance()->clearView();
    }
}

// Only from the second daily chest of a run does closing ask for an interstitial; a popup
// without a close callback closes itself and asks for none.
TEST_F(DailyChestViewTest, TheFirstDailyChestOfARunClosesWithoutAnInterstitial) {
    EXPECT_FALSE(DailyChestView::hasOneClosed());
    open();
    ASSERT_TRUE(tap("Button_back"));
    EXPECT_EQ(closeResults, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_TRUE(adsShown().empty());
    EXPECT_TRUE(DailyChestView::hasOneClosed());

    open();
    ASSERT_TRUE(tap("Button_back"));
    EXPECT_EQ(closeResults, (std::vector<bool>{true, true}));
    // The calls were not cleared after the first closing, so this single entry also shows that the
    // first one asked for nothing.
    EXPECT_EQ(adsShown(), Lines{"0 dailyboxDisplay"});

    host_->calls.clear();
    PopViewManage::getInstance()->pushView(DailyChestView::create());
    advance(0.5);
    ASSERT_TRUE(tap("Button_back"));
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_TRUE(adsShown().empty());
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

}  // namespace
