// The home screen on the stepped Director with a hand-moved clock: the daily roll-over and the
// sign-in opening by itself, the PP poll, the once-per-run balance report and exchange settlement,
// the theme card, the settings panel, the back key, the way to play and back, and a store that
// cannot be read yet.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "dialogs/TipsView.h"
#include "engine/base/Clock.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/events/KeyCode.h"
#include "home/MainScene.h"
#include "dialogs/HelpView.h"
#include "home/DailyChestView.h"
#include "cashout/ShopView.h"
#include "rewards/OpenRewardView.h"
#include "rewards/RewardItem.h"
#include "home/SignLayer.h"
#include "home/SpinView.h"
#include "play/FightLayer.h"
#include "profile/PlayerName.h"
#include "promo/MoreGame.h"
#include "ui/DesignResolution.h"

namespace {

using namespace MYGAMESAPCE;

// A test stores settings, calls startHome(), taps, and then reads labels, settings, host calls and
// log lines. Each home screen that startHome() or playAndComeBack() returns is a new object, so a
// pointer to an earlier one must not be used after either call.
class MainSceneTest : public HomePopupTest {
protected:
    static bool signOnTop() {
        return PopViewManage::getInstance()->getCurViewTypeID() == SignLayer::kViewTypeId;
    }
    // The sign-in popup opens by itself a second after a fresh home screen shows; a player
    // closes it before doing anything else there.
    static void closeSignIfOpen() {
        // Pops only when the sign-in is the top view, so calling this with another popup open, or
        // with none, leaves the stack alone.
        if (signOnTop()) PopViewManage::getInstance()->popView();
    }
    void SetUp() override {
        HomePopupTest::SetUp();
        // The unlock list and the mode are globals shared by the whole test program; an unlock
        // left by an earlier test would change which themes count as locked.
        THEME_UNLOCK.clear();
        gModel = 0;
        setIsTurnPP(false);
        DesignResolution::apply();
        // Ten in the morning of a fixed local day.
        midnight_ = zen::Clock::localMidnight(1767225600.0 + 12 * 3600);
        now_ = midnight_ + 10 * 3600;
        // The source reads now_ through the fixture, so a test moves the wall clock by assigning
        // now_. Stepping the Director with advance() runs timers but leaves this clock where it
        // is.
        zen::Clock::setNowSource([this] { return now_; });
    }
    void TearDown() override {
        // The installed source holds a pointer to this fixture, so it has to go before the fixture
        // does.
        zen::Clock::resetNowSource();
        setIsTurnPP(false);
        THEME_UNLOCK.clear();
        HomePopupTest::TearDown();
    }

    // The first home screen as start-up runs it, shown for one frame.
    MainScene* startHome() {
        // A run of the app builds this scene once; a test building it again leaves no old stack.
        PopViewManage::getInstance()->clearView();
        zen::Scene* scene = MainScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        director()->replaceScene(scene);
        // One frame lets the replaced scene come up before home() looks for the screen on the
        // stack.
        frames(1);
        return home();
    }
    // The home screen on top of the stack, if it is.
    static MainScene* home() {
        zen::Sprite* root = PopViewManage::getInstance()->getPopRootNode();
        // A view is found in two steps: the stack's current tag names a wrapper under the root,
        // and the wrapper holds the view under kViewTag. Tag 0 means an empty stack. The result is
        // null as well when the top view is not a MainScene, which is why callers assert on it.
        const int tag = PopViewManage::getInstance()->getCurTag();
        if (!root || !tag) return nullptr;
        zen::Node* wrapper = root->getChildByTag(tag);
        return wrapper ? dynamic_cast<MainScene*>(wrapper->getChildByTag(PopViewManage::kViewTag))
                       : nullptr;
    }
    // Play and back, as the play screen's way home does it.
    MainScene* playAndComeBack() {
        // The sign-in may have opened over the Continue button by now and would take the tap.
        closeSignIfOpen();
        EXPECT_TRUE(tap("Continue"));
        frames(2);
        // A run saved by the last visit is resumed, and the play screen asks first.
        EXPECT_TRUE(topViewType() == FightLayer::kViewTypeId ||
                    topViewType() == TipsView::kViewTypeId)
            << topViewType();
        // Goes home whichever of the two views is on top, without answering the question about a
        // saved run. The screen returned is newly built.
        PopViewManage::getInstance()->goToMainLayer();
        frames(1);
        return home();
    }

    // Counts matching lines, not matches: a line that holds the text twice adds one.
    int linesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logLines_)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    int callsStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // ignores the arguments logged after the call's name.
        for (const std::string& call : host_->calls)
            if (call.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::vector<std::string> effectsSince(size_t from) const {
        std::vector<std::string> all = effectsPlayed();
        // The argument is the number of effects taken before the action under test. It must not
        // exceed the present number, so the host's calls must not be cleared in between.
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    }
    static std::string label(const zen::Text* text) { return text ? text->getString() : "<none>"; }
    // Texts of the toasts on the home screen's stack.
    static std::vector<std::string> toastsOnStack() {
        std::vector<std::string> out;
        // Toasts sit in wrappers like the other views on the stack, so they are picked out by
        // their type id, and the words are read from the labels directly inside them.
        for (const auto& wrapper : PopViewManage::getInstance()->getPopRootNode()->getChildren())
            if (zen::Node* toast = wrapper->getChildByTag(PopViewManage::kViewTag);
                toast && PopViewManage::viewTypeOf(toast) == PopViewManage::kToastTypeId)
                for (const auto& inner : toast->getChildren())
                    if (auto* text = dynamic_cast<zen::Label*>(inner.get()))
                        out.push_back(text->getString());
        return out;
    }
    static PopViewManage* stack() { return PopViewManage::getInstance(); }
    static void pressBack() {
        // Sends the press and the release together, as a real key does, so one call is one
        // complete use of the key.
        director()->getEventDispatcher().dispatchKey(zen::KeyCode::Back, true);
        director()->getEventDispatcher().dispatchKey(zen::KeyCode::Back, false);
    }
    double midnight_ = 0;
    // May be changed at any moment of a test; the next reading of the clock sees the new value.
    double now_ = 0;
};

TEST_F(MainSceneTest, AFreshInstallRollsEveryDayOverAndOpensTheSignInASecondAfterShowing) {
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);

    EXPECT_TRUE(getSettingOptionBool(SettingOption::isFirstPlay));
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme), 1);
    EXPECT_EQ(getSettingOptionInt(SettingOption::loginDay), 1);
    // The default of -1 tells a stored 0 from a setting that was never written.
    for (SettingOption o : {SettingOption::spinCount, SettingOption::simpleChestNum,
                            SettingOption::goldChestNum, SettingOption::rewardShowDay})
        EXPECT_EQ(getSettingOptionInt(o, -1), 0) << static_cast<int>(o);
    EXPECT_EQ(getSettingOptionFloat(SettingOption::numDayPP), 0.0f);
    // Each roll-over stamps its own setting with the present time, which is what keeps a second
    // start on the same day from rolling over again.
    for (SettingOption o :
         {SettingOption::spinCurTime, SettingOption::simpleChestOpenTime, SettingOption::loginTime})
        EXPECT_DOUBLE_EQ(std::stod(getSettingOptionString(o)), now_) << static_cast<int>(o);

    // The background left the layout and holds the whole stack, the home screen on it.
    EXPECT_EQ(stack()->getPopRootNode(), view->getBackground());
    // The background hangs on the scene, not on the home screen it came with, so it can go on
    // holding the stack after that screen is replaced.
    EXPECT_EQ(view->getBackground()->getParent(), director()->getRunningScene());
    EXPECT_EQ(topViewType(), MainScene::kViewTypeId);
    EXPECT_EQ(label(view->themeName), "Starry Night");
    EXPECT_EQ(label(view->playerName), getPlayerName());
    EXPECT_EQ(label(view->gemNums), "0");

    ASSERT_NE(view->signRed, nullptr);
    EXPECT_TRUE(view->signRed->isVisible());
    // The two waits, 0.9 s and then 0.2 s more, close in on the one-second delay from both sides.
    advance(0.9);
    EXPECT_FALSE(signOnTop()) << "not before the second is up";
    advance(0.2);
    EXPECT_TRUE(signOnTop());
    EXPECT_TRUE(getSettingOptionBool(SettingOption::todayShowSign));
    // Two separate records: the setting is kept in the store, while this flag lasts for one run of
    // the app and is cleared by the reset hooks.
    EXPECT_TRUE(MainScene::isSignOpened());
    EXPECT_EQ(callsStartingWith("showBanner"), 1);
}

TEST_F(MainSceneTest, TheSameDayAgainRollsNothingOverAndOpensNoPopupByItself) {
    ASSERT_NE(startHome(), nullptr);
    advance(1.5);
    ASSERT_TRUE(signOnTop());
    // Values other than 0, so that an unwanted roll-over would be seen.
    setSettingOptionInt(SettingOption::spinCount, 3);
    setSettingOptionInt(SettingOption::goldChestNum, 2);
    const std::string loginTime = getSettingOptionString(SettingOption::loginTime);

    // Back from play in the same run: the sign-in was only looked at, yet it stays shut.
    now_ += 3 * 3600;
    // Three hours on it is 13:00 of the same day. A new home screen would start its own one-second
    // wait, so the 2 s below are long enough for a wrong opening to show.
    ASSERT_NE(playAndComeBack(), nullptr);
    advance(2.0);
    EXPECT_FALSE(signOnTop()) << "not opened by itself again";
    EXPECT_TRUE(home()->signRed->isVisible());

    // Claimed today (the sign-in records that), then a new run of the app on the same day.
    setSettingOptionString(SettingOption::lastSignTime, MYGAMESAPCE::timeText(now_));
    // Runs the hooks that clear per-run state, as a new process would start without it, while the
    // stored settings stay. The recording host is installed again afterwards so that calls of the
    // new run still land in it.
    zen::ResetHooks::runAll();
    ASSERT_FALSE(MainScene::isSignOpened());
    Orvane::HostBridge::install(host_);
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    advance(2.0);
    // The dot follows the claim, not the look: it stayed on after the popup was merely opened and
    // goes off once lastSignTime is of today.
    EXPECT_FALSE(view->signRed->isVisible());
    EXPECT_FALSE(signOnTop()) << "not opened by itself again";
    EXPECT_EQ(getSettingOptionInt(SettingOption::loginDay), 1);
    EXPECT_EQ(getSettingOptionInt(SettingOption::spinCount), 3);
    EXPECT_EQ(getSettingOptionInt(SettingOption::goldChestNum), 2);
    EXPECT_EQ(getSettingOptionString(SettingOption::loginTime), loginTime);
}

TEST_F(MainSceneTest, AStoredTimeCountsAsBeforeTodayFromOneWholeSecondBeforeMidnight) {
    struct Case {
        const char* what;
        std::string stored;
        bool before;
    };
    const Case cases[] = {
        {"0.4 s before midnight", MYGAMESAPCE::timeText(midnight_ - 0.4), false},
        {"1.0 s before midnight", MYGAMESAPCE::timeText(midnight_ - 1.0), true},
        {"today", MYGAMESAPCE::timeText(midnight_ + 5), false},
        {"empty", "", true},
        {"not a number", "yesterday", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is checked here on its own, so a failure in the second half of the test points
        // at how the screen applies it.
        EXPECT_EQ(MYGAMESAPCE::isBeforeToday(c.stored, now_), c.before);
    }
    EXPECT_EQ(linesWith("'yesterday' is not a number"), 1);

    // Through the screen: a counter stays when its time is 0.4 s before midnight, and rolls over
    // at 1.0 s, each roll-over on its own.
    setSettingOptionString(SettingOption::spinCurTime, MYGAMESAPCE::timeText(midnight_ - 0.4));
    // Three counters with three times of their own: spins and login day are stamped 0.4 s before
    // midnight and keep 4 and 6, while the chest, at 1.0 s, drops from 1 to 0. One shared check
    // for the day would get at least one of them wrong.
    setSettingOptionInt(SettingOption::spinCount, 4);
    setSettingOptionString(SettingOption::simpleChestOpenTime,
                           MYGAMESAPCE::timeText(midnight_ - 1.0));
    setSettingOptionInt(SettingOption::simpleChestNum, 1);
    setSettingOptionString(SettingOption::loginTime, MYGAMESAPCE::timeText(midnight_ - 0.4));
    setSettingOptionInt(SettingOption::loginDay, 6);
    ASSERT_NE(startHome(), nullptr);
    EXPECT_EQ(getSettingOptionInt(SettingOption::spinCount), 4);
    EXPECT_EQ(getSettingOptionInt(SettingOption::simpleChestNum), 0);
    EXPECT_EQ(getSettingOptionInt(SettingOption::loginDay), 6);
}

TEST_F(MainSceneTest, TheDotsHideOnlyOnceTheDaysSpinsOrBothChestsAreUsedUp) {
    struct Case {
        int spins, simple, gold;
        bool spinDot, chestDot;
    };
    // The spin dot goes off at 5 spins. The chest dot needs both the simple chest opened and 5
    // gold ones: with 1 and 4 a gold chest is left, and with 0 and 5 the simple one is.
    const Case cases[] = {
        {4, 1, 4, true, true},
        {5, 1, 5, false, false},
        {0, 0, 5, true, true},  // no simple chest opened: the dot stays as the layout shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spins) + " spins, " + std::to_string(c.simple) + "/" +
                     std::to_string(c.gold) + " chests");
        // Both times are set to now, or building the screen would roll the counters back to 0
        // before the dots are worked out.
        setSettingOptionString(SettingOption::spinCurTime, MYGAMESAPCE::timeText(now_));
        setSettingOptionString(SettingOption::simpleChestOpenTime, MYGAMESAPCE::timeText(now_));
        setSettingOptionInt(SettingOption::spinCount, c.spins);
        setSettingOptionInt(SettingOption::simpleChestNum, c.simple);
        setSettingOptionInt(SettingOption::goldChestNum, c.gold);
        MainScene* view = startHome();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->spinRed->isVisible(), c.spinDot);
        EXPECT_EQ(view->chestRed->isVisible(), c.chestDot);
    }
}

TEST_F(MainSceneTest, TheShopWaitsGreyForThePPSwitchForFifteenSeconds) {
    struct Case {
        double switchedOnAfter;
        bool shopOnThisScreen;
    };
    // One switch comes inside the fifteen-second window and one half a second after it.
    for (const Case& c : {Case{3.0, true}, Case{15.5, false}}) {
        SCOPED_TRACE("switched on after " + std::to_string(c.switchedOnAfter) + " s");
        // The balance report goes out once per run, so the second case needs a fresh run to be
        // able to report at all.
        zen::ResetHooks::runAll();
        Orvane::HostBridge::install(host_);
        host_->calls.clear();
        logLines_.clear();
        setIsTurnPP(false);
        MainScene* view = startHome();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->shopButton, nullptr);
        EXPECT_EQ(view->shopButton->getColor(), MainScene::kShopOff);
        EXPECT_FALSE(view->shopButton->isTouchEnabled());
        tapWhere(view->shopButton);
        EXPECT_NE(topViewType(), ShopView::kViewTypeId) << "a grey shop button opens nothing";

        advance(c.switchedOnAfter);
        setIsTurnPP(true);
        EXPECT_EQ(hostEvents().size(), 0u) << "no report before the switch is seen";
        // One more second gives the poll time to see the switch: in the first case that is by 4.0
        // s, in the second it is 16.5 s and the polling has ended.
        advance(1.0);
        EXPECT_EQ(view->shopButton->getColor() == MainScene::kShopOn, c.shopOnThisScreen);
        EXPECT_EQ(view->shopButton->isTouchEnabled(), c.shopOnThisScreen);
        EXPECT_EQ(callsStartingWith("exchangeListAll"), c.shopOnThisScreen ? 1 : 0);
        const std::vector<std::string> reports = hostEvents();
        if (c.shopOnThisScreen) {
            // Two reports in a fixed order, PPNum first and CoinNum second. The first value is
            // written with seven decimals, the second as a whole number.
            ASSERT_EQ(reports.size(), 2u);
            EXPECT_NE(reports[0].find("|PPNum|0.0000000||"), std::string::npos) << reports[0];
            EXPECT_NE(reports[1].find("|CoinNum|0||"), std::string::npos) << reports[1];
            // Four seconds have passed, so the sign-in has opened by itself and covers the shop
            // button.
            closeSignIfOpen();
            tapWhere(view->shopButton);
            EXPECT_EQ(topViewType(), ShopView::kViewTypeId);
        } else {
            EXPECT_TRUE(reports.empty());
            // The next home screen finds the switch on and reports then.
            ASSERT_NE(playAndComeBack(), nullptr);
            EXPECT_EQ(home()->shopButton->getColor(), MainScene::kShopOn);
            // Only a single frame has run since the way home, so a new screen that finds the
            // switch already on reports at once and needs no poll.
            EXPECT_EQ(hostEvents().size(), 2u);
        }
    }
}

TEST_F(MainSceneTest, TheBalanceReportAndTheExchangeCheckRunOncePerRun) {
    setIsTurnPP(true);
    ASSERT_NE(startHome(), nullptr);
    ASSERT_NE(playAndComeBack(), nullptr);
    ASSERT_NE(playAndComeBack(), nullptr);
    // Three home screens have been built with the switch on, and they share one exchange request.
    EXPECT_EQ(callsStartingWith("exchangeListAll"), 1);
    const std::vector<std::string> events = hostEvents();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) {
                                return e.find("|PPNum|") != std::string::npos ||
                                       e.find("|CoinNum|") != std::string::npos;
                            }),
              2)
        << "one balance report per run";
    EXPECT_TRUE(MainScene::isExchangeChecked());
}

TEST_F(MainSceneTest, PendingExchangesAreSettledByTheirNewestRecord) {
    std::vector<const ShopConfig*> novice, other;
    // Rows for new users settle differently from the rest, so they are kept apart. The pointers
    // outlive the loop, which needs getShopConfigs() to hand out a lasting table and not a
    // temporary copy.
    for (const ShopConfig& row : getShopConfigs()) (row.isNewUser ? novice : other).push_back(&row);
    ASSERT_GE(novice.size(), 2u);
    ASSERT_GE(other.size(), 4u);
    // The record reads 1 while an exchange is pending. A newest status of 3 puts it back to 0 and
    // refunds the row's gem price. A newest status of 2 moves a new-user row to 2 and leaves
    // another row at 1.
    struct Row {
        const ShopConfig* row;
        int record;                 // before
        std::vector<int> statuses;  // oldest first
        int settled;                // after
        bool refunded;
    };
    const std::vector<Row> rows = {
        {novice[0], 1, {3, 2}, 2, false},  // the older failure is ignored
        {novice[1], 1, {2, 3}, 0, true},
        {other[0], 1, {3, 2}, 1, false},  // success is not final for these rows
        {other[1], 1, {1, 3}, 0, true},
        {other[2], 1, {}, 1, false},   // no record yet: looked at again next run
        {other[3], 0, {3}, 0, false},  // nothing was requested: no refund
    };
    std::string json = R"({"code":0,"data":[)";
    int expectedGems = 0;
    for (const Row& r : rows) {
        // With two statuses, i = 0 writes statuses[1] at 1700000200 s and i = 1 writes statuses[0]
        // at 1700000100 s, so the newest record comes first. Code that took the last entry of the
        // list would settle by the older status and fail.
        for (size_t i = 0; i < r.statuses.size(); ++i) {
            // Newest first in the list, so the order of arrival is not what decides.
            const double seconds = 1700000000.0 + 100 * static_cast<double>(r.statuses.size() - i);
            // The comma depends on the last character: right after the opening bracket there is
            // none, after a finished entry there is one. Rows without statuses therefore add
            // nothing and leave no stray comma.
            json += (json.back() == '[' ? "" : ",") + std::string(R"({"taskId":")") +
                    r.row->productId + R"(","exchangeStatus":)" +
                    std::to_string(r.statuses[r.statuses.size() - 1 - i]) + R"(,"exchangeTime":)" +
                    std::to_string(static_cast<long long>(seconds * 1000)) + "}";
        }
        if (r.refunded) expectedGems += r.row->gemPrice;
    }
    json += "]}";

    setIsTurnPP(true);
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    // The records are set after the screen is up and before the answer arrives, so it is this
    // answer that settles them.
    for (const Row& r : rows) resetShopRecord(r.row->productId, r.record);
    int refundEvents = 0;
    // Counts the refunds as announced, one event for each refunded row. The listener is tied to
    // the running scene and relies on a local counter, so it is meant for this test's scene only.
    director()->getEventDispatcher().addCustomEventListener(
        PopViewManage::kEventUpdateGems, [&](zen::EventCustom*) { ++refundEvents; },
        director()->getRunningScene());
    AndroidMoxuSDK::onExchangeListAllCall(json);
    frames(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row->productId);
        EXPECT_EQ(getShopRecord(r.row->productId), r.settled);
    }
    EXPECT_EQ(getGems(), expectedGems);
    EXPECT_EQ(refundEvents, 2);
    // The screen has not been rebuilt, so the label must have followed the refund events.
    EXPECT_EQ(label(view->gemNums), std::to_string(expectedGems));

    // An empty answer (the service failed) settles nothing.
    resetShopRecord(novice[0]->productId, 1);
    // An empty answer must not be read as "no exchange exists": the pending 1 stays, with no
    // refund, and can be settled by a later answer.
    MainScene::settleExchanges({});
    EXPECT_EQ(getShopRecord(novice[0]->productId), 1);
}

TEST_F(MainSceneTest, TheThemeCardWrapsBothWaysAndKeepsOnlyUnlockedThemes) {
    struct Case {
        int start;
        const char* control;
        const char* shown;
        int stored;
    };
    // There are four themes, so left from 1 arrives at 4 and right from 4 arrives at 1. The stored
    // theme changes only when the one arrived at is unlocked.
    const Case cases[] = {
        {1, "ThemeSwitchLeft", "Animal Friends", 1},  // theme 4 is still locked: shown only
        {4, "ThemeSwitchRight", "Starry Night", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        setThemeUnlock(1);
        // Unlocking theme 4 also makes it the current one, which is how the second case gets its
        // start; the assertion on getCurTheme() checks that.
        if (c.start == 4) setThemeUnlock(4);
        MainScene* view = startHome();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(stack()->getCurTheme(), c.start);
        const size_t played = effectsPlayed().size();
        ASSERT_TRUE(tap(c.control));
        EXPECT_EQ(label(view->themeName), c.shown);
        EXPECT_EQ(getSettingOptionInt(SettingOption::Theme), c.stored);
        // The video button is offered exactly while the theme on the card is locked.
        EXPECT_EQ(view->videoButton->isVisible(), !getIsThemeUnlock(stack()->getCurTheme()));
        EXPECT_EQ(effectsSince(played), std::vector<std::string>{"Audio/select.mp3"});
        // The preview is fully opaque at 0.3 s and gone at 2.4 s; both moments are checked because
        // it fades out by itself.
        advance(0.3);
        EXPECT_EQ(view->themePreview->getOpacity(), 255) << "the preview flashes";
        advance(2.1);
        EXPECT_EQ(view->themePreview->getOpacity(), 0);
    }
}

TEST_F(MainSceneTest, TheFifthWatchedVideoUnlocksTheThemeShown) {
    // Three of five videos already watched. The label shows those still needed, 5 - 3 = 2, hence
    // "2/5".
    setThemVideoNum(2, 3);
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(tap("ThemeSwitchRight"));
    ASSERT_EQ(stack()->getCurTheme(), 2);
    EXPECT_EQ(label(view->videoNum), "2/5");
    // This node is hidden while theme 2 is locked and appears once it is unlocked, the reverse of
    // what its name suggests.
    EXPECT_FALSE(view->lock2->isVisible());

    ASSERT_TRUE(tap("Button_video"));
    EXPECT_EQ(adsShown().back(), "1 switchSkin");
    answerVideo(false);
    EXPECT_EQ(label(view->videoNum), "2/5") << "a skipped video counts nothing";
    EXPECT_EQ(getThemVideoNum(2), 3);

    ASSERT_TRUE(tap("Button_video"));
    answerVideo(true);
    EXPECT_EQ(label(view->videoNum), "1/5");
    EXPECT_FALSE(getIsThemeUnlock(2));
    EXPECT_TRUE(view->videoButton->isVisible());

    const size_t played = effectsPlayed().size();
    // Tapping the theme card while the theme is locked asks for the same kind of video as the
    // button. This is the fifth, so the count of those needed goes from 1 to 0 and the theme is
    // unlocked and stored.
    ASSERT_TRUE(tap("Theme_bt"));
    answerVideo(true);
    EXPECT_EQ(label(view->videoNum), "0/5");
    EXPECT_TRUE(getIsThemeUnlock(2));
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme), 2);
    EXPECT_FALSE(view->videoButton->isVisible());
    EXPECT_TRUE(view->lock2->isVisible());
    EXPECT_EQ(effectsSince(played), std::vector<std::string>{"Audio/unlock.mp3"});
    // Three videos were asked for and one was skipped, so two reports remain.
    EXPECT_EQ(hostEvents().size(), 2u) << "one report per watched video";

    // Asking to unlock a theme still short of five videos only says how.
    ASSERT_TRUE(tap("ThemeSwitchRight"));
    // Called directly, because tapping would start a video. Theme 3 has none watched, so the call
    // only shows a toast and leaves the theme locked.
    view->unLockTheme();
    EXPECT_EQ(toastsOnStack(), std::vector<std::string>{"You can watch video to unlock."});
    EXPECT_FALSE(getIsThemeUnlock(3));
}

TEST_F(MainSceneTest, TheSettingsPanelSlidesOpenAndShutAndIgnoresATapMidSlide) {
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    advance(1.5);  // past the sign-in's own opening
    closeSignIfOpen();
    ASSERT_FALSE(view->isSettingsOpen());

    ASSERT_TRUE(tap("Button_setting"));
    advance(0.1);
    // Were this tap taken, the panel would turn round and the check for an open panel below would
    // fail.
    ASSERT_TRUE(tap("Button_setting"));  // still sliding: nothing
    advance(0.6);
    EXPECT_TRUE(view->isSettingsOpen());
    // The buttons slide sideways only: the help button ends at x = -58 when open and -288.6 when
    // shut, with y at 36 in both.
    EXPECT_EQ(view->helpButton->getPosition(), zen::Vec2(-58, 36));
    EXPECT_EQ(view->soundButton->getPosition(), zen::Vec2(-175, 36));
    ASSERT_NE(view->settingButton->getChildByTag(MainScene::kDimmerTag), nullptr);

    // The sound button inside the panel.
    ASSERT_TRUE(tap("Sound"));
    EXPECT_FALSE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_TRUE(view->soundOff->isVisible());
    ASSERT_TRUE(tap("Sound"));
    // Turning the sound back on has to restart the music too, not just store the setting.
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_TRUE(zen::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // The settings button again (under its dimmer) closes the panel.
    ASSERT_TRUE(tap("Button_setting"));
    ASSERT_FALSE(adsShown().empty());
    // The interstitial is asked for by the tap itself, before the panel has finished closing.
    EXPECT_EQ(adsShown().back(), "0 settingDisplay");
    advance(0.7);
    EXPECT_FALSE(view->isSettingsOpen());
    // The dimmer lives only while the panel is open; one left behind would go on lying over the
    // screen.
    EXPECT_EQ(view->settingButton->getChildByTag(MainScene::kDimmerTag), nullptr);
    EXPECT_EQ(view->helpButton->getPosition(), zen::Vec2(-288.6f, 36));
}

TEST_F(MainSceneTest, TheBackKeyPressesTheTopPopupsCloseButtonAndOtherwiseShutsOnlyTheSettings) {
    // The sign-in has been opened today, so it stays shut unless tapped.
    setSettingOptionString(SettingOption::lastSignTime, MYGAMESAPCE::timeText(now_));
    struct Case {
        const char* name;
        // An ASSERT inside one of these functions returns from that function only. The type check
        // after opening is what stops the test when the popup did not come up.
        std::function<void()> open;
        int type;
        bool closes;
    };
    const Case cases[] = {
        {"shop", [] { stack()->pushView(ShopView::create()); }, ShopView::kViewTypeId, true},
        {"sign-in", [] { ASSERT_TRUE(tap("Button_sign")); }, SignLayer::kViewTypeId, true},
        // A booster won in a chest is shown until tapped: it has no close button.
        {"booster won",
         [] {
             RewardItem* item = RewardItem::create();
             item->set(1, MYGAMESAPCE::getItemIcon(1), [] {});
             stack()->pushView(item);
         },
         RewardItem::kViewTypeId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startHome(), nullptr);
        c.open();
        advance(0.4);
        ASSERT_EQ(topViewType(), c.type);
        pressBack();
        frames(2);
        EXPECT_EQ(topViewType(), c.closes ? MainScene::kViewTypeId : c.type);
        // Depth 1 is the home screen alone; 2 means the popup is still on it.
        EXPECT_EQ(stackDepth(), c.closes ? 1 : 2);
    }

    // With nothing over it, the key never closes the home screen; it shuts the settings panel.
    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    // No popup and no open panel: the key finds nothing to close and must leave the last view on
    // the stack.
    pressBack();
    EXPECT_EQ(stackDepth(), 1);
    ASSERT_TRUE(tap("Button_setting"));
    advance(0.6);
    ASSERT_TRUE(view->isSettingsOpen());
    pressBack();
    advance(0.6);
    EXPECT_FALSE(view->isSettingsOpen());
    EXPECT_EQ(view->settingButton->getChildByTag(MainScene::kDimmerTag), nullptr);

    // With the rank button shown, the key works the settings panel instead.
    view->rankButton->setVisible(true);
    // The visible rank button decides here, not the stack: the key opens the settings panel
    // beneath and the shop on top stays, although the same key closed it in the first case.
    stack()->pushView(ShopView::create());
    advance(0.4);
    pressBack();
    advance(0.6);
    EXPECT_TRUE(view->isSettingsOpen());
    EXPECT_EQ(topViewType(), ShopView::kViewTypeId);
}

TEST_F(MainSceneTest, TheBackKeyOnTheSpinWaitsForTheRewardAsTheBackButtonDoes) {
    // Marked as claimed today, so the sign-in cannot open over the wheel during the long waits
    // below.
    setSettingOptionString(SettingOption::lastSignTime, MYGAMESAPCE::timeText(now_));
    ASSERT_NE(startHome(), nullptr);
    ASSERT_TRUE(tap("Button_spin"));
    advance(0.4);
    ASSERT_EQ(topViewType(), SpinView::kViewTypeId);
    zen::Node* wrapper = stack()->getPopRootNode()->getChildByTag(stack()->getCurTag());
    auto* spin = dynamic_cast<SpinView*>(wrapper->getChildByTag(PopViewManage::kViewTag));
    ASSERT_NE(spin, nullptr);

    ASSERT_TRUE(tap("spinButton"));
    frames(10);
    pressBack();
    EXPECT_EQ(topViewType(), SpinView::kViewTypeId) << "the wheel is turning";
    // Steps frame by frame to catch the very moment the wheel stops, which a fixed wait could
    // overshoot. The limit of 60 * 20 = 1200 frames makes a wheel that never stops fail the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 20 && spin->getStatus() == SpinView::Status::Turning; ++i) frames(1);
    ASSERT_EQ(spin->getStatus(), SpinView::Status::ReadyAgain);
    // The spin is counted on stopping, 5 - 1 = 4 left, before its reward has been shown. Leaving
    // at this point would use up the spin for nothing, so the key has to be refused.
    EXPECT_EQ(label(spin->spinText), "Spin(4/5)");
    pressBack();  // just after the stop, before the reward popup opens
    frames(2);
    EXPECT_EQ(topViewType(), SpinView::kViewTypeId);
    advance(0.6);
    ASSERT_EQ(topViewType(), OpenRewardView::kViewTypeId) << "the counted spin pays its reward";
    pressBack();
    EXPECT_EQ(topViewType(), OpenRewardView::kViewTypeId) << "a reward has no close button";

    advance(3.3);
    ASSERT_TRUE(tap("Button_collect"));
    EXPECT_GT(getGems(), 0);
    // After collecting, the reward popup leaves by itself and uncovers the wheel again.
    advance(3.1);
    ASSERT_EQ(topViewType(), SpinView::kViewTypeId);
    pressBack();
    frames(2);
    EXPECT_EQ(topViewType(), MainScene::kViewTypeId) << "once paid, the key leaves as the button";
}

TEST_F(MainSceneTest, EachButtonOpensItsView) {
    setSettingOptionString(SettingOption::lastSignTime, MYGAMESAPCE::timeText(now_));
    // The view on top, whatever its type shares with others.
    auto topIs = [](auto* sample) {
        zen::Node* wrapper = stack()->getPopRootNode()->getChildByTag(stack()->getCurTag());
        zen::Node* top = wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
        // The argument is a null pointer used only for its type, and nothing reads through it. The
        // cast checks the real class, so two views that share a type id are still told apart.
        return dynamic_cast<decltype(sample)>(top) != nullptr;
    };
    struct Case {
        const char* button;
        bool pp;
        std::function<bool()> opened;
    };
    const Case cases[] = {
        {"Button_sign", false, [&] { return topIs(static_cast<SignLayer*>(nullptr)); }},
        {"Button_spin", false, [&] { return topIs(static_cast<SpinView*>(nullptr)); }},
        {"Button_chest", false, [&] { return topIs(static_cast<DailyChestView*>(nullptr)); }},
        {"Inof_bg_2", false, [&] { return topIs(static_cast<PlayerName*>(nullptr)); }},
        {"Help", false, [&] { return topIs(static_cast<HelpView*>(nullptr)); }},
        {"Game_ad", false, [&] { return topIs(static_cast<MoreGame*>(nullptr)); }},
        {"Button_shop", true, [&] { return topIs(static_cast<ShopView*>(nullptr)); }},
        {"BuyGems", true, [&] { return topIs(static_cast<ShopView*>(nullptr)); }},
        // Without the cash features the shop stays shut.
        {"Button_shop", false, [] { return topViewType() == MainScene::kViewTypeId; }},
        {"BuyGems", false, [] { return topViewType() == MainScene::kViewTypeId; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.pp ? " with PP" : ""));
        // Set before the screen is built, so the shop button is ready in the first frame without
        // waiting for the poll.
        setIsTurnPP(c.pp);
        MainScene* view = startHome();
        ASSERT_NE(view, nullptr);
        // The help button sits inside the settings panel and can be reached only after that has
        // slid open.
        if (std::string(c.button) == "Help") {
            ASSERT_TRUE(tap("Button_setting"));
            advance(0.6);
        }
        const bool tapped = tap(c.button);
        advance(0.4);
        // The tap's own result counts as well; otherwise a button that was not found would pass
        // the cases that expect the home screen to stay.
        EXPECT_TRUE(tapped && c.opened());
    }
}

TEST_F(MainSceneTest, ContinueOpensThePlayScreenAndItsWayHomeBuildsAFreshHomeScreen) {
    MainScene* first = startHome();
    ASSERT_NE(first, nullptr);
    zen::Sprite* root = stack()->getPopRootNode();
    ASSERT_TRUE(tap("Continue"));
    frames(2);
    EXPECT_EQ(topViewType(), 2);
    // The play screen takes the home screen's place instead of lying on top of it.
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_NE(root->getTexture()->path().find("background/main_ui_bg.jpg"), std::string::npos);
    EXPECT_EQ(analytics().back(), R"(event ["Continue","4 Color Mode"])");
    // Twenty seconds outlast both the one-second sign-in wait and the fifteen-second poll, so a
    // timer still tied to the removed screen would fire here.
    advance(20);  // the first screen's poll and sign-in timer left with it

    gemsAdd(7, 0);
    stack()->goToMainLayer();
    frames(1);
    MainScene* again = home();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(stack()->getPopRootNode(), root) << "the first background stays the root";
    // The new screen brings a background of its own, but with a root already in place it is not
    // put into the scene; the old root only changes its picture.
    EXPECT_EQ(again->getBackground()->getParent(), nullptr);
    EXPECT_EQ(label(again->gemNums), "7");
    EXPECT_NE(root->getTexture()->path().find("background/home_ui_bg.jpg"), std::string::npos);
}

// Another process holds the store exclusively while the home screen is built: one line says the
// progress cannot be loaded, no gift opens by itself, and once the lock is gone the screen shows
// the player's own profile, which was never written over.
TEST_F(MainSceneTest, AStoreThatCannotBeReadIsSaidInOneLineUntilThePlayersProgressShows) {
    const std::string file = (dir_ / "UserDefault.sqlite").string();
    setSettingOptionBool(SettingOption::isFirstPlay, true);
    setSettingOptionInt(SettingOption::numGems, 11392);
    setSettingOptionString(SettingOption::playerName, "Sovi");
    setSettingOptionInt(SettingOption::Theme, 1);
    setSettingOptionString(SettingOption::ThemeUnLock, "1");
    // The game's own connection has to be closed first, or the second one could not get the file
    // to itself.
    zen::UserDefault::destroyInstance();
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    // The locking mode makes the connection keep its lock until it closes, and BEGIN EXCLUSIVE
    // takes that lock now, so the store stays unreadable until the holder is closed below.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Opened while the file is locked, so the game runs on empty values and depends on the retries
    // started next.
    zen::UserDefault::openInstanceAt(file);
    startStoreRetries();

    MainScene* view = startHome();
    ASSERT_NE(view, nullptr);
    auto* notice = dynamic_cast<zen::Label*>(view->progressNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(), "Your progress can't be loaded right now");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->getParent(), view);
    EXPECT_EQ(label(view->gemNums), "0");
    // Twice the sign-in's usual delay, on a day that looks unclaimed, so only the unread store can
    // be holding it back.
    advance(2.0);
    EXPECT_FALSE(signOnTop()) << "a gift claimed now would be lost";
    EXPECT_NE(view->progressNotice, nullptr);

    sqlite3_close_v2(holder);
    // The worst case is a full retry interval before the store opens and then a full watch
    // interval before the screen notices, hence the sum of the two.
    advance(kStoreRetryInterval + MainScene::kProgressWatchInterval);
    // The screen clears its pointer when the notice goes, so the local one taken above must not be
    // used from here on.
    EXPECT_EQ(view->progressNotice, nullptr);
    EXPECT_EQ(label(view->gemNums), "11392");
    EXPECT_EQ(label(view->playerName), "Sovi");
    EXPECT_EQ(label(view->themeName), "Starry Night");

    // Reading the file afresh proves that the zeros shown during the lock were not written back
    // over the player's profile.
    zen::UserDefault::openInstanceAt(file);  // as the next start reads it
    EXPECT_EQ(getGems(), 11392);
    EXPECT_EQ(getPlayerName(), "Sovi");
}

}  // namespace
