// The daily sign-in popup: a calendar of seven gem days, one claim per calendar day, doubled by a
// rewarded video.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Sprite;
class Text;
}  // namespace zen

// The calendar moves on one cell per day with a claim; days without one do not reset it, and
// after the seventh cell it starts again at the first on a later day. Claiming closes the popup
// a second later; the first sign-in popup of a run never asks for an interstitial.
class SignLayer : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 15;
    static constexpr int kDays = 7;
    static constexpr std::array<int, kDays> kDayGems{20, 30, 100, 50, 60, 70, 200};
    // Gems credited by a claim are reported to analytics as the sign-in's.
    static constexpr int kGemsSource = 4;
    static constexpr int kFlyingCoins = 5;
    // The claimed cell's stamp is seen before the popup goes.
    static constexpr float kCloseAfterClaim = 1.0f;
    static constexpr float kPulseWide = 1.3f;
    static constexpr float kPulseTall = 0.8f;
    static constexpr uint8_t kClaimedButtonOpacity = 200;
    static constexpr const char* kDoubleVideoPlacement = "signin";
    static constexpr const char* kInterstitialPlacement = "signinDisplay";
    static constexpr const char* kDoubleEvent = "signDoubleVideo";
    static constexpr const char* kDoubleScene = "WatchDailyDoubleBonus";

    // One calendar cell.
    struct RewardItemData {
        std::string name;  // always empty
        int kind = 1;      // always gems
        int count = 0;
        int day = 0;  // 1 to 7
    };

    static SignLayer* create() { return zen::createNode<SignLayer>(); }
    SignLayer();

    std::string csbName() const override { return "SignLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    // The close callback when set, otherwise the view base's close; once per popup.
    void closeView(zen::Node* sender = nullptr);

    // Run when the popup is done; the opener pops it. Empty: the popup closes itself.
    std::function<void()> closeCallback;

    // Whether a sign-in popup has left the screen since the program started.
    static bool anyClosedThisRun();

    int getDayIndex() const { return dayIndex_; }
    bool isClaimedToday() const { return claimed_; }
    const std::vector<RewardItemData>& getCells() const { return cells_; }

    zen::Button* closeButton = nullptr;
    zen::Button* doubleButton = nullptr;
    zen::Button* collectButton = nullptr;
    zen::Text* tipText = nullptr;
    zen::Node* decoration = nullptr;
    std::array<zen::Node*, kDays> dayNodes{};

private:
    // A calendar cell's parts, found by name inside its node.
    struct Cell {
        zen::Sprite* icon = nullptr;
        zen::Sprite* bg = nullptr;
        zen::Text* num = nullptr;
        zen::Text* id = nullptr;
        zen::Node* check = nullptr;
    };

    void onCollectTapped();
    void onDoubleTapped();
    void onCloseTapped();
    void onDoubleVideoWatched();
    void checkTodayStatus();
    void buildCells();
    void refreshCells();
    void giveReward();
    void requestInterstitialAfterFirstPopup() const;

    std::array<Cell, kDays> cellParts_{};
    std::vector<RewardItemData> cells_;
    int dayIndex_ = 0;
    bool claimed_ = false;
    int doubled_ = 0;
    bool closed_ = false;
};
