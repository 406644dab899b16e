// The sign-in calendar: today's status, the claim and its double, the stamps and the ways out.
#include "home/SignLayer.h"

#include <cmath>

#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/base/ResetHooks.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/MobClickCpp.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"

namespace {

constexpr const char* kLogTag = "sign";
constexpr const char* kTipKey = "signtip";
constexpr int kPulseTag = 5201;
const zen::Color3B kGrey(120, 120, 120);
const zen::Color3B kClaimedCell(185, 185, 185);

// False at the start of the program, and again for every test.
bool& closedThisRun() {
    // The flag lives in a function-local static handed out by reference, so onExit writes and
    // anyClosedThisRun reads the same variable.
    static bool closed = false;
    // This initialiser runs once, on the first call, so the reset hook is registered a single time
    // however often the flag is read.
    static const bool hooked = [] {
        zen::ResetHooks::add("SignLayer", [] { closed = false; });
        return true;
    }();
    (void)hooked;
    return closed;
}

std::string dayGemsLabel(int count) { return "X" + std::to_string(count); }

// A node's position is given in its parent's space, so the conversion has to go through the
// parent. A missing node, or one without a parent, yields a default Vec2.
zen::Vec2 worldPositionOf(const zen::Node* node) {
    if (!node || !node->getParent()) return {};
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

SignLayer::SignLayer() {
    registerCtrl("Button_Close", &closeButton);
    registerCtrl("Button_double", &doubleButton);
    registerCtrl("text_collect", &collectButton);
    registerCtrl("Text_tip", &tipText);
    registerCtrl("Node_2", &decoration);
    for (int day = 1; day <= kDays; ++day)
        registerCtrl("Item_" + std::to_string(day), &dayNodes[day - 1]);
}

bool SignLayer::anyClosedThisRun() { return closedThisRun(); }

void SignLayer::onUILoaded() {
    decoration->setVisible(true);
    collectButton->setTouchEnabled(true);
    closeButton->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    doubleButton->addClickEventListener([this](zen::Widget*) { onDoubleTapped(); });
    collectButton->addClickEventListener([this](zen::Widget*) { onCollectTapped(); });
    tipText->setString(LocalLanguage::get(kTipKey));
    for (int i = 0; i < kDays; ++i) {
        zen::Node* node = dayNodes[i];
        if (!node) {
            zen::logError(kLogTag, "calendar day " + std::to_string(i + 1) + " missing in layout");
            // The day's entry in cellParts_ keeps its null pointers, which refreshCells skips, so
            // a layout without this cell still opens and the day can still be claimed.
            continue;
        }
        Cell& cell = cellParts_[i];
        // A part that is absent or of another type comes out of the cast as null, and refreshCells
        // tests each pointer before using it.
        cell.icon = dynamic_cast<zen::Sprite*>(node->findDescendantByName("icon"));
        cell.bg = dynamic_cast<zen::Sprite*>(node->findDescendantByName("bg"));
        cell.num = dynamic_cast<zen::Text*>(node->findDescendantByName("num"));
        cell.id = dynamic_cast<zen::Text*>(node->findDescendantByName("id"));
        cell.check = node->findDescendantByName("check");
    }
}

void SignLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
    // Must run before the stored day is looked at, because the wrap below depends on claimed_.
    checkTodayStatus();
    // The stored number counts the cells already claimed in this round, which makes it the index
    // of the next cell too: 2 means days 1 and 2 are stamped and day 3 is next.
    dayIndex_ = MYGAMESAPCE::getSettingOptionInt(SettingOption::signDay, 0);
    if (dayIndex_ < 0) {
        zen::logWarn(kLogTag, "stored sign-in day " + std::to_string(dayIndex_) +
                                  " is below zero; the calendar starts at day 1");
        dayIndex_ = 0;
    }
    // After the seventh claim the stored value is 7. Reopened the same day, the calendar keeps all
    // seven stamps; on a later day claimed_ is false and the round restarts at index 0. The reset
    // stays in memory until the next claim stores 1.
    if (dayIndex_ >= kDays && !claimed_) dayIndex_ = 0;
    buildCells();
    refreshCells();

    // Entering again would otherwise stack a second endless pulse on the first. The tag also lets
    // giveReward stop it.
    doubleButton->stopAllActionsByTag(kPulseTag);
    doubleButton->runAction(zen::tagged(
        zen::forever(zen::easeBackInOut(zen::seq(zen::scaleTo(kPulseWide, 1.05f, 0.95f),
                                                 zen::scaleTo(kPulseTall, 0.97f, 1.05f)))),
        kPulseTag));
}

void SignLayer::onExit() {
    // Set on leaving, not on entering, so the first popup of a run still reads false during its
    // whole time on screen.
    closedThisRun() = true;
    BaseView::onExit();
}

void SignLayer::checkTodayStatus() {
    // Only the date of the last claim decides this. The stored text is the one giveReward writes,
    // so its format must stay readable by isBeforeToday.
    claimed_ = !MYGAMESAPCE::isBeforeToday(
        MYGAMESAPCE::getSettingOptionString(SettingOption::lastSignTime));
    if (claimed_) {
        collectButton->setEnabled(false);
        doubleButton->setTouchEnabled(false);
        collectButton->setColor(kGrey);
        doubleButton->setColor(kGrey);
    } else {
        collectButton->setEnabled(true);
        doubleButton->setTouchEnabled(true);
        doubleButton->setColor(zen::Color3B::WHITE);
    }
}

void SignLayer::buildCells() {
    // Cleared first because onEnter may run again on the same popup, and cells_ has to stay index
    // for index with cellParts_ and dayNodes.
    cells_.clear();
    for (int i = 0; i < kDays; ++i) cells_.push_back({"", 1, kDayGems[i], i + 1});
}

void SignLayer::refreshCells() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        const RewardItemData& data = cells_[i];
        const Cell& cell = cellParts_[i];
        if (cell.num) cell.num->setString(dayGemsLabel(data.count));
        if (cell.id) cell.id->setString(std::to_string(data.day));
        // Days count from 1 and dayIndex_ counts claims, so a dayIndex_ of 3 stamps days 1, 2 and
        // 3 and leaves day 4 open.
        const bool claimed = dayIndex_ >= data.day;
        if (cell.check) cell.check->setVisible(claimed);
        const zen::Color3B tint = claimed ? kClaimedCell : zen::Color3B::WHITE;
        // The casts bring the sprites and texts to one pointer type, which the braced list needs
        // for its element type.
        for (zen::Node* part :
             {static_cast<zen::Node*>(cell.bg), static_cast<zen::Node*>(cell.icon),
              static_cast<zen::Node*>(cell.id), static_cast<zen::Node*>(cell.num)})
            if (part) part->setColor(tint);
    }
}

void SignLayer::onCollectTapped() {
    if (claimed_) return;
    giveReward();
    requestInterstitialAfterFirstPopup();
}

void SignLayer::onDoubleTapped() {
    if (claimed_) return;
    umeng::MobClickCpp::event(kDoubleEvent);
    // Bound to the popup's life: a video that ends after it closed credits nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kDoubleVideoPlacement,
        [this](bool watched) {
            if (watched) onDoubleVideoWatched();
        },
        lifetime());
}

void SignLayer::onDoubleVideoWatched() {
    // The player may have claimed the plain amount while the video played.
    if (claimed_) return;
    SceneEventLog::send(kDoubleScene, VideoSucceeded);
    // Has to be set before giveReward, which uses it as the shift that doubles the amount.
    doubled_ = 1;
    giveReward();
}

void SignLayer::giveReward() {
    if (claimed_) return;
    // Checked before anything changes, so a bad index leaves the day unclaimed and the buttons as
    // they were. It also covers cells_ still being empty, as it is before onEnter.
    if (dayIndex_ < 0 || dayIndex_ >= static_cast<int>(cells_.size())) {
        zen::logError(
            kLogTag, "no calendar day at index " + std::to_string(dayIndex_) + "; nothing claimed");
        return;
    }
    // Set ahead of the credit, so any later tap or video result stops at the claimed_ checks and
    // the day pays once.
    claimed_ = true;
    collectButton->setEnabled(false);
    collectButton->setOpacity(kClaimedButtonOpacity);
    doubleButton->setTouchEnabled(false);
    doubleButton->setOpacity(kClaimedButtonOpacity);
    doubleButton->stopAllActionsByTag(kPulseTag);

    // Read before dayIndex_ moves on. The shift by doubled_ is 0 for a plain claim and 1 after the
    // video: day 3 pays 100, or 100 << 1 = 200.
    const int amount = cells_[dayIndex_].count << doubled_;
    MYGAMESAPCE::gemsAdd(amount, kGemsSource);
    // Sent after the gems are added, so a listener that reads the balance sees the new total.
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventUpdateGems);

    ++dayIndex_;
    // The day and the claim time belong together: the first says which cell is next, the second
    // blocks another claim today. Both are stored now and do not wait for the delayed close.
    MYGAMESAPCE::setSettingOptionInt(SettingOption::signDay, dayIndex_);
    MYGAMESAPCE::setSettingOptionString(SettingOption::lastSignTime,
                                        MYGAMESAPCE::timeText(MYGAMESAPCE::getCurrentLocalTime()));
    refreshCells();

    // dayIndex_ has already moved on, so the cell just claimed is one back: after claiming day 3
    // it is 3, and the coins start from dayNodes[2].
    const zen::Node* claimedCell = dayNodes[(dayIndex_ - 1) % kDays];
    MYGAMESAPCE::getCoinsEff(worldPositionOf(claimedCell), MYGAMESAPCE::CoinEndPos, kFlyingCoins);
    runAction(zen::seq(zen::delay(kCloseAfterClaim), zen::call([this] { closeView(); })));
}

void SignLayer::onCloseTapped() {
    if (closed_) return;
    // Asked for before closeView, since closing leads to onExit, which sets the flag this check
    // reads; the other way round, the first popup could count itself.
    requestInterstitialAfterFirstPopup();
    closeView();
}

void SignLayer::requestInterstitialAfterFirstPopup() const {
    if (closedThisRun())
        MoxuManager::showAd(MoxuManager::Interstitial, kInterstitialPlacement, nullptr);
}

void SignLayer::closeView(zen::Node* sender) {
    // A tap on the close button during the second after a claim must not pop a second view.
    if (closed_) return;
    closed_ = true;
    // The callback is copied before it runs, because the opener may release this popup, and the
    // member with it, during the call.
    if (auto done = closeCallback)
        done();
    else
        BaseView::closeView(sender);
}
