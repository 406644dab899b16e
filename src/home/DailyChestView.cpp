// The daily chests: the day's counters, the free chest, the video chests and the way out.
#include "home/DailyChestView.h"

#include <charconv>
#include <cmath>

#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/base/Clock.h"
#include "engine/services/Value.h"
#include "rewards/OpenRewardView.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "platform/SceneEventTable.h"
#include "ui/PopViewManage.h"

namespace {

// Shared by this view's debug line and its errors about a reward popup that cannot load.
constexpr const char* kLogTag = "home";
constexpr const char* kVideoWatchedLine = "观看视频完成,打开宝箱";

// Set once a daily chest popup has left the screen; a reset hook clears it so that every test
// starts as a fresh run of the app does.
bool& oneClosed() {
    static bool closed = false;
    // The comma expression registers the hook and then yields true, so the static initialiser adds
    // it exactly once, on the first call of this function. A run in which nobody asks for the flag
    // registers nothing and has nothing to clear.
    static const bool hooked =
        (zen::ResetHooks::add("DailyChestView", [] { closed = false; }), true);
    (void)hooked;
    return closed;
}

std::string nowText() { return MYGAMESAPCE::timeText(MYGAMESAPCE::getCurrentLocalTime()); }

}  // namespace

// Gives back an autoreleased view, so the caller has to push or retain it to keep it. A view whose
// init fails is not yet in the pool, which is why it is deleted by hand and null is returned.
DailyChestView* DailyChestView::create() {
    auto* view = new DailyChestView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

DailyChestView::DailyChestView() {
    registerCtrl("GemNums", &gemsText);
    registerCtrl("Text_time", &timeText);
    registerCtrl("Text_video", &videoText);
    registerCtrl("Image_free", &freeChestButton);
    registerCtrl("Image_video", &videoChestButton);
    registerCtrl("Button_back", &backButton);
    registerCtrl("chest_ad_12", &videoBadge);
}

bool DailyChestView::hasOneClosed() { return oneClosed(); }

void DailyChestView::onUILoaded() {
    showGems();
    // Comes before updateTime(), which leaves the text alone when the stored day is today and the
    // free chest is still closed.
    if (timeText) timeText->setString(LocalLanguage::get(kTapToOpen));
    updateTime();
    if (backButton) backButton->addClickEventListener([this](zen::Widget*) { onBackTapped(); });
    if (freeChestButton)
        freeChestButton->addClickEventListener([this](zen::Widget*) { onFreeChestTapped(); });
    if (videoChestButton)
        videoChestButton->addClickEventListener([this](zen::Widget*) { onVideoChestTapped(); });
}

void DailyChestView::onEnter() {
    BaseView::onEnter();
    adaptive();
    // The member is a working copy of the stored count, taken afresh on each entry; the tap guard
    // and the label use the copy, not the store.
    videoChestsUsed_ = MYGAMESAPCE::getSettingOptionInt(SettingOption::goldChestNum, 0);
    showVideoChestsLeft();
}

void DailyChestView::onExit() {
    BaseView::onExit();
    oneClosed() = true;
}

void DailyChestView::set(std::function<void(bool)> onClose) { onClose_ = std::move(onClose); }

void DailyChestView::updateTime() {
    // On the same day nothing is reset. With simpleChestNum at 1 the note becomes "Reset tomorrow"
    // at scale 0.72; with 0 the text stays as it was.
    if (!MYGAMESAPCE::isBeforeToday(
            MYGAMESAPCE::getSettingOptionString(SettingOption::simpleChestOpenTime))) {
        if (MYGAMESAPCE::getSettingOptionInt(SettingOption::simpleChestNum, 0) > 0 && timeText) {
            timeText->setString(LocalLanguage::get(kResetTomorrow));
            timeText->setScale(kTimeNoteScale);
        }
        return;
    }
    if (timeText) {
        timeText->setString(LocalLanguage::get(kTapToOpen));
        timeText->setScale(1.0f);
    }
    // One stamp guards both counters. Writing today's time makes further calls today take the
    // early return above, so chests opened after the roll-over are not handed out again.
    MYGAMESAPCE::setSettingOptionString(SettingOption::simpleChestOpenTime, nowText());
    MYGAMESAPCE::setSettingOptionInt(SettingOption::simpleChestNum, 0);
    MYGAMESAPCE::setSettingOptionInt(SettingOption::goldChestNum, 0);
}

void DailyChestView::onFreeChestTapped() {
    if (MYGAMESAPCE::getSettingOptionInt(SettingOption::simpleChestNum, 0) > 0) return;
    OpenRewardView* popup = OpenRewardView::create();
    if (!popup) {
        // Nothing is spent: the free chest stays for another try.
        zen::logError(kLogTag, "the reward popup cannot load; the free chest stays closed");
        return;
    }
    // Spent before the popup is shown, so a second tap stops at the guard above. That guard leaves
    // only a count of 0 or less here; from 0 the store goes to 1.
    MYGAMESAPCE::setSettingOptionInt(
        SettingOption::simpleChestNum,
        MYGAMESAPCE::getSettingOptionInt(SettingOption::simpleChestNum, 0) + 1);
    popup->setIsOpen(false);
    popup->setEventSceneName(kFreeChestPlacement);
    popup->setSDKEventLogData(SceneEventTable::events(kFreeChestScene));
    popup->setRewardMode(RewardMode::Gems, static_cast<float>(kFreeChestGems), false);
    popup->setShowCloseBtn(0);
    popup->setIsDoubleVideo(true);
    auto self = weakSelf<DailyChestView>();
    // The callback holds the view weakly: popping and stamping happen in any case, and only the
    // refresh needs the view. The stamp precedes the refresh, so updateTime() sees today's date
    // and a count of 1 and shows the note instead of resetting the counters.
    popup->closeCallback = [self](bool) {
        PopViewManage::getInstance()->popView();
        // The day's opening is stamped even if the chest popup has gone meanwhile.
        MYGAMESAPCE::setSettingOptionString(SettingOption::simpleChestOpenTime, nowText());
        if (DailyChestView* view = self.get()) view->onFreeRewardClosed();
    };
    PopViewManage::getInstance()->pushView(popup);
}

void DailyChestView::onFreeRewardClosed() {
    showGems();
    updateTime();
}

void DailyChestView::onVideoChestTapped() {
    if (videoChestsUsed_ >= kVideoChestsPerDay) return;
    // Bound to the popup's life: a video that ends after the popup closed opens nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kVideoChestPlacement,
        [this](bool watched) {
            // A video given up early changes nothing, and neither does one that ends while this
            // view is off the running scene. The raw this relies on the lifetime() passed below.
            if (watched && isRunning()) onVideoWatched();
        },
        lifetime());
}

void DailyChestView::onVideoWatched() {
    // Five a day, however many answers arrive.
    if (videoChestsUsed_ >= kVideoChestsPerDay) return;
    zen::logDebug(kLogTag, kVideoWatchedLine);
    SceneEventLog::send(kVideoChestScene, SceneStage::VideoSucceeded);
    // Counted and stored before the popup is created, so a popup that fails to load still uses up
    // the chest. From 4 used, the store gets 5 and the guards refuse a sixth.
    ++videoChestsUsed_;
    MYGAMESAPCE::setSettingOptionInt(SettingOption::goldChestNum, videoChestsUsed_);

    OpenRewardView* popup = OpenRewardView::create();
    if (popup) {
        popup->setRewardMode(RewardMode::Gems, static_cast<float>(kVideoChestGems), false);
        popup->setShowCloseBtn(0);
        popup->setIsDoubleVideo(false);
        auto self = weakSelf<DailyChestView>();
        popup->closeCallback = [self](bool) {
            PopViewManage::getInstance()->popView();
            // The popup credits the gems itself, so the balance shown here is stale until it
            // closes.
            if (DailyChestView* view = self.get()) view->showGems();
        };
        popup->setIsOpen(true);
        PopViewManage::getInstance()->pushView(popup);
    } else {
        // The video has been watched: the gems are the player's even without their popup.
        zen::logError(kLogTag, "the reward popup cannot load; video chest gems credited directly");
        MYGAMESAPCE::gemsAdd(kVideoChestGems, kGemsSource);
        showGems();
    }
    // Serves both branches, since a chest was used either way.
    showVideoChestsLeft();
}

void DailyChestView::onBackTapped() {
    if (!onClose_) {
        closeView(backButton);
        return;
    }
    // The flag is still false while the first popup of a run is closing, because onExit() sets it
    // only when that popup leaves. From the second one on, an interstitial is requested here,
    // before the popup is popped.
    if (oneClosed()) MoxuManager::showAd(MoxuManager::Interstitial, kCloseInterstitial, {});
    // The callback pops this popup and may drop its last reference.
    zen::RefPtr<DailyChestView> keep(this);
    // A local copy keeps the running callable intact even if set() replaces the member during the
    // call.
    auto onClose = onClose_;
    onClose(true);
}

void DailyChestView::showGems() {
    if (gemsText) gemsText->setString(std::to_string(MYGAMESAPCE::getGems()));
}

void DailyChestView::showVideoChestsLeft() {
    if (videoChestsUsed_ < kVideoChestsPerDay) {
        if (videoText) {
            // What is left comes first: 2 used shows "3/5". The scale goes back to 1 because the
            // note below shrinks the same text to 0.68.
            videoText->setString(std::to_string(kVideoChestsPerDay - videoChestsUsed_) + "/" +
                                 std::to_string(kVideoChestsPerDay));
            videoText->setScale(1.0f);
        }
        if (videoBadge) videoBadge->setVisible(true);
        return;
    }
    if (videoText) {
        videoText->setString(LocalLanguage::get(kResetTomorrow));
        videoText->setScale(kVideoNoteScale);
    }
    if (videoBadge) videoBadge->setVisible(false);
}
