// The SDK facade: requests reach the host, answers resolve the latest callback on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestEnv.h"
#include "engine/base/MainThreadQueue.h"
#include "platform/MoxuManager.h"

namespace {

using Calls = std::vector<std::string>;

// Drives MoxuManager's requests from one side and AndroidMoxuSDK's answers from the other, with a
// recording host in between. A request leaves its callback in a slot, a newer request of that kind
// replaces it, and an answer uses it up. Answers are queued for the main thread, so a test has to
// step frames before it looks at results. Init and exchange answers need one frame, while a video
// answer needs a second one for the scene action that delivers it.
class MoxuFacadeTest : public PlatformTest {};

TEST_F(MoxuFacadeTest, EveryRequestReachesTheHostWithItsArgumentsInOrder) {
    MoxuManager::init([](bool) {});
    MoxuManager::showBanner();
    MoxuManager::hideBanner();
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [](bool) {});
    MoxuManager::showAd(MoxuManager::Interstitial, "settingDisplay", [](bool) {});
    MoxuManager::exchangePP("me@mail.test", "pp_card_5", [](bool) {});
    MoxuManager::exchangeListAll([](std::vector<ExchangeData>) {});
    MoxuManager::eventLog("OnRandomBoxOpenSucceed", "rewardNum", "coin", "rewardType", "60");
    // The ad type reaches the host as a number, 1 for RewardVideo and 0 for Interstitial, and
    // onShowVideoCall reports its type with the same numbers.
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
    // A successful answer shows that the rejected request did not leave its callback in the slot
    // either.
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_TRUE(host_->calls.empty());
    EXPECT_FALSE(called);
}

// Each kind of request with the answer its host gives; the answer comes from inside the request,
// so the slot must already hold the callback.
TEST_F(MoxuFacadeTest, AnAnswerGivenInsideTheRequestFindsItsCallback) {
    // The request text has to match RecordingHost's line exactly, because the answer is given only
    // when the two are equal.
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
        {"exchangePP a@b.test p1",
         [](auto& got) {
             MoxuManager::exchangePP("a@b.test", "p1", [&got](bool ok) { got = ok; });
         },
         [] { AndroidMoxuSDK::onExchangePPCall(true); }},
        {"exchangeListAll",
         [](auto& got) {
             // Turns the parsed list into a bool, so that all four kinds of request can share one
             // result type; true means the single record arrived.
             MoxuManager::exchangeListAll(
                 [&got](std::vector<ExchangeData> list) { got = list.size() == 1; });
         },
         [] { AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[{"taskId":"t"}]})"); }},
    };
    for (const Case& c : cases) {
        std::optional<bool> got;
        // Set before the request is made, since the host's answer comes while that request is
        // still on the stack.
        host_->onCall = [&](const std::string& call) {
            if (call == c.request) c.answer();
        };
        c.ask(got);
        EXPECT_FALSE(got.has_value()) << c.request << ": ran on the host's call stack";
        // Two frames cover the slowest case, the video: the first runs the hand-over and the
        // second the action.
        frames(2);
        EXPECT_EQ(got, std::optional<bool>(true)) << c.request;
    }
}

TEST_F(MoxuFacadeTest, ANewRequestDropsTheOldCallbackAndAnAnswerEmptiesTheSlot) {
    int first = 0, second = 0;
    MoxuManager::exchangePP("a@b.test", "p1", [&](bool) { ++first; });
    MoxuManager::exchangePP("a@b.test", "p2", [&](bool) { ++second; });
    AndroidMoxuSDK::onExchangePPCall(true);
    AndroidMoxuSDK::onExchangePPCall(true);  // nothing pending any more: dropped
    frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // The weights tell the outcomes apart: 1 means only the newer callback ran, and ran once. A
    // sum of 10 would mean the old one ran, 11 both, and 2 that the second answer found the slot
    // still filled.
    int videos = 0;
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
    MoxuManager::exchangePP("a@b.test", "p1", [&](bool ok) { exchange = ok; });
    AndroidMoxuSDK::onMoxuSdkInitCall(false);
    AndroidMoxuSDK::onExchangePPCall(true);
    // An optional tests true once it holds a value, even false, so this checks that neither
    // callback has run yet.
    EXPECT_FALSE(init || exchange);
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
    // The result now waits in an action on the scene, which is why the callback needs one more
    // frame.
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
    // Replaces the callback between the hand-over and the action. The slot is read only when the
    // action runs, so the answer to "signin" goes to the "dailyBox" callback.
    MoxuManager::showAd(MoxuManager::RewardVideo, "dailyBox", [&](bool ok) { fresh = ok; });
    frames(2);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(fresh, std::optional<bool>(true));
}

TEST_F(MoxuFacadeTest, WithoutARunningSceneTheVideoAnswerStillArrives) {
    // Drops the scene that SetUp started, leaving no node to run the delivering action on.
    director()->reset();
    std::optional<bool> watched;
    MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&](bool ok) { watched = ok; });
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(2);
    EXPECT_EQ(watched, std::optional<bool>(true));
}

// What each host report leads to: the caller's result, the toast and the analytics line.
TEST_F(MoxuFacadeTest, VideoReportsChooseResultToastAndAnalytics) {
    // An empty result means the callback did not run, which is different from running with false.
    struct Case {
        int adType, code;
        bool pending;
        std::optional<bool> result;
        Calls toasts, analytics;
    };
    const Calls loading = {"AD is loading..."};
    // The code alone decides the result: 0 gives true for any ad type listed, even 5, and 302 or
    // 17 gives false. The toast needs type 1 with code 302, and the analytics line needs code 0
    // with type 0 or 1. Neither depends on a pending callback, as the last two rows show.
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
        // analytics() reads the whole log, so lines left by an earlier row would be counted again
        // in this one.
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
    // A type 0 success does resolve a stored rewarded callback, so silence here proves that the
    // interstitial one was not stored.
    AndroidMoxuSDK::onShowVideoCall(0, 0);
    frames(3);
    EXPECT_FALSE(called);
}

TEST_F(MoxuFacadeTest, AnAnswerForAClosedOwnerIsDropped) {
    auto view = std::make_shared<int>(0);
    int closedCalls = 0, openCalls = 0;
    MoxuManager::showAd(
        MoxuManager::RewardVideo, "signin", [&](bool) { ++closedCalls; }, std::weak_ptr<int>(view));
    // The owner expires after the request but before the answer, so the callback is still in its
    // slot when the answer comes and must be skipped.
    view.reset();
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_EQ(closedCalls, 0);

    auto openView = std::make_shared<int>(0);
    MoxuManager::exchangeListAll([&](std::vector<ExchangeData>) { ++openCalls; }, openView);
    // An empty list is still an answer, so the callback runs once while its owner is alive.
    AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[]})");
    frame();
    EXPECT_EQ(openCalls, 1);
}

TEST_F(MoxuFacadeTest, ToastsWithoutASinkBecomeALogLine) {
    AndroidMoxuSDK::setToastSink(nullptr);
    AndroidMoxuSDK::onShowVideoCall(1, 302);
    frame();
    // The fixture's sink joins tag and message with a colon, so "toast" is the log tag. No ad
    // request is pending here, and the text is reported all the same.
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
    // The answer gives 1600000000000 milliseconds, and the record holds seconds.
    EXPECT_DOUBLE_EQ(got[0].exchangeTime, 1600000000.0);
}

}  // namespace
