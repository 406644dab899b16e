// The daily chests: one free chest a day worth 6 gems (12 with its video) and five video chests
// worth 15 gems each, with the gem balance and what is left for today.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

// The day's counters live in the settings store ("simpleChestNum", "goldChestNum" and the time
// text "simpleChestOpenTime"); the popup rolls them over itself when it finds them from an
// earlier day, as the home screen does. Gems are credited by the reward popups it opens.
class DailyChestView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 22;
    static constexpr int kFreeChestGems = 6;
    static constexpr int kVideoChestGems = 15;
    static constexpr int kVideoChestsPerDay = 5;
    static constexpr float kTimeNoteScale = 0.72f;
    static constexpr float kVideoNoteScale = 0.68f;
    static constexpr const char* kTapToOpen = "Tap to open!";
    static constexpr const char* kResetTomorrow = "Reset tomorrow";
    // The free chest's reward popup: its video placement and the analytics scene of its events.
    static constexpr const char* kFreeChestPlacement = "Ordinaryboxads";
    static constexpr const char* kFreeChestScene = "WatchDailyOrdinaryBoxAward";
    static constexpr const char* kVideoChestPlacement = "dailyBox";
    static constexpr const char* kVideoChestScene = "WatchDailyGoldenBoxAward";
    static constexpr const char* kCloseInterstitial = "dailyboxDisplay";
    // Gems the reward popup credits are reported with this source ("other reward").
    static constexpr int kGemsSource = 3;

    static DailyChestView* create();

    std::string csbName() const override { return "DailyChestLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    // Run with true by the back button; the opener pops the popup. When empty, back closes the
    // popup through the view base.
    void set(std::function<void(bool)> onClose);
    // Shows whether today's free chest is gone, and rolls the day's counters over once the
    // stored opening time is from an earlier day.
    void updateTime();

    int getVideoChestsUsed() const { return videoChestsUsed_; }
    // Whether a daily chest popup has left the screen since the app started: the first one of a
    // run closes without an interstitial.
    static bool hasOneClosed();

    zen::Text* gemsText = nullptr;
    zen::Text* timeText = nullptr;
    zen::Text* videoText = nullptr;
    zen::Button* freeChestButton = nullptr;
    zen::Button* videoChestButton = nullptr;
    zen::Button* backButton = nullptr;
    zen::Node* videoBadge = nullptr;

private:
    DailyChestView();
    void onFreeChestTapped();
    void onVideoChestTapped();
    void onVideoWatched();
    void onBackTapped();
    void onFreeRewardClosed();
    void showGems();
    void showVideoChestsLeft();

    std::function<void(bool)> onClose_;
    int videoChestsUsed_ = 0;
};
