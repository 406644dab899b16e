// The cash task popup: the ladder's current step, its progress and the video claim.
#include "rewards/TaskView.h"

#include <cstdio>

#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "ui/PopViewManage.h"

namespace {

constexpr int kDefaultBestLevel = 1;

std::string formatLevel(int level) {
    return LocalLanguage::get("level {p1}", {{"{p1}", std::to_string(level)}});
}

std::string formatPP(float amount) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "+ $%.2f", static_cast<double>(amount));
    return buffer;
}

}  // namespace

TaskView* TaskView::create() {
    auto* view = new TaskView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

TaskView::TaskView() {
    registerCtrl("Text_ppnum", &ppText);
    registerCtrl("Text_tip_level", &targetLevelText);
    registerCtrl("Text_tip_record_level", &bestLevelText);
    registerCtrl("LoadingBar_1", &progressBar);
    registerCtrl("Button_accept", &claimButton);
    registerCtrl("Button_Close", &closeButton);
    registerCtrl("Sprite_light", &turningLight);
}

void TaskView::onUILoaded() {
    curLevel_ = 1;
    if (claimButton) {
        claimButton->setVisible(false);
        claimButton->addClickEventListener([this](zen::Widget*) { onClaimTapped(); });
    }
    if (closeButton) closeButton->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    if (turningLight) turningLight->runAction(zen::forever(zen::rotateBy(kTurnSeconds, 360.0f)));
}

void TaskView::onEnter() {
    BaseView::onEnter();
    adaptive();
    SceneEventLog::send(kScene, SceneStage::Shown, SceneEventLog::value(ppAmount_));
}

void TaskView::set(std::function<void(bool)> onClose) { onClose_ = std::move(onClose); }

void TaskView::setCurLv(int level) {
    curLevel_ = level;
    refresh();
}

void TaskView::refresh() {
    const int index = MYGAMESAPCE::getSettingOptionInt(SettingOption::taskProgressIndex, 0);
    const int best =
        MYGAMESAPCE::getSettingOptionInt(SettingOption::hightContinueLevel, kDefaultBestLevel);
    if (index > static_cast<int>(kLadder.size()) - 1) {
        // The last task's texts stay, but a finished ladder has nothing left to claim: the button
        // left up by the last claim would otherwise pay that task again and again.
        if (claimButton) claimButton->setVisible(false);
        return;
    }
    if (index < 0) {
        // A damaged index must not read outside the ladder; the stored value is left for the
        // play screen's own checks.
        zen::logWarn("home", "task index " + std::to_string(index) + " is negative; not shown");
        return;
    }
    const Task& task = kLadder[static_cast<size_t>(index)];
    ppAmount_ = task.pp;
    if (ppText) ppText->setString(formatPP(ppAmount_));
    if (targetLevelText) targetLevelText->setString(formatLevel(task.targetLevel));
    if (bestLevelText) bestLevelText->setString(formatLevel(best));

    const bool reached = best >= task.targetLevel || curLevel_ >= task.targetLevel;
    const double percent = static_cast<double>(curLevel_) * 100.0 / task.targetLevel;
    if (progressBar) progressBar->setPercent(reached ? 100.0f : static_cast<float>(percent));
    if (claimButton) claimButton->setVisible(reached);
}

void TaskView::onCloseTapped() {
    zen::RefPtr<TaskView> keep(this);
    if (auto onClose = onClose_) onClose(true);
    closeView(closeButton);
}

void TaskView::onClaimTapped() {
    SceneEventLog::send(kScene, SceneStage::VideoRequested, SceneEventLog::value(ppAmount_));
    // Bound to this popup's life: a video that ends after the popup closed pays nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kScene,
        [this](bool watched) {
            if (watched && isRunning()) onClaimVideoWatched();
        },
        lifetime());
}

void TaskView::onClaimVideoWatched() {
    const int index = MYGAMESAPCE::getSettingOptionInt(SettingOption::taskProgressIndex, 0);
    if (index < 0 || index > static_cast<int>(kLadder.size()) - 1) {
        zen::logWarn("home",
                     "task " + std::to_string(index) + " claimed past the ladder; not paid");
        refresh();
        return;
    }
    SceneEventLog::send(kScene, SceneStage::VideoSucceeded, SceneEventLog::value(ppAmount_));
    MYGAMESAPCE::addPPNums(ppAmount_);
    // Run on the scene, not on the popup: the counters must refresh even if it closes first.
    if (zen::Scene* scene = zen::Director::getInstance()->getRunningScene())
        scene->runAction(
            zen::seq(zen::delay(kBalanceRefreshDelay), zen::call([] {
                         zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
                             PopViewManage::kEventUpdateGems);
                     })));
    MYGAMESAPCE::setSettingOptionInt(SettingOption::taskProgressIndex, index + 1);
    refresh();
    if (claimButton)
        MYGAMESAPCE::getPPEff(claimButton->convertToWorldSpaceAR(zen::Vec2::ZERO),
                              MYGAMESAPCE::PPEndPos, kFlyingPieces);
}
