// The booster purchase popup: its video and gem payments, and what each reports.
#include "rewards/BuyPropView.h"

#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "ui/PopViewManage.h"

BuyPropView* BuyPropView::create() {
    auto* view = new BuyPropView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

BuyPropView::BuyPropView() {
    registerCtrl("Text_tip", &tipText);
    registerCtrl("Button_no", &videoButton);
    registerCtrl("Button_yes", &payButton);
    registerCtrl("Button_Close", &closeButton);
    registerCtrl("item", &itemSprite);
}

void BuyPropView::onUILoaded() {
    if (closeButton) closeButton->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    if (videoButton) videoButton->addClickEventListener([this](zen::Widget*) { onVideoTapped(); });
    if (payButton) payButton->addClickEventListener([this](zen::Widget*) { onPayTapped(); });
}

void BuyPropView::onEnter() {
    BaseView::onEnter();
    adaptive();
    SceneEventLog::send(kScene, SceneStage::Shown, rewardName_);
}

void BuyPropView::setContent(const std::string& text) {
    if (tipText) tipText->setString(text);
}

void BuyPropView::setRewardName(const std::string& name) { rewardName_ = name; }

void BuyPropView::setIcon(const std::string& iconFrame) {
    if (itemSprite) itemSprite->setSpriteFrame(iconFrame);
}

void BuyPropView::set(std::function<void(bool)> result) { result_ = std::move(result); }

void BuyPropView::onCloseTapped() { finish(false); }

void BuyPropView::onVideoTapped() {
    SceneEventLog::send(kScene, SceneStage::VideoRequested, rewardName_);
    // Bound to this popup's life: a video that ends after the popup closed grants nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kScene,
        [this](bool watched) {
            if (watched && isRunning()) onVideoWatched();
        },
        lifetime());
}

void BuyPropView::onVideoWatched() {
    SceneEventLog::send(kScene, SceneStage::VideoSucceeded, rewardName_);
    finish(true);
}

void BuyPropView::onPayTapped() {
    if (MYGAMESAPCE::getGems() < kGemPrice) {
        PopViewManage::getInstance()->pushTip(LocalLanguage::get(kNotEnoughGemsToast));
        return;
    }
    MYGAMESAPCE::gemsReduce(kGemPrice);
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventUpdateGems);
    finish(true);
}

void BuyPropView::finish(bool obtained) {
    // The result may close this popup itself; keep it alive until closing is decided.
    zen::RefPtr<BuyPropView> keep(this);
    zen::Node* sender = obtained ? static_cast<zen::Node*>(videoButton) : closeButton;
    if (auto result = result_) result(obtained);
    // Openers usually leave closing to the popup; one that closed it already must not pop twice.
    const zen::Node* wrapper = getParent();
    if (isRunning() && wrapper && wrapper->getTag() == PopViewManage::getInstance()->getCurTag())
        closeView(sender);
}
