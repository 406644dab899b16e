// The SDK facade: requests reach the host, answers resolve the latest callback on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/events/EventDispatcher.h"
#include "platform/MoxuManager.h"

namespace {

using Calls = std::vector<std::string>;

// A card of the shop and a balance that pays for it twice, so a second charge would show.
const ShopConfig& card() { return MYGAMESAPCE::getShopConfigs()[0]; }

// Base of the facade tests. A test asks through MoxuManager, plays the host by calling the
// AndroidMoxuSDK::on... functions, and steps frames to let the answers through. The recording host
// shows what was asked, and the gem balance and shop record show what was paid.
class MoxuFacadeTest : public PlatformTest {
protected:
    // The base class must come first: it opens this test's own settings store, and the balance has
    // to be written there.
    void SetUp() override {
        PlatformTest::SetUp();
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 2 * card().gemPrice);
    }
};

// The whole list is compared, so a missing, repeated or reordered request fails. It also fixes the
// numbers that the host receives: RewardVideo goes out as 1 and Interstitial as 0.
TEST_F(MoxuFacadeTest, EveryRequestReachesTheHostWithItsArgumentsInOrder) {
    MoxuManager::init([](bool) {});
    MoxuManager::showBanner();
    MoxuManager::hideBanner();
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [](bool) {});
    MoxuManager::showAd(MoxuManager::Interstitial, "settingDisplay", [](bool) {});
    MoxuManager::exchangePP("me@mail.test", "pp_card_5", [](bool) {});
    MoxuManager::exchangeListAll([](std::vector<ExchangeData>) {});
    MoxuManager::eventLog("OnRandomBoxOpenSucceed", "rewardNum", "coin", "rewardType", "60");
    EXPECT_EQ(
        host_->calls,
        (Calls{"moxuInit", "showBanner", "hideBanner", "showAd 1 signin", "showAd 0 settingDisplay",
               "exchangePP me@mail.test pp_card_5", "exchangeListAll",
               "eventLog OnRandomBoxOpenSucceed|rewardNum|coin|rewardType|60"}));
}

TEST_F(MoxuFacadeTest, AnAdTypeOutsideTheEnumerationCallsNothing) {
    bool called = false;
    MoxuManager::showAd(static_cast<MoxuManager::AdType>(7), "signin",
                        [&](bool) { called = true; });
    // A successful answer shows whether the refused request left its callback behind. It would
    // have run within these frames.
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_TRUE(host_->calls.empty());
    EXPECT_FALSE(called);
}

// Each kind of request with the answer its host gives; the answer comes from inside the request,
// so the slot must already hold the callback.
TEST_F(MoxuFacadeTest, AnAnswerGivenInsideTheRequestFindsItsCallback) {
    // request is the exact line that RecordingHost notes, ask sends the request and stores its
    // result in the optional, and answer is what the host replies.
    struct Case {
        const char* request;
        std::function<void(std::optional<bool>&)> ask;
        std::function<void()> answer;
    };
    const std::vector<Case> cases = {
        {"moxuInit", [](auto& got) { MoxuManager::init([&got](bool ok) { got = ok; }); },
         [] { AndroidMoxuSDK::onMoxuSdkInitCall(true); }},
        {"showAd 1 dailyBox",
         [](auto& got) {
             MoxuManager::showAd(MoxuManager::RewardVideo, "dailyBox",
                                 [&got](bool ok) { got = ok; });
         },
         [] { AndroidMoxuSDK::onShowVideoCall(1, 0); }},
        {"exchangePP a@b.test lumo-zintra-newUser-1",
         [](auto& got) {
             MoxuManager::exchangePP("a@b.test", card().productId, [&got](bool ok) { got = ok; });
         },
         [] { AndroidMoxuSDK::onExchangePPCall(true); }},
        {"exchangeListAll",
         [](auto& got) {
             // Turns the list into a yes or no, so this kind fits the same check: true when the
             // one entry was parsed.
             MoxuManager::exchangeListAll(
                 [&got](std::vector<ExchangeData> list) { got = list.size() == 1; });
         },
         [] { AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[{"taskId":"t"}]})"); }},
    };
    for (const Case& c : cases) {
        std::optional<bool> got;
        // RecordingHost calls this from inside the request. If the noted line differs from
        // c.request, no answer is given and the check for true below fails. It is set anew in each
        // pass because it refers to that pass's case and result.
        host_->onCall = [&](const std::string& call) {
            if (call == c.request) c.answer();
        };
        c.ask(got);
        EXPECT_FALSE(got.has_value()) << c.request << ": ran on the host's call stack";
        // Two frames cover the slowest kind: a video answer needs one to leave the queue and
        // another for its action. The other kinds are done after the first.
        frames(2);
        EXPECT_EQ(got, std::optional<bool>(true)) << c.request;
    }
}

// Answers name no card, so a second gift-card request while one waits could be paid for as the
// first: it is refused at once and never reaches the host.
TEST_F(MoxuFacadeTest, ASecondExchangeWhileOneWaitsIsRefusedAndTheAnswerGoesToTheFirst) {
    // Lists instead of single flags, so a callback that runs twice shows up as a second entry.
    std::vector<bool> first, second;
    const std::string other = MYGAMESAPCE::getShopConfigs()[3].productId;
    MoxuManager::exchangePP("a@b.test", card().productId, [&](bool ok) { first.push_back(ok); });
    MoxuManager::exchangePP("a@b.test", other, [&](bool ok) { second.push_back(ok); });
    // The refusal has to arrive while the host has not yet answered the first request, so the
    // second caller does not wait for that outcome.
    frame();
    EXPECT_EQ(second, std::vector<bool>{false});
    AndroidMoxuSDK::onExchangePPCall(true);
    AndroidMoxuSDK::onExchangePPCall(true);  // nothing waits any more: dropped
    frames(2);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
    // The other card does not appear at all, and the repeated answer adds no second
    // exchangeCharged line.
    EXPECT_EQ(host_->calls, (Calls{"exchangePP a@b.test " + card().productId,
                                   "exchangeCharged " + card().productId + " charged"}));
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), 1);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(other), 0);
}

TEST_F(MoxuFacadeTest, ANewVideoRequestDropsTheOldCallbackAndAnAnswerEmptiesTheSlot) {
    int videos = 0;
    // The weights tell the outcomes apart: the replaced callback would add 10, and the second
    // answer would raise the total to 2 if the slot were still filled. A total of 1 means that the
    // newer callback ran once.
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool) { videos += 10; });
    MoxuManager::showAd(MoxuManager::RewardVideo, "OnScenseTool", [&](bool) { videos += 1; });
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_EQ(videos, 1);
}

TEST_F(MoxuFacadeTest, AnswersWaitForTheMainThreadsNextFrame) {
    std::optional<bool> init, exchange;
    MoxuManager::init([&](bool ok) { init = ok; });
    MoxuManager::exchangePP("a@b.test", card().productId, [&](bool ok) { exchange = ok; });
    AndroidMoxuSDK::onMoxuSdkInitCall(false);
    AndroidMoxuSDK::onExchangePPCall(true);
    // An optional tests true as soon as it holds a value, even false, so this catches the failed
    // init arriving early as well.
    EXPECT_FALSE(init || exchange);
    // One queued task per answer. Both callbacks run in the next frame, without the extra step
    // that a video answer takes.
    EXPECT_EQ(zen::MainThreadQueue::shared().pending(), 2u);
    frame();
    EXPECT_EQ(init, std::optional<bool>(false));
    EXPECT_EQ(exchange, std::optional<bool>(true));
}

TEST_F(MoxuFacadeTest, AVideoAnswerResolvesAsAnActionOfTheRunningScene) {
    std::optional<bool> watched;
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool ok) { watched = ok; });
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frame();  // the hand-over runs and starts the one-step action
    EXPECT_FALSE(watched.has_value());
    // Ties the second frame of waiting to an action on the scene, not to another task in the
    // queue.
    EXPECT_EQ(scene_->getNumberOfRunningActions(), 1u);
    frame();
    EXPECT_EQ(watched, std::optional<bool>(true));
}

TEST_F(MoxuFacadeTest, ACallbackRefilledBeforeTheActionRunsGetsTheResult) {
    int oldCalls = 0;
    std::optional<bool> fresh;
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool) { ++oldCalls; });
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frame();
    // The first answer has left the queue but its action has not run yet. The slot is read when
    // the action runs, so the result goes to this newer callback and the replaced one hears
    // nothing.
    MoxuManager::showAd(MoxuManager::RewardVideo, "dailyBox", [&](bool ok) { fresh = ok; });
    frames(2);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(fresh, std::optional<bool>(true));
}

TEST_F(MoxuFacadeTest, WithoutARunningSceneTheVideoAnswerStillArrives) {
    // Takes the running scene away, so there is no scene to carry the action. The result must
    // still come within the same two frames.
    director()->reset();
    std::optional<bool> watched;
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool ok) { watched = ok; });
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(2);
    EXPECT_EQ(watched, std::optional<bool>(true));
}

// What each host report leads to: the caller's result, the toast and the analytics line.
TEST_F(MoxuFacadeTest, VideoReportsChooseResultToastAndAnalytics) {
    // pending says whether a rewarded video is waiting when the report comes. result stays empty
    // when there is no callback to run.
    struct Case {
        int adType, code;
        bool pending;
        std::optional<bool> result;
        Calls toasts, analytics;
    };
    const Calls loading = {"AD is loading..."};
    // Code 0 gives true and the other codes give false. The toast needs both code 302 and ad type
    // 1. The analytics line needs code 0 and type 1 or 0, so type 5 resolves the caller without a
    // line. The last two rows show that toast and analytics do not depend on a waiting caller.
    const std::vector<Case> cases = {
        {1, 0, true, true, {}, {R"(event ["rewardVideoAds"])"}},
        {0, 0, true, true, {}, {R"(event ["interstitialAds"])"}},  // resolves a rewarded one
        {1, 302, true, false, loading, {}},
        {0, 302, true, false, {}, {}},
        {1, 17, true, false, {}, {}},
        {5, 0, true, true, {}, {}},
        {1, 302, false, std::nullopt, loading, {}},
        {1, 0, false, std::nullopt, {}, {R"(event ["rewardVideoAds"])"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("adType " + std::to_string(c.adType) + " code " + std::to_string(c.code));
        // Each case starts without a log, so analytics() returns that case's lines alone. With no
        // file to open it returns an empty list.
        std::filesystem::remove(umeng::MobClickCpp::logPath());
        toasts_.clear();
        std::optional<bool> result;
        if (c.pending) {
            MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool ok) { result = ok; });
        }
        AndroidMoxuSDK::onShowVideoCall(c.adType, c.code);
        EXPECT_TRUE(toasts_.empty()) << "toast shown on the answering thread";
        frames(3);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(toasts_, c.toasts);
        EXPECT_EQ(analytics(), c.analytics);
    }
}

TEST_F(MoxuFacadeTest, AnInterstitialCallbackIsNeverKept) {
    bool called = false;
    MoxuManager::showAd(MoxuManager::Interstitial, "rollerDisplay", [&](bool) { called = true; });
    // A type 0 answer does resolve a waiting rewarded request, so silence here means that the
    // interstitial's callback was not stored.
    AndroidMoxuSDK::onShowVideoCall(0, 0);
    frames(3);
    EXPECT_FALSE(called);
}

TEST_F(MoxuFacadeTest, AnAnswerForAClosedOwnerIsDropped) {
    auto view = std::make_shared<int>(0);
    int closedCalls = 0, openCalls = 0;
    MoxuManager::showAd(
        MoxuManager::RewardVideo, "signin", [&](bool) { ++closedCalls; }, std::weak_ptr<int>(view));
    // The facade was given a weak pointer, so dropping the last owner before the answer marks the
    // view as closed.
    view.reset();
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_EQ(closedCalls, 0);

    // The counterpart: an owner that is still alive gets its answer, so the check does not simply
    // drop callbacks that have an owner.
    auto openView = std::make_shared<int>(0);
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData>) { ++openCalls; }, openView);
    AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[]})");
    frame();
    EXPECT_EQ(openCalls, 1);
}

TEST_F(MoxuFacadeTest, ToastsWithoutASinkBecomeALogLine) {
    AndroidMoxuSDK::setToastSink(nullptr);
    AndroidMoxuSDK::onShowVideoCall(1, 302);
    frame();
    // The complete list is compared, so the toast text must be the single message logged, under
    // the tag "toast".
    EXPECT_EQ(logLines_, (Calls{"toast: AD is loading..."}));
}

TEST_F(MoxuFacadeTest, TheExchangeListArrivesParsedInItsCallback) {
    std::vector<ExchangeData> got;
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData> list) { got = std::move(list); });
    AndroidMoxuSDK::onExchangeListAllCall(
        R"({"code":0,"data":[{"taskId":"t1","exchangeStatus":2,"exchangeTime":1600000000000}]})");
    frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].taskId, "t1");
    EXPECT_EQ(got[0].exchangeStatus, 2);
    // The time arrives divided by 1000: 1600000000000 in the answer becomes 1600000000.0 in the
    // parsed entry.
    EXPECT_DOUBLE_EQ(got[0].exchangeTime, 1600000000.0);
}

// Every answer the facade handles, given the way a hostile host gives it: no crash, a callback at
// most once and never for a closed owner, and a gift card charged once at most.
TEST_F(MoxuFacadeTest, HostileAnswersNeverCrashCallTwiceReachAClosedOwnerOrChargeTwice) {
    // One kind of request in a common form. ask wraps `called` in a callback of the right
    // signature, so the ways below can count calls without knowing the kind. charges marks the
    // kind whose success costs gems.
    struct Answer {
        const char* name;
        std::function<void(std::function<void()> called, Orvane::CallbackOwner owner)> ask;
        std::function<void()> answer;
        bool charges;
    };
    const std::vector<Answer> answers = {
        {"moxuSdkInitCall",
         [](auto called, auto owner) { MoxuManager::init([called](bool) { called(); }, owner); },
         [] { AndroidMoxuSDK::onMoxuSdkInitCall(true); }, false},
        {"showVideoCall",
         [](auto called, auto owner) {
             MoxuManager::showAd(
                 MoxuManager::RewardVideo, "signin", [called](bool) { called(); }, owner);
         },
         [] { AndroidMoxuSDK::onShowVideoCall(1, 0); }, false},
        {"exchangePPCall",
         [](auto called, auto owner) {
             MoxuManager::exchangePP(
                 "a@b.test", card().productId, [called](bool) { called(); }, owner);
         },
         [] { AndroidMoxuSDK::onExchangePPCall(true); }, true},
        {"exchangeListAllCall",
         [](auto called, auto owner) {
             MoxuManager::exchangeListAll([called](std::vector<ExchangeData>) { called(); },
                                          owner);
         },
         [] { AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[{"taskId":"t"}]})"); },
         false},
    };
    // One pattern of asking and answering, with the outcome expected for each kind of request.
    // charged matters just for kinds that can charge.
    struct Way {
        const char* name;
        // Asks through `ask`, answers through `answer`; the owner it passes may be dropped.
        std::function<void(const Answer&, std::function<void()>)> run;
        int calls;    // how often the callback runs
        bool charged;  // whether a gift-card request is paid for
    };
    // In "before it was asked" the frames let the early answer run out first; a video answer still
    // on its way would go to the later request. In the threaded way the joins make sure that all
    // eight answers are in before frames are stepped. A closed owner gives 0 calls but still a
    // charge, because the service has accepted the card whether or not anyone is left to tell.
    const std::vector<Way> ways = {
        {"twice",
         [](const Answer& a, auto called) {
             a.ask(called, {});
             a.answer();
             a.answer();
         },
         1, true},
        {"never", [](const Answer& a, auto called) { a.ask(called, {}); }, 0, false},
        {"before it was asked",
         [](const Answer& a, auto called) {
             a.answer();
             frames(3);
             a.ask(called, {});
         },
         0, false},
        {"from eight threads at once",
         [](const Answer& a, auto called) {
             a.ask(called, {});
             std::vector<std::thread> threads;
             for (int i = 0; i < 8; ++i) threads.emplace_back(a.answer);
             for (std::thread& t : threads) t.join();
         },
         1, true},
        {"after its owner closed",
         [](const Answer& a, auto called) {
             auto owner = std::make_shared<int>(0);
             a.ask(called, std::weak_ptr<int>(owner));
             owner.reset();
             a.answer();
         },
         0, true},
    };
    const int price = card().gemPrice;
    for (const Answer& a : answers) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(a.name) + " " + w.name);
            // Some ways leave a request waiting, as "never" does. Without this clean-up a waiting
            // gift-card request would get the next one refused, and the passes would depend on
            // their order.
            zen::MainThreadQueue::shared().drain();
            zen::ResetHooks::runAll();  // empty slots, nothing waiting
            // A charge lowers the balance and sets the record, and a record already set blocks a
            // further charge, so both are put back before each pass.
            MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 2 * price);
            MYGAMESAPCE::resetShopRecord(card().productId, 0);
            int calls = 0;
            w.run(a, [&calls] { ++calls; });
            // The callbacks run inside these frames on the main thread, even after answers from
            // other threads, so a plain int is enough for the count.
            frames(4);
            EXPECT_EQ(calls, w.calls);
            // Both must hold: the kind costs gems and the way ends in an accepted request. The
            // balance then falls from 2 * price to price; a second charge would bring it to 0.
            const bool charged = a.charges && w.charged;
            EXPECT_EQ(MYGAMESAPCE::getGems(), charged ? price : 2 * price);
            EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), charged ? 1 : 0);
        }
    }
}

// Answers of different kinds come back in another order than asked: each finds its own callback.
TEST_F(MoxuFacadeTest, AnswersOfEachKindInAnyOrderReachTheirOwnCallback) {
    Calls got;
    MoxuManager::init([&](bool ok) { got.push_back(ok ? "init" : "init false"); });
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin",
                        [&](bool ok) { got.push_back(ok ? "video" : "video false"); });
    MoxuManager::exchangePP("a@b.test", card().productId,
                            [&](bool ok) { got.push_back(ok ? "exchange" : "exchange false"); });
    MoxuManager::exchangeListAll(
        [&](std::vector<ExchangeData> list) { got.push_back("list " + std::to_string(list.size())); });
    AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[]})");
    AndroidMoxuSDK::onExchangePPCall(false);
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    AndroidMoxuSDK::onMoxuSdkInitCall(true);
    frames(3);
    // The first three follow the order of the answers. The video was answered before init but
    // comes last, because its result waits one more frame for the scene's action.
    EXPECT_EQ(got, (Calls{"list 0", "exchange false", "init", "video"}));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 2 * card().gemPrice) << "a refusal takes nothing";
}

// The service holds the request once it says yes: the price is taken and the card's record set
// even with no one left to tell, and the host hears that it was paid for.
TEST_F(MoxuFacadeTest, AnAcceptedExchangeIsPaidForWithItsRecordAndTheHostIsTold) {
    int gemsEvents = 0;
    director()->getEventDispatcher().addCustomEventListener(
        MYGAMESAPCE::kUpdateGemsEvent, [&](zen::EventCustom*) { ++gemsEvents; }, scene_.get());
    // An empty callback stands for an asker who no longer listens. The charge must not depend on
    // it.
    MoxuManager::exchangePP("a@b.test", card().productId, {});
    AndroidMoxuSDK::onExchangePPCall(true);
    frame();
    EXPECT_EQ(MYGAMESAPCE::getGems(), card().gemPrice);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), 1);
    // One gems event for one charge, so listeners such as a balance display are told once.
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(host_->calls.back(), "exchangeCharged " + card().productId + " charged");
}

// Gems spent while the service was deciding, or a card already asked for: the request is
// withdrawn, nothing is taken, and the asker is told no.
TEST_F(MoxuFacadeTest, AnAcceptanceThatCannotBePaidForIsWithdrawn) {
    // gems and record are the state before the request, and also what must be left after it.
    struct Case {
        const char* why;
        int gems;
        int record;
    };
    const int price = card().gemPrice;
    // The first case is a single gem short. The other two can pay twice over, so it is the record,
    // 1 or 2, that stops the charge.
    for (const Case& c : {Case{"gems spent meanwhile", price - 1, 0},
                          Case{"asked for already", 2 * price, 1},
                          Case{"once-only card had", 2 * price, 2}}) {
        SCOPED_TRACE(c.why);
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, c.gems);
        MYGAMESAPCE::resetShopRecord(card().productId, c.record);
        // Without this, calls.back() could read the line left by the previous case.
        host_->calls.clear();
        std::optional<bool> told;
        // The request goes out although it cannot be paid for. Balance and record decide when the
        // acceptance comes in, which is why the host then has to be told to withdraw it.
        MoxuManager::exchangePP("a@b.test", card().productId, [&](bool ok) { told = ok; });
        AndroidMoxuSDK::onExchangePPCall(true);
        frame();
        EXPECT_EQ(told, std::optional<bool>(false));
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gems);
        EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), c.record);
        EXPECT_EQ(host_->calls.back(), "exchangeCharged " + card().productId + " withdrawn");
    }
}

}  // namespace
