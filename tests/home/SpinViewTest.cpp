// The lucky spin: prize odds, where the wheel stops, its motion and clicks, the day's five spins,
// the reward popup and the interstitial.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "board/RandomSources.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/base/Clock.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/services/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/OpenRewardView.h"
#include "home/SpinView.h"

namespace {

using Lines = std::vector<std::string>;
using Status = SpinView::Status;

// Every clock read during a test returns this one instant, so which day a stored spin count
// belongs to doesn't depend on when the tests run.
constexpr double kNow = 1766482125.5;
constexpr double kDay = 24 * 3600;
const zen::Color3B kGrey(120, 120, 120);

// Runs the popup against a frozen clock and seeded random draws, so each test replays exactly.
// Tests set the stored count and the seed before creating a view, then drive it by taps and
// frames.
class SpinViewTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        zen::Clock::setNowSource([] { return kNow; });
        midnight_ = zen::Clock::localMidnight(kNow);
        seedDraws(1);
    }
    void TearDown() override {
        // The fixture lets go of its view before the base class tears down the environment it
        // lived in.
        view_ = nullptr;
        HomePopupTest::TearDown();
        // The shared source holds a plain pointer to generator_, a member of this fixture, so it
        // has to be cleared before the fixture is destroyed.
        RandomSources::setSharedGenerator(nullptr);
        RandomSources::setSeedSource({});
        zen::Clock::resetNowSource();
    }

    // Both the shared draws and the pool's shuffle replay from `seed`.
    void seedDraws(std::uint32_t seed) {
        // Reseeding rewinds the sequence: two views created after the same seed, and used in the
        // same order, get the same amounts, pool and result.
        generator_.seed(seed);
        RandomSources::setSharedGenerator(&generator_);
        RandomSources::setSeedSource([seed] { return seed; });
    }
    // Spins already used today (the count's day is today unless told otherwise).
    void storeSpins(int used, double countDayFromMidnight = 60) {
        // The view reads the count and its time stamp from the settings, so call this before
        // open(). A negative offset puts the stamp before today's midnight: -60 is 23:59
        // yesterday.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::spinCount, used);
        MYGAMESAPCE::setSettingOptionString(
            SettingOption::spinCurTime, zen::Value(midnight_ + countDayFromMidnight).asString());
    }

    SpinView* open() {
        view_ = SpinView::create();
        EXPECT_NE(view_.get(), nullptr);
        // With a callback set, closing is left to the callback, so it has to pop the view as well
        // as count the close.
        view_->closeCallback = [this] {
            ++closes;
            PopViewManage::getInstance()->popView();
        };
        PopViewManage::getInstance()->pushView(view_.get());
        advance(0.4);
        return view_.get();
    }

    // A popup whose next spin wins `wanted`: the first seed whose draws give it, found on a
    // copy that makes the same draws, then replayed for the popup.
    SpinView* openWinning(int wanted) {
        // The probe must use the random draws in the same order as the real popup: create, then
        // spin. A test should therefore make the spin its first action after this returns. The
        // probe is removed before a frame runs, so its wheel never stops and no spin is stored for
        // it.
        for (std::uint32_t seed = 1; seed < 500; ++seed) {
            seedDraws(seed);
            zen::RefPtr<SpinView> probe(SpinView::create());
            scene_->addChild(probe.get());
            probe->spinStart();
            const int result = probe->getResult();
            probe->removeFromParent();
            if (result != wanted) continue;
            seedDraws(seed);
            return open();
        }
        ADD_FAILURE() << "no seed below 500 wins " << wanted;
        return nullptr;
    }

    // Frames of 1/60 s until the wheel stops; the speeds seen on the way.
    std::vector<float> turnUntilStopped() {
        std::vector<float> speeds;
        // The limit of 1200 frames, 20 seconds of game time, ends the loop even if the wheel never
        // stops; the caller's own checks then fail instead of the test hanging.
        for (int i = 0; i < 60 * 20 && view_->getStatus() == Status::Turning; ++i) {
            frame();
            speeds.push_back(view_->getSpeed());
        }
        return speeds;
    }

    // Reads the stored setting, not the view, so it shows what a newly opened popup would find.
    int spinsStored() const { return MYGAMESAPCE::getSettingOptionInt(SettingOption::spinCount); }

    double midnight_ = 0;
    std::mt19937 generator_;
    // Holding a reference keeps the popup readable after it has left the stack, until the next
    // open() replaces it.
    zen::RefPtr<SpinView> view_;
    // Counts over the whole test; open() doesn't reset it, so a second popup's close makes it 2.
    int closes = 0;
};

TEST_F(SpinViewTest, EverySegmentIsWonAboutAnEighthOfTheTime) {
    constexpr int kSpins = 1600;
    std::map<int, int> wins;
    for (int i = 0; i < kSpins; ++i) {
        // A fixed seed for each round makes the counts below the same on every run, so the
        // tolerance can't fail by chance now and then.
        seedDraws(1000 + i);
        zen::RefPtr<SpinView> view(SpinView::create());
        scene_->addChild(view.get());
        if (i == 0) {
            std::map<int, int> pool;
            for (int id : view->getPrizePool()) ++pool[id];
            EXPECT_EQ(view->getPrizePool().size(), 40u);
            // Eight ids at five each fill all 40 places, so together with the size check this also
            // rules out any id outside 1 to 8.
            for (int id = 1; id <= SpinView::kSegments; ++id) EXPECT_EQ(pool[id], 5) << id;
        }
        for (const SpinView::SpinInfo& segment : view->getSegments()) {
            EXPECT_GE(segment.amount, SpinView::kMinAmount);
            EXPECT_LE(segment.amount, SpinView::kMaxAmount);
        }
        view->spinStart();
        // The result is already settled when spinStart() returns; no frame has to run, which keeps
        // 1600 rounds cheap.
        ++wins[view->getResult()];
        view->removeFromParent();
    }
    // The map holds only ids that were won, so eight entries, each within 1 to 8, mean that no
    // segment was missed.
    EXPECT_EQ(wins.size(), 8u);
    for (const auto& [id, count] : wins) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 8);
        // An eighth is 200; four standard deviations (13.2 each) either side.
        EXPECT_NEAR(count, kSpins / 8, 53) << "segment " << id;
    }
}

TEST_F(SpinViewTest, TheWheelStopsExactlyOnTheWonSegment) {
    struct Case {
        int result;
        float stop;
    };
    // The three stops fit 720 + (8 - id) * 45: segment 8 stops after two full turns, segment 1
    // goes 7 * 45 = 315 degrees further to 1035, and segment 4 goes 180 further to 900.
    for (const Case& c : {Case{8, 720.0f}, Case{1, 1035.0f}, Case{4, 900.0f}}) {
        SCOPED_TRACE("segment " + std::to_string(c.result));
        EXPECT_FLOAT_EQ(SpinView::targetAngleFor(c.result), c.stop);
        // The case before left a count of 1, and each case expects exactly one stored spin at its
        // end.
        storeSpins(0);
        SpinView* view = openWinning(c.result);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(tap("spinButton"));
        EXPECT_EQ(view->getResult(), c.result);
        EXPECT_EQ(view->getTargetAngle(), c.stop);
        EXPECT_EQ(view->getStatus(), Status::Turning);
        EXPECT_EQ(view->spinButton->getColor(), kGrey);
        EXPECT_FALSE(view->spinButton->isTouchEnabled());

        int clicks = 0;
        float fastest = 0;
        std::vector<float> speeds;
        // A click is the pointer starting to swing out again: its rotation turns from rising
        // (or resting) to falling.
        float lastPointer = 0;
        bool falling = false;
        int afterStop = 0;  // frames for the last click to swing out
        for (int i = 0; i < 60 * 20 && afterStop < 10; ++i) {
            frame();
            // While the wheel turns, the left side is true and afterStop stays 0. The first frame
            // after the stop still records its speed and makes afterStop 1; the next nine only
            // watch the pointer.
            if (view->getStatus() == Status::Turning || afterStop++ == 0) {
                speeds.push_back(view->getSpeed());
                fastest = std::max(fastest, view->getSpeed());
            }
            const float pointerNow = view->pointer->getRotation();
            const bool nowFalling = pointerNow < lastPointer;
            // Only the change to falling counts, so a swing that lasts several frames is one
            // click.
            if (nowFalling && !falling) ++clicks;
            falling = nowFalling;
            lastPointer = pointerNow;
        }
        // Exact equality on purpose: the wheel has to end on the target itself, not merely close
        // to it after adding up frame steps.
        EXPECT_EQ(view->getCurrentAngle(), c.stop);
        EXPECT_EQ(view->dial->getRotation(), c.stop);
        // The won segment's label now sits straight above the wheel's centre, under the pointer.
        const zen::Node* label = view->getNodeByName("amount_" + std::to_string(c.result));
        ASSERT_NE(label, nullptr);
        const zen::Vec2 centre = zen::testing::worldCentre(view->dial);
        const zen::Vec2 at = zen::testing::worldCentre(label);
        EXPECT_NEAR(at.x, centre.x, 1.0f);
        EXPECT_GT(at.y, centre.y);
        EXPECT_LT(at.y, zen::testing::worldCentre(view->pointer).y);
        EXPECT_FLOAT_EQ(fastest, SpinView::kCruiseSpeed);
        // 720 deg/s^2 for half a second reaches the cruise.
        ASSERT_GT(speeds.size(), 31u);
        // Index 14 is the fifteenth frame: 15 * 720 / 60 = 180 degrees per second. The small
        // tolerance allows for rounding in the repeated additions.
        EXPECT_NEAR(speeds[14], 15 * SpinView::kAcceleration / 60, 1e-3);
        EXPECT_FLOAT_EQ(speeds[30], SpinView::kCruiseSpeed);
        EXPECT_LT(speeds.back(), 20.0f) << "braked before the stop";
        // One click per pin passed: one every 24 degrees from 12.
        EXPECT_EQ(clicks, static_cast<int>((c.stop + 12) / 24)) << "clicks";
        EXPECT_EQ(view->getStatus(), Status::ReadyAgain);
        EXPECT_EQ(view->spinButton->getColor(), zen::Color3B::WHITE);
        EXPECT_TRUE(view->light->isVisible());
        EXPECT_EQ(spinsStored(), 1);
        // Only ten frames have passed since the stop, so the stack is cleared before the reward
        // popup is due and the next case starts with nothing on it.
        PopViewManage::getInstance()->clearView();
        advance(0.1);
    }
}

TEST_F(SpinViewTest, TheNextSpinStartsFromTheStopAngleModulo360) {
    // Segment 1 leaves a remainder after whole turns; segment 8 stops at 720, which would reduce
    // to 0 and look the same as a plain reset.
    SpinView* view = openWinning(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(tap("spinButton"));
    turnUntilStopped();
    ASSERT_EQ(view->getCurrentAngle(), 1035.0f);
    // Still within the half second before the reward popup covers the wheel.
    ASSERT_TRUE(tap("spinButton"));
    EXPECT_EQ(view->getStatus(), Status::Turning);
    // 1035 - 2 * 360 = 315: the dial looks unmoved, while the angle is small again for the next
    // target.
    EXPECT_EQ(view->getCurrentAngle(), 315.0f);
    EXPECT_FALSE(view->light->isVisible());
    turnUntilStopped();
    EXPECT_EQ(view->getCurrentAngle(), view->getTargetAngle());
    EXPECT_EQ(spinsStored(), 2);
}

TEST_F(SpinViewTest, TheWinGoesToTheRewardPopupAndTheBalanceShowsItAfterwards) {
    SpinView* view = open();
    EXPECT_EQ(view->gemsText->getString(), "0");
    EXPECT_EQ(view->getLights()->getAnimationName(0), "default");
    EXPECT_EQ(view->getLights()->getParent(), view->lightsHolder);
    EXPECT_EQ(view->getLights()->getPosition(), zen::Vec2(300, 300));
    EXPECT_FALSE(view->light->isVisible());

    ASSERT_TRUE(tap("spinButton"));
    turnUntilStopped();
    int won = 0;
    for (const SpinView::SpinInfo& segment : view->getSegments())
        if (segment.id == view->getResult()) won = segment.amount;
    // The two waits bracket the half-second delay: at 0.45 s the wheel is still on top, at 0.55 s
    // the reward popup is.
    advance(0.45);
    EXPECT_EQ(topViewType(), SpinView::kViewTypeId);
    advance(0.1);
    ASSERT_EQ(topViewType(), OpenRewardView::kViewTypeId);

    advance(3.3);
    ASSERT_TRUE(tap("Button_collect"));
    // The gems are credited by the tap itself; the wheel's balance text is checked later, once
    // that popup is on top again.
    EXPECT_EQ(MYGAMESAPCE::getGems(), won);
    advance(3.1);
    EXPECT_EQ(topViewType(), SpinView::kViewTypeId) << "the reward popup popped itself off";
    EXPECT_EQ(view->gemsText->getString(), std::to_string(won));
    EXPECT_FALSE(view->light->isVisible());
    EXPECT_EQ(adsShown(), Lines{}) << "collecting without the video";
}

TEST_F(SpinViewTest, FiveSpinsADayAndThenResetTomorrow) {
    struct Case {
        const char* name;
        int stored;
        double countDay;  // seconds after today's midnight
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"four used today", 4, 60, "Spin(1/5)"},
        {"five used today", 5, 60, "Spin(0/5)"},
        {"five used yesterday", 5, -60, "Spin(5/5)"},
        {"never spun", 0, -kNow, "Spin(5/5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the "never spun" case the stamp is midnight minus now, a value at or below zero and
        // so long before today.
        storeSpins(c.stored, c.countDay);
        SpinView* view = open();
        EXPECT_EQ(view->spinText->getString(), c.shown);
        EXPECT_EQ(view->getStatus(), Status::Ready);
        // Opening the popup is enough to start a new day: the count goes back to 0 and the stamp
        // moves to today without a spin.
        if (c.countDay < 0) {
            EXPECT_EQ(spinsStored(), 0) << "the count starts again on a new day";
            const double stamped =
                zen::Value(MYGAMESAPCE::getSettingOptionString(SettingOption::spinCurTime))
                    .asDouble();
            EXPECT_GE(stamped, midnight_);
        }
        PopViewManage::getInstance()->clearView();
        advance(0.1);
    }

    storeSpins(4);
    SpinView* view = open();
    ASSERT_TRUE(tap("spinButton"));
    EXPECT_EQ(view->spinText->getString(), "Spin(0/5)");
    EXPECT_EQ(spinsStored(), 4) << "the count is stored when the wheel stops";
    turnUntilStopped();
    EXPECT_EQ(spinsStored(), 5);
    // The fifth stop ends in UsedUp instead of ReadyAgain, so the button stays grey and
    // untouchable.
    EXPECT_EQ(view->getStatus(), Status::UsedUp);
    EXPECT_EQ(view->spinButton->getColor(), kGrey);
    EXPECT_FALSE(view->spinButton->isTouchEnabled());
    PopViewManage::getInstance()->clearView();
    advance(0.1);

    storeSpins(5);
    view = open();
    // A popup opened with no spins left still starts as Ready with a live button; the refusal
    // comes at the tap, as a toast.
    ASSERT_TRUE(tap("spinButton"));
    EXPECT_EQ(stackToasts(), Lines{"Reset tomorrow!"});
    EXPECT_EQ(view->getStatus(), Status::Ready);
    EXPECT_EQ(view->spinText->getString(), "Spin(0/5)");
    // Had a spin begun, ten frames of acceleration would have moved the wheel visibly away from 0.
    frames(10);
    EXPECT_EQ(view->getCurrentAngle(), 0.0f) << "the wheel stays";
    EXPECT_EQ(spinsStored(), 5);
}

TEST_F(SpinViewTest, PointerClicksShortenWithSpeedAndASlowOrStoppedWheelTakesATenth) {
    struct Case {
        float speed;
        float half;  // seconds for each half of a click
    };
    const std::vector<Case> cases = {
        {0.0f, 0.1f},               // 24 / 0 is forever
        {100.0f, 0.1f},             // 0.24 s to the next pin is slow
        {120.0f, 0.1f},             // exactly 0.2 s is not slow
        {360.0f, 24.0f / 360 / 2},  // cruising
        {1000.0f, 0.025f},          // never faster than 0.05 s a pin
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SpinView::pointerClickSeconds(c.speed), c.half) << c.speed;
}

TEST_F(SpinViewTest, TheBackButtonAsksForTheInterstitialFromTheSecondPopupOfTheRun) {
    open();
    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(closes, 1);
    advance(0.1);
    EXPECT_TRUE(adsShown().empty());
    // The flag belongs to the class, not to one view, so it outlives the popup just closed and
    // lets the next one know it isn't the first.
    EXPECT_TRUE(SpinView::anyClosedThisRun());

    SpinView* view = open();
    ASSERT_TRUE(tap("spinButton"));
    frames(5);
    // The tap's own answer is ignored here; what matters is that the close count stays at 1.
    tap("backButton");
    EXPECT_EQ(closes, 1) << "leaving while the wheel turns would lose the win";
    turnUntilStopped();
    EXPECT_EQ(view->getStatus(), Status::ReadyAgain);
    tap("backButton");
    EXPECT_EQ(closes, 1) << "nor just before the reward popup opens";
    // Goes past the half-second delay, so the view popped next is the reward popup and the wheel
    // is back on top for the last tap.
    advance(0.6);
    PopViewManage::getInstance()->popView();  // the reward popup, left by the back key
    ASSERT_TRUE(tap("backButton"));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(adsShown(), Lines{"0 rollerDisplay"});
}

TEST_F(SpinViewTest, WithoutACloseCallbackTheBackButtonClosesThePopupItself) {
    // Created by hand because open() would install a close callback, and this test needs the view
    // without one.
    view_ = SpinView::create();
    PopViewManage::getInstance()->pushView(view_.get());
    advance(0.4);
    ASSERT_TRUE(tap("backButton"));
    // An empty stack shows that the view popped itself.
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_TRUE(adsShown().empty());
}

}  // namespace
