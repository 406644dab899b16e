// The simulated host through the game's facade: init, ads, banner, the small host calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DesktopHostTestEnv.h"
#include "engine/nodes/Label.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Button.h"
#include "platform/MoxuManager.h"

namespace {

using Orvane::DesktopHostOptions;
using Orvane::HostOverlay;

// Drives ads, the banner and small host calls through the facade and looks at the results in the
// running scene, the analytics log and the callbacks. Requests go to the host thread, and their
// answers come back through the main thread's queue, so a result shows only after the clocks are
// advanced. That is why the tests advance a little after each request before they look. An outcome
// held in an optional tells "not answered yet" apart from an answer of false.
class DesktopHostAdsTest : public DesktopHostTest {
protected:
    zen::Node* visible(const char* name) {
        return zen::testing::findVisibleNode(director()->getRunningScene(), name);
    }
    // Returns a text even when the label is missing, so a failed comparison says so instead of
    // dereferencing null.
    std::string countdown() {
        auto* label = dynamic_cast<zen::Label*>(visible(HostOverlay::kCountdownName));
        return label ? label->getString() : "(no countdown)";
    }
    // The callback writes through the reference, so the caller's optional must outlive the answer.
    void requestVideo(std::optional<bool>& got) {
        MoxuManager::showAd(MoxuManager::RewardVideo, "signin", [&got](bool ok) { got = ok; });
    }
};

TEST_F(DesktopHostAdsTest, InitAnswersAfterHalfASecondWithThePpSwitch) {
    for (const bool pp : {true, false}) {
        DesktopHostOptions options;
        options.ppEnabled = pp;
        // Each install first removes the host before it, so the second round starts afresh with
        // its own switch.
        install(options);
        std::optional<bool> got;
        MoxuManager::init([&got](bool on) { got = on; });
        // Stops just short of the half second; the next 0.1 s takes the total to 0.55 s and past
        // it.
        advance(0.45);
        EXPECT_FALSE(got.has_value()) << "pp " << pp << ": answered early";
        advance(0.1);
        EXPECT_EQ(got, pp);
    }
}

TEST_F(DesktopHostAdsTest, ARewardedVideoWatchedToTheEndCountsDownAndPays) {
    install();
    std::optional<bool> got;
    requestVideo(got);
    advance(0.05);
    ASSERT_NE(visible(HostOverlay::kSkipName), nullptr);
    // The label shows the seconds left, rounded up: 2.95 gives 3 here, 1.45 gives 2 at 1.55 s, and
    // 0.15 gives 1 at 2.85 s.
    EXPECT_EQ(countdown(), "3");
    // The dark backdrop must not tint what is drawn on it.
    const zen::Node* count = visible(HostOverlay::kCountdownName);
    // Displayed values include what a parent passes down, so a backdrop that cascaded its colour
    // or opacity would show up here.
    EXPECT_EQ(count->getDisplayedColor(), zen::Color3B::WHITE);
    EXPECT_EQ(count->getDisplayedOpacity(), 255);
    advance(1.5);
    EXPECT_EQ(countdown(), "2");
    advance(1.3);
    EXPECT_EQ(countdown(), "1");
    EXPECT_FALSE(got.has_value());
    advance(0.25);  // 3.1 s in: over
    EXPECT_EQ(visible(HostOverlay::kAdName), nullptr);
    // The overlay goes first and the answer follows by way of the host thread, so it gets a few
    // more frames.
    advance(0.1);
    EXPECT_EQ(got, true);
    EXPECT_EQ(analytics(), (std::vector<std::string>{R"(event ["rewardVideoAds"])"}));
}

TEST_F(DesktopHostAdsTest, SkippingTheVideoPaysNothing) {
    install();
    std::optional<bool> got;
    requestVideo(got);
    advance(1);
    ASSERT_TRUE(zen::testing::tapNode(HostOverlay::kSkipName));
    advance(0.1);
    EXPECT_EQ(got, false);
    EXPECT_EQ(visible(HostOverlay::kAdName), nullptr);
    // Runs well past the three seconds the video would have lasted. A countdown still alive after
    // the skip would have logged the reward event.
    advance(3);  // the countdown that was cut short must not answer again
    EXPECT_TRUE(analytics().empty());
}

TEST_F(DesktopHostAdsTest, TheOverlaySwallowsTapsMeantForTheGame) {
    install();
    zen::Button* play = zen::Button::create("resource/ui_button_green.png");
    play->setName("Play");
    play->setPosition(360, 640);
    int taps = 0;
    play->addClickEventListener([&taps](zen::Widget*) { ++taps; });
    scene_->addChild(play);
    std::optional<bool> got;
    requestVideo(got);
    advance(0.05);
    // True means only that the tap was made at the button's place; the counter tells whether the
    // button got it.
    ASSERT_TRUE(zen::testing::tapNode("Play"));
    EXPECT_EQ(taps, 0);
    // Takes the total to 3.25 s, after the video has ended, so the same tap now reaches the
    // button.
    advance(3.2);
    ASSERT_TRUE(zen::testing::tapNode("Play"));
    EXPECT_EQ(taps, 1);
}

// A scene change under the overlay (the game moving on behind it) must not strand it or
// deafen its Skip button.
TEST_F(DesktopHostAdsTest, TheOverlayFollowsANewSceneAndStillTakesTaps) {
    install();
    std::optional<bool> got;
    requestVideo(got);
    advance(0.05);
    // The reference keeps the new scene alive for the parent comparison below.
    zen::RefPtr<zen::Scene> next = zen::Scene::create();
    director()->replaceScene(next.get());
    advance(0.05);
    ASSERT_EQ(desktop_->overlay().root()->getParent(), next.get());
    ASSERT_TRUE(zen::testing::tapNode(HostOverlay::kSkipName));
    advance(0.1);
    EXPECT_EQ(got, false);
}

TEST_F(DesktopHostAdsTest, AForcedOutcomeAnswersAtOnceWithoutAnOverlay) {
    struct Case {
        DesktopHostOptions::Ads ads;
        std::vector<std::string> toasts;
    };
    for (const Case& c : {Case{DesktopHostOptions::Ads::NotReady, {"AD is loading..."}},
                          Case{DesktopHostOptions::Ads::Fail, {}}}) {
        DesktopHostOptions options;
        options.ads = c.ads;
        install(options);
        // Drops toasts left by the previous case, so each comparison sees its own alone.
        toasts_.clear();
        std::optional<bool> got;
        requestVideo(got);
        advance(0.1);
        EXPECT_EQ(got, false);
        EXPECT_EQ(toasts_, c.toasts);
        // A root without a parent is in no scene, which is how the overlay rests when it has
        // nothing to show.
        EXPECT_EQ(desktop_->overlay().root()->getParent(), nullptr) << "an overlay was shown";
    }
}

TEST_F(DesktopHostAdsTest, AnInterstitialClosesItselfWithoutASkipButton) {
    install();
    MoxuManager::showAd(MoxuManager::Interstitial, "settingDisplay", [](bool) {});
    advance(0.05);
    ASSERT_NE(visible(HostOverlay::kAdName), nullptr);
    EXPECT_EQ(visible(HostOverlay::kSkipName), nullptr);
    EXPECT_EQ(countdown(), "2");
    // Together with the 0.05 s above this lands on the full length, when the ad must already be
    // gone.
    advance(HostOverlay::kInterstitialSeconds - 0.05);
    EXPECT_EQ(visible(HostOverlay::kAdName), nullptr);
    advance(0.1);
    EXPECT_EQ(analytics(), (std::vector<std::string>{R"(event ["interstitialAds"])"}));
}

TEST_F(DesktopHostAdsTest, AVideoAskedForWhileAnAdIsOnScreenIsRefused) {
    install();
    MoxuManager::showAd(MoxuManager::Interstitial, "settingDisplay", [](bool) {});
    advance(0.05);
    std::optional<bool> got;
    requestVideo(got);
    advance(0.1);
    // The refused request is still answered, with false, so the game is not left waiting while the
    // first ad stays up.
    EXPECT_EQ(got, false);
    EXPECT_EQ(visible(HostOverlay::kSkipName), nullptr) << "the second ad replaced the first";
    EXPECT_NE(visible(HostOverlay::kAdName), nullptr);
}

TEST_F(DesktopHostAdsTest, TheBannerShowsAtTheBottomUntilHidden) {
    install();
    MoxuManager::showBanner();
    advance(0.05);
    zen::Node* banner = visible(HostOverlay::kBannerName);
    ASSERT_NE(banner, nullptr);
    const zen::Rect box = banner->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinY(), 0);
    EXPECT_FLOAT_EQ(box.size.width, director()->getVisibleSize().width);
    // The z order is set on the overlay's root, which keeps the banner above the nodes of the
    // game.
    EXPECT_EQ(desktop_->overlay().root()->getLocalZOrder(), HostOverlay::kOverlayZ);

    zen::RefPtr<zen::Scene> next = zen::Scene::create();
    director()->replaceScene(next.get());
    advance(0.05);
    EXPECT_NE(visible(HostOverlay::kBannerName), nullptr) << "lost with the old scene";

    MoxuManager::hideBanner();
    advance(0.05);
    EXPECT_EQ(visible(HostOverlay::kBannerName), nullptr);
    // With the banner hidden and no ad showing, the root leaves the scene as well.
    EXPECT_EQ(desktop_->overlay().root()->getParent(), nullptr);
}

TEST_F(DesktopHostAdsTest, IsExistAppAnswersFromTheInstalledList) {
    DesktopHostOptions options;
    options.installedApps = {"org.example.one", "org.example.two"};
    install(options);
    const auto host = Orvane::HostBridge::current();
    EXPECT_TRUE(host->isExistApp("org.example.two"));
    // Names are matched whole: a prefix of two installed packages is not itself installed.
    EXPECT_FALSE(host->isExistApp("org.example"));
    EXPECT_FALSE(host->isExistApp(""));
}

TEST_F(DesktopHostAdsTest, EventLogGoesToAnalyticsAndStorePagesAreLogged) {
    install();
    MoxuManager::eventLog("curGoldCount", "count", "120", "", "");
    EXPECT_EQ(analytics(),
              (std::vector<std::string>{R"(eventLog ["curGoldCount","count","120","",""])"}));
    // Drops what was logged so far, so the count below covers just the two calls that follow.
    logLines_.clear();
    Orvane::HostBridge::current()->showComment();
    Orvane::HostBridge::current()->openApp("org.example.one");
    ASSERT_EQ(logLines_.size(), 2u);
    EXPECT_NE(logLines_[0].find("showComment"), std::string::npos);
    EXPECT_NE(logLines_[1].find("org.example.one"), std::string::npos);
}

}  // namespace
