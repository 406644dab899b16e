// The game-over popup: its continue video, the delayed give-up and their analytics.
#include "play/GameOverLayer.h"

#include "engine/actions/Actions.h"
#include "platform/MobClickCpp.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"

GameOverLayer* GameOverLayer::create() {
    auto* view = new GameOverLayer();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GameOverLayer::GameOverLayer() {
    registerCtrl("Text_score_0", &scoreText);
    registerCtrl("text_cancel", &giveUpText);
    registerCtrl("Button_accept", &continueButton);
}

void GameOverLayer::onUILoaded() {
    if (continueButton)
        continueButton->addClickEventListener([this](zen::Widget*) { onContinueTapped(); });
    if (giveUpText) {
        giveUpText->setTouchEnabled(true);
        giveUpText->addClickEventListener([this](zen::Widget*) { onGiveUpTapped(); });
        // Hidden widgets take no touches, so hiding it is what keeps it untappable meanwhile.
        giveUpText->setVisible(false);
        giveUpText->runAction(zen::seq(zen::delay(kGiveUpDelay), zen::show()));
    }
}

void GameOverLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
    SceneEventLog::send(kRetryScene, SceneStage::Shown);
}

void GameOverLayer::set(std::function<void()> onContinue, std::function<void()> onGiveUp) {
    onContinue_ = std::move(onContinue);
    onGiveUp_ = std::move(onGiveUp);
}

void GameOverLayer::setScore(const std::string& score) {
    if (scoreText) scoreText->setString(score);
}

void GameOverLayer::onContinueTapped() {
    SceneEventLog::send(kRetryScene, SceneStage::VideoRequested);
    // Bound to this popup's life: a video that ends after the popup closed changes nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kRetryScene,
        [this](bool watched) {
            if (watched && isRunning()) onContinueVideoWatched();
        },
        lifetime());
}

void GameOverLayer::onContinueVideoWatched() {
    umeng::MobClickCpp::event("resurgenceVideo");
    SceneEventLog::send(kRetryScene, SceneStage::VideoSucceeded);
    // A copy: continuing pops this popup, and its callbacks with it.
    if (auto onContinue = onContinue_)
        onContinue();
    else
        closeView(continueButton);
}

void GameOverLayer::onGiveUpTapped() {
    if (auto onGiveUp = onGiveUp_) {
        MoxuManager::showAd(MoxuManager::Interstitial, kGiveUpAdScene, nullptr);
        onGiveUp();
    } else {
        closeView(giveUpText);
    }
}
