// The application delegate as either shell starts it: the host it is handed, in place before the
// SDK facade's first call, the economy's analytics sink, and the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/AnalyticsSink.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "engine/nodes/Label.h"
#include "engine/ui/ImageView.h"
#include "game/ZintraApp.h"
#include "home/MainScene.h"
#include "platform/HostBridge.h"
#include "platform/PlatformTestEnv.h"
#include "ui/PopViewManage.h"

namespace {

class ZintraAppTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Orvane::HostBridge::install(nullptr);
        AnalyticsSink::install(nullptr);
    }
    void TearDown() override {
        AnalyticsSink::install(nullptr);
        MYGAMESAPCE::setIsTurnPP(false);
        LocalLanguage::setAskedLanguage(LocalLanguage::kNoLanguage);
        LocalLanguage::getInstance()->unload();
        PlatformTest::TearDown();
    }
};

TEST_F(ZintraAppTest, TheLaunchPutsTheShellsHostAndTheAnalyticsSinkInPlaceBeforeAnyoneCallsThem) {
    auto shellHost = std::make_shared<RecordingHost>();
    bool installedBeforeSdk = false;
    shellHost->onCall = [&](const std::string& call) {
        if (call == "moxuInit") installedBeforeSdk = Orvane::HostBridge::current() == shellHost;
    };
    ZintraApp game({}, [shellHost] { Orvane::HostBridge::install(shellHost); });
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    EXPECT_TRUE(installedBeforeSdk) << "the SDK facade asks the shell's host, not the silent one";
    EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), MainScene::kViewTypeId);

    MYGAMESAPCE::gemsAdd(5, 3);
    const auto lines = analytics();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bonus [5.0,3]"), lines.end())
        << "the economy's grants reach the analytics log";
}

// A shell that hands in no host still starts the game, on the host that answers every call "no".
TEST_F(ZintraAppTest, WithoutAHostTheGameStartsOnTheSilentOne) {
    ZintraApp game;
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), MainScene::kViewTypeId);
    director()->advance(2.0);
    EXPECT_FALSE(MYGAMESAPCE::getIsTurnPP());
}

// The host's notices reach the player as the game's own toasts, in the game's language.
TEST_F(ZintraAppTest, TheHostsNoticeShowsInTheLanguageTheGamePlaysIn) {
    LocalLanguage::setAskedLanguage(LocalLanguage::kSimplifiedChinese);
    ZintraApp game;
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    AndroidMoxuSDK::onShowVideoCall(1, 302);
    director()->advance(0.2);

    std::vector<std::string> toasts;
    for (const auto& child : director()->getRunningScene()->getChildren())
        if (dynamic_cast<zen::ImageView*>(child.get()))
            for (const auto& inner : child->getChildren())
                if (auto* label = dynamic_cast<zen::Label*>(inner.get()))
                    toasts.push_back(label->getString());
    EXPECT_EQ(toasts,
              std::vector<std::string>{LocalLanguage::get(AndroidMoxuSDK::kVideoNotReadyText)});
    EXPECT_NE(toasts, std::vector<std::string>{AndroidMoxuSDK::kVideoNotReadyText});
}

}  // namespace
