// The sign-in calendar: claims, the double video, the day it resumes at, and its interstitials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/SignLayer.h"

namespace {

using Lines = std::vector<std::string>;

// Mid-afternoon of some day, so "yesterday" and "today" are plain offsets from local midnight.
constexpr double kNow = 1766482125.5;
constexpr double kDay = 24 * 3600;

// Tint expected on both the claim and the double button once today's reward is gone.
const zen::Color3B kGrey(120, 120, 120);
// Tint expected on the background of a stamped cell. It differs from the button grey, so the two
// must not be swapped.
const zen::Color3B kClaimedGrey(185, 185, 185);

// Drives a real SignLayer through taps and a fixed clock. Progress is written to the settings
// before the popup opens, and results are read back from the settings, the cells and the counters
// of the base fixture.
class SignLayerTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        // Freezes wall time at kNow, so "today" cannot change while a test runs. Animation time
        // moves separately, through advance().
        zen::Clock::setNowSource([] { return kNow; });
        midnight_ = zen::Clock::localMidnight(kNow);
    }
    void TearDown() override {
        // Drops the fixture's reference to the popup before the base class tears its environment
        // down.
        view_ = nullptr;
        HomePopupTest::TearDown();
        zen::Clock::resetNowSource();
    }

    // The stored progress: days claimed in this cycle, and when the last claim was made
    // (seconds after today's midnight; negative is before today).
    void storeProgress(int signDay, double lastClaimFromMidnight) {
        MYGAMESAPCE::setSettingOptionInt(SettingOption::signDay, signDay);
        MYGAMESAPCE::setSettingOptionString(
            SettingOption::lastSignTime, zen::Value(midnight_ + lastClaimFromMidnight).asString());
    }

    // Pushed the way the home screen pushes it, with a close callback that pops it.
    SignLayer* open() {
        view_ = SignLayer::create();
        EXPECT_NE(view_.get(), nullptr);
        // closes counts calls of this callback, not pops. The callback pops whatever is on top of
        // the stack, so a second call could remove a different popup, which is why tests check the
        // count as well as the depth.
        view_->closeCallback = [this] {
            ++closes;
            PopViewManage::getInstance()->popView();
        };
        PopViewManage::getInstance()->pushView(view_.get());
        advance(0.4);  // the pop-in
        return view_.get();
    }

    // Which cells wear the claimed stamp, as a string of 1 (stamped) and 0.
    std::string stamps() const {
        std::string out;
        for (zen::Node* cell : view_->dayNodes)
            out += cell->findDescendantByName("check")->isVisible() ? '1' : '0';
        return out;
    }
    // Days count from 1 while dayNodes counts from 0. The part must name a zen::Text node inside
    // the cell.
    std::string cellText(int day, const std::string& part) const {
        return dynamic_cast<zen::Text*>(view_->dayNodes[day - 1]->findDescendantByName(part))
            ->getString();
    }
    zen::Color3B cellTint(int day) const {
        return view_->dayNodes[day - 1]->findDescendantByName("bg")->getColor();
    }
    static int signDay() { return MYGAMESAPCE::getSettingOptionInt(SettingOption::signDay); }
    // Checks only the lower bound, against the midnight taken in SetUp. That value does not follow
    // when a test moves the clock forward.
    bool lastClaimIsToday() const {
        const double then =
            zen::Value(MYGAMESAPCE::getSettingOptionString(SettingOption::lastSignTime)).asDouble();
        return then >= midnight_;
    }

    double midnight_ = 0;
    // A counted reference, so the popup stays readable after the stack has let go of it.
    zen::RefPtr<SignLayer> view_;
    int closes = 0;
};

TEST_F(SignLayerTest, TheFirstClaimEverPaysDayOneStampsItAndClosesASecondLater) {
    SignLayer* view = open();
    for (int day = 1; day <= SignLayer::kDays; ++day) {
        EXPECT_EQ(cellText(day, "num"), "X" + std::to_string(SignLayer::kDayGems[day - 1]));
        EXPECT_EQ(cellText(day, "id"), std::to_string(day));
        EXPECT_EQ(cellTint(day), zen::Color3B::WHITE);
    }
    // Fixed amounts back up the loop above, which compares the cells with the layer's own table
    // and would accept a wrong value in it.
    EXPECT_EQ(cellText(3, "num"), "X100");
    EXPECT_EQ(cellText(7, "num"), "X200");
    EXPECT_EQ(stamps(), "0000000");
    EXPECT_TRUE(view->decoration->isVisible());
    EXPECT_FALSE(view->isClaimedToday());

    ASSERT_TRUE(tap("text_collect"));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 20);
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(signDay(), 1);
    EXPECT_TRUE(lastClaimIsToday());
    EXPECT_EQ(stamps(), "1000000");
    EXPECT_EQ(cellTint(1), kClaimedGrey);
    EXPECT_EQ(cellTint(2), zen::Color3B::WHITE);
    EXPECT_FALSE(view->collectButton->isEnabled());
    // The two buttons are locked in different ways: the claim button is disabled, while the double
    // button stops taking touches and is dimmed.
    EXPECT_FALSE(view->doubleButton->isTouchEnabled());
    EXPECT_EQ(view->doubleButton->getOpacity(), SignLayer::kClaimedButtonOpacity);

    // The close button during that second must not close (and pop) a second time.
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(closes, 1);
    // Runs past the one-second close that the claim scheduled, so a leftover timer would show up
    // as a second close.
    advance(1.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_TRUE(adsShown().empty()) << "the first sign-in popup of a run shows no interstitial";
    EXPECT_EQ(MYGAMESAPCE::getGems(), 20);
}

TEST_F(SignLayerTest, TheClaimClosesAfterOneSecond) {
    open();
    ASSERT_TRUE(tap("text_collect"));
    advance(0.9);
    EXPECT_EQ(closes, 0);
    // The total is now 1.1 seconds. Together with the check at 0.9 this brackets the delay without
    // depending on the exact frame.
    advance(0.2);
    EXPECT_EQ(closes, 1);
}

TEST_F(SignLayerTest, AWatchedDoubleVideoOnDayThreePays200) {
    // Two days claimed, the last one yesterday, so day 3 is next. Its 100 gems become 200 through
    // the video.
    storeProgress(2, -3600);
    SignLayer* view = open();
    ASSERT_TRUE(tap("Button_double"));
    EXPECT_EQ(adsShown(), Lines{"1 signin"});
    answerVideo(false);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0) << "an unwatched video leaves the day claimable";
    EXPECT_FALSE(view->isClaimedToday());

    ASSERT_TRUE(tap("Button_double"));
    answerVideo(true);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 200);
    EXPECT_EQ(signDay(), 3);
    EXPECT_EQ(stamps(), "1110000");
    // One entry after two videos: only the watched one reports the bonus to the host.
    EXPECT_EQ(hostEvents(), Lines{"WatchDailyDoubleBonus||||"});
    int doubleEvents = 0;
    for (const std::string& line : analytics())
        if (line == "event [\"signDoubleVideo\"]") ++doubleEvents;
    // Counts both taps, so this event does not depend on the video being watched.
    EXPECT_EQ(doubleEvents, 2);

    // A late second answer pays nothing more, and the claim asks for no interstitial.
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    advance(1.1);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 200);
    EXPECT_EQ(adsShown(), (Lines{"1 signin", "1 signin"}));
}

TEST_F(SignLayerTest, ReopenedOnTheDayOfAClaimNothingMoreCanBeClaimed) {
    storeProgress(3, 60);
    SignLayer* view = open();
    EXPECT_TRUE(view->isClaimedToday());
    EXPECT_EQ(stamps(), "1110000");
    EXPECT_EQ(cellTint(3), kClaimedGrey);
    EXPECT_EQ(cellTint(4), zen::Color3B::WHITE);
    EXPECT_EQ(view->collectButton->getColor(), kGrey);
    EXPECT_EQ(view->doubleButton->getColor(), kGrey);
    EXPECT_FALSE(view->collectButton->isEnabled());
    EXPECT_FALSE(view->doubleButton->isTouchEnabled());

    // The tap results are not asserted because both buttons are locked. What matters is that gems,
    // day, ads and closes stay unchanged.
    tap("text_collect");
    tap("Button_double");
    advance(1.5);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
    EXPECT_EQ(signDay(), 3);
    EXPECT_TRUE(adsShown().empty());
    EXPECT_EQ(closes, 0);
}

TEST_F(SignLayerTest, TheCalendarResumesWhereTheLastClaimLeftIt) {
    struct Case {
        const char* name;
        int signDay;
        double lastClaim;  // seconds after today's midnight
        const char* stampsBefore;
        bool claimable;
        int gems;  // credited by a tap on the claim button
        int signDayAfter;
    };
    // After day 7 the stamps stay until the day ends, then the cycle restarts: stored 7 from
    // yesterday shows none, pays 20 and stores 1. Skipped days do not reset progress: stored 4
    // from three days ago pays day 5's 60. The rows at -1.0 and -0.4 seconds pin the day boundary
    // between them.
    const std::vector<Case> cases = {
        {"seventh claim yesterday: a new cycle", 7, -3600, "0000000", true, 20, 1},
        {"seventh claim today: all stamped", 7, 3600, "1111111", false, 0, 7},
        {"two days skipped after day 4", 4, -3 * kDay + 3600, "1111000", true, 60, 5},
        {"one second before midnight is yesterday", 2, -1.0, "1100000", true, 100, 3},
        {"0.4 s before midnight still counts as today", 2, -0.4, "1100000", false, 0, 2},
        {"a stored day below zero starts at day 1", -3, -kDay, "0000000", true, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeProgress(c.signDay, c.lastClaim);
        // Gems add up across the rows because they share one fixture, so each row checks the
        // difference. The fourth row, for instance, starts at 80 and ends at 180.
        const int gemsBefore = MYGAMESAPCE::getGems();
        SignLayer* view = open();
        EXPECT_EQ(stamps(), c.stampsBefore);
        EXPECT_EQ(view->isClaimedToday(), !c.claimable);
        tap("text_collect");
        EXPECT_EQ(MYGAMESAPCE::getGems() - gemsBefore, c.gems);
        EXPECT_EQ(signDay(), c.signDayAfter);
        if (c.claimable) {
            // The stamps must form an unbroken run from day 1 up to the new day, such as "11111"
            // after the claim of day 5.
            EXPECT_EQ(stamps().substr(0, c.signDayAfter), std::string(c.signDayAfter, '1'));
        }
        // The delayed close of a claim has not fired yet, and a row without a claim has none, so
        // the stack is emptied by hand before the next row opens.
        PopViewManage::getInstance()->clearView();
        advance(0.1);
    }
}

TEST_F(SignLayerTest, OnlyPopupsAfterTheFirstOfTheRunRequestTheInterstitial) {
    open();
    ASSERT_TRUE(tap("Button_Close"));
    advance(0.1);
    EXPECT_TRUE(adsShown().empty());
    // The flag is static and outlives the popup, which is how the next popup knows it is not the
    // first.
    EXPECT_TRUE(SignLayer::anyClosedThisRun());
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0) << "closing without a claim changes nothing";
    EXPECT_EQ(signDay(), 0);

    open();
    ASSERT_TRUE(tap("text_collect"));
    // Checked before time advances: the interstitial is requested at the tap, not at the delayed
    // close.
    EXPECT_EQ(adsShown(), Lines{"0 signinDisplay"});
    advance(1.1);

    // Tomorrow: the claim by video asks for none (the reward step never does), the close does.
    zen::Clock::setNowSource([] { return kNow + kDay; });
    open();
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(adsShown(), (Lines{"0 signinDisplay", "0 signinDisplay"}));
    // The same day can still be claimed, because closing without a claim stored nothing.
    open();
    ASSERT_TRUE(tap("Button_double"));
    answerVideo(true);
    advance(1.1);
    // The last entry is the reward video itself. The claim and its delayed close add no
    // interstitial.
    EXPECT_EQ(adsShown(), (Lines{"0 signinDisplay", "0 signinDisplay", "1 signin"}));
    // Day 1 paid 20 through the plain claim and day 2 paid 60 through the video.
    EXPECT_EQ(MYGAMESAPCE::getGems(), 20 + 60);
}

TEST_F(SignLayerTest, WithoutACloseCallbackThePopupClosesItself) {
    // Built by hand because open() would install a close callback, and this test needs the popup
    // without one.
    view_ = SignLayer::create();
    PopViewManage::getInstance()->pushView(view_.get());
    advance(0.4);
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

}  // namespace
