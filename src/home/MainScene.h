// The home screen: gems, name and star theme, the play button, the daily popups and the settings.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Math.h"
#include "engine/core/WeakPtr.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ExchangeData.h"
#include "ui/BaseView.h"

namespace zen {
class Scene;
}

// Built once by MainScene::scene() at start, and again by the view stack each time the player
// comes back from play. Every build re-runs the daily roll-over and the reminder dots; the
// balance report and the exchange settlement run once per run of the app. Main thread only.
class MainScene : public BaseView<zen::Layer> {
public:
    static constexpr int kViewTypeId = 1;
    // The PP poll: a check at once, then one a second, 15 in all.
    static constexpr int kPPPollTag = 888888;
    static constexpr int kPPPollChecks = 15;
    static constexpr float kPPPollInterval = 1.0f;
    static constexpr zen::Color3B kShopOn{255, 255, 255};
    static constexpr zen::Color3B kShopOff{120, 120, 120};

    // The sign-in opens by itself this long after the screen shows.
    static constexpr float kAutoSignDelay = 1.0f;
    static constexpr int kAutoSignTag = 888889;

    // While the stored progress cannot be read: one line under the top bar, looked at again this
    // often until the progress is there.
    static constexpr const char* kProgressNoticeKey = "progressNotLoaded";
    static constexpr int kProgressWatchTag = 888890;
    static constexpr float kProgressWatchInterval = 1.0f;

    static constexpr int kThemeSwitchLeftTag = 1;
    static constexpr int kThemeCount = 4;
    static constexpr int kThemeVideos = 5;
    static constexpr int kSpinsPerDay = 5;
    static constexpr int kGoldChestsPerDay = 5;

    // Settings panel positions, in the buttons' parent's space.
    static constexpr int kDimmerTag = 1;
    static constexpr int kPanelSlideTag = 777001;
    static constexpr uint8_t kDimmerAlpha = 125;

    // Builds the scene of the first home screen: the first-run profile, the texts, the resource
    // table, the view stack on the layout's background and the stored theme. Null, with one log
    // line, when the home layout cannot be loaded.
    static zen::Scene* scene();
    static MainScene* create();
    // Lets the view stack build a fresh home screen when play ends.
    static void registerHomeFactory();

    // Settles requested exchanges by each row's newest record (see checkGameCoin).
    static void settleExchanges(const std::vector<ExchangeData>& records);
    // Process-wide flags of this run of the app (never reset while it runs).
    static bool isSignOpened();
    static bool isExchangeChecked();

    std::string csbName() const override { return "MainLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(zen::KeyCode key, zen::Event* event) override;

    void setTheme();
    void unLockTheme();
    void previewTheme();
    void changeSoundStatus(bool on);
    void checkShowRed();
    void updateDailyData();
    void checkGameCoin();
    void onStarGame();

    void c_buyGem(zen::Node* sender);
    void c_continue(zen::Node* sender);
    void c_sound(zen::Node* sender);
    void c_help(zen::Node* sender);
    void c_game_ad(zen::Node* sender);
    void c_switchTheme(zen::Node* sender);
    void c_theme(zen::Node* sender);
    void c_sign(zen::Node* sender);
    void c_setting(zen::Node* sender);
    void c_player(zen::Node* sender);
    void c_shop(zen::Node* sender);
    void c_spin(zen::Node* sender);
    void c_chest(zen::Node* sender);

    bool isSettingsOpen() const;
    // The background taken out of the layout; the first home screen hands it to the scene.
    zen::Sprite* getBackground() const {
        return detachedBackground_ ? detachedBackground_.get() : background_.get();
    }

    zen::Sprite* bg = nullptr;
    zen::Node* gemsIcon = nullptr;
    zen::Text* gemNums = nullptr;
    zen::Text* playerName = nullptr;
    zen::Button* infoButton = nullptr;
    zen::Button* buyGemsButton = nullptr;
    zen::Button* continueButton = nullptr;
    zen::Button* settingButton = nullptr;
    zen::Button* helpButton = nullptr;
    zen::Button* soundButton = nullptr;
    zen::Node* soundOff = nullptr;
    zen::Button* gameAdButton = nullptr;
    zen::Button* signButton = nullptr;
    zen::Node* signRed = nullptr;
    zen::Button* spinButton = nullptr;
    zen::Node* spinRed = nullptr;
    zen::Button* chestButton = nullptr;
    zen::Node* chestRed = nullptr;
    zen::Button* shopButton = nullptr;
    zen::Node* rankButton = nullptr;
    zen::Text* themeName = nullptr;
    zen::Button* themeLeft = nullptr;
    zen::Button* themeRight = nullptr;
    zen::Button* themeButton = nullptr;
    zen::Button* videoButton = nullptr;
    zen::Text* videoNum = nullptr;
    zen::Node* lock1 = nullptr;
    zen::Node* lock2 = nullptr;
    std::array<zen::Sprite*, 5> themeStars{};
    zen::Node* themePreview = nullptr;
    std::array<zen::Sprite*, 3> fireworks{};
    zen::Node* settingBt = nullptr;
    // Shown only while the stored progress cannot be read.
    zen::Node* progressNotice = nullptr;

private:
    MainScene();
    void bindButtons();
    void setShopEnabled(bool on);
    void startPPPoll();
    void pollPP();
    void showProgressNotice();
    void checkProgress();
    void startDecorations();
    void updateGems();
    void updateName();
    void stopListening();
    void showVideoCount(int remaining);
    void onThemeVideo(int theme, bool watched);
    void openSettings();
    void closeSettings();

    // The popups other parts of the home subsystem provide.
    std::function<void()> popAndRefresh();
    void openSignLayer();
    void openSpinView();
    void openDailyChest();
    void openPlayerName();
    void openShop();
    void openMoreGame();

    // "Bg" taken out of the layout is held here until the first home scene adopts it as the view
    // stack's root. After that the screen only watches it: the root holds the screen, and a strong
    // hold back would keep both alive for good.
    zen::RefPtr<zen::Sprite> detachedBackground_;
    zen::WeakPtr<zen::Sprite> background_;
    std::array<zen::RefPtr<zen::EventListenerCustom>, 3> listeners_{};
};
