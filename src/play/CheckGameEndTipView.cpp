// The out-of-reach tip: its countdown, its ring, the free-shuffle video and its one answer.
#include "play/CheckGameEndTipView.h"

#include <charconv>

#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "ui/PopViewManage.h"

namespace {

// Runs a timed offer on two clocks that start when the layout loads: a one-second tick that counts
// the label down, and an action that fills the ring in ten seconds. The clocks, the close button
// and the video's outcome all end in answer(), which passes on the first result and ignores later
// ones. A full ring only answers; taking the tip away is left to the tick, the close button or the
// video. set() must be called before one of them fires, or the answer reaches nobody.
constexpr const char* kLogTag = "play";
constexpr const char* kAppearSound = "swipeIn.mp3";
constexpr const char* kTickKey = "countdown";
constexpr int kRingActionTag = 2201;
constexpr zen::Color3B kUnusableTint{120, 120, 120};
// Below the layout (z 1), so the layout's buttons hear touches before the shade swallows them.
constexpr int kShadeZOrder = 0;

}  // namespace

CheckGameEndTipView* CheckGameEndTipView::create() {
    auto* view = new CheckGameEndTipView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CheckGameEndTipView::CheckGameEndTipView() {
    registerCtrl("text_time", &countdownText);
    registerCtrl("Text_tip", &tipText);
    registerCtrl("Button_no", &videoButton);
    registerCtrl("Sprite_1", &turningLight);
    registerCtrl("Button_Close", &closeButton);
}

void CheckGameEndTipView::onUILoaded() {
    if (closeButton) closeButton->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    if (videoButton) videoButton->addClickEventListener([this](zen::Widget*) { onVideoTapped(); });
    if (turningLight) turningLight->runAction(zen::forever(zen::rotateBy(kTurnSeconds, 360.0f)));
    addRing();
    startTicking();
}

void CheckGameEndTipView::startTicking() {
    schedule([this](float) { onSecondTicked(); }, kTickSeconds, kTickKey);
}

void CheckGameEndTipView::addRing() {
    if (!countdownText || !countdownText->getParent()) {
        zen::logError(kLogTag, "end tip has no 'text_time'; the offer still runs out on time");
        runRing(kOfferSeconds);
        return;
    }
    ring_ = zen::ProgressTimer::create(zen::Sprite::create(kRingPicture));
    if (!ring_) return;
    ring_->setType(zen::ProgressTimer::Type::Radial);
    ring_->setMidpoint({0.5f, 0.5f});
    ring_->setPercentage(0);
    ring_->setPosition(countdownText->getPosition());
    countdownText->getParent()->addChild(ring_, countdownText->getLocalZOrder() - 1);
    runRing(kOfferSeconds);
}

void CheckGameEndTipView::runRing(float seconds) {
    if (!ring_) {
        // The answer must come even without its ring.
        runAction(zen::tagged(zen::seq(zen::delay(seconds), zen::call([this] { onRingFilled(); })),
                              kRingActionTag));
        return;
    }
    ring_->runAction(zen::tagged(
        zen::seq(zen::progressTo(seconds, 100.0f), zen::call([this] { onRingFilled(); })),
        kRingActionTag));
}

void CheckGameEndTipView::onEnter() {
    BaseView::onEnter();
    // The node may enter a scene more than once; the flag keeps the shade, the sound and the shown
    // event to the first time.
    if (!appeared_) appear();
    adaptive();
}

void CheckGameEndTipView::appear() {
    appeared_ = true;
    SceneEventLog::send(kScene, SceneStage::Shown, kItemName);
    MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kAppearSound));

    auto* shade = zen::LayerColor::create(zen::Color4B(0, 0, 0, kShadeOpacity));
    auto* listener = zen::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Nothing beneath the tip (the board above all) may hear a touch while it is up.
    listener->onTouchBegan = [](zen::Touch*, zen::Event*) { return true; };
    zen::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, shade);
    addChild(shade, kShadeZOrder);

    const zen::Size win = zen::Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    setPosition(win.width * 0.5f, win.height * 0.5f);
    setScale(0);
    runAction(zen::easeBackOut(zen::scaleTo(kPopInSeconds, 1.0f)));
}

void CheckGameEndTipView::set(std::function<void(bool)> answer) { answer_ = std::move(answer); }

void CheckGameEndTipView::setContent(const std::string& text) {
    if (tipText) tipText->setString(text);
}

void CheckGameEndTipView::setCloseBtnVB(bool visible) {
    if (closeButton) closeButton->setVisible(visible);
}

void CheckGameEndTipView::closeView() { removeFromParent(); }

void CheckGameEndTipView::onSecondTicked() {
    if (!countdownText) return;
    const std::string& shown = countdownText->getString();
    int seconds = 0;
    // The whole label must be a number. "10" gives 10, while "10s" leaves a character unread and
    // an empty label does not parse; both count as 0 and end the offer on this tick.
    const auto parsed = std::from_chars(shown.data(), shown.data() + shown.size(), seconds);
    if (parsed.ec != std::errc() || parsed.ptr != shown.data() + shown.size()) {
        zen::logWarn(kLogTag, "end tip countdown reads '" + shown + "'; counted as 0");
        seconds = 0;
    }
    // A label at 1 goes to 0 and stays for one more tick, and the tick that finds 0 ends the
    // offer. Counting from 10, that is the eleventh tick, about a second after the ring has
    // answered.
    if (seconds - 1 >= 0) {
        countdownText->setString(std::to_string(seconds - 1));
        return;
    }
    unschedule(kTickKey);
    if (videoButton) {
        videoButton->setTouchEnabled(false);
        videoButton->setColor(kUnusableTint);
    }
    // A layout that counts from less than the ring's ten seconds must not close unanswered.
    zen::RefPtr<CheckGameEndTipView> keep(this);
    answer(false);
    closeView();
}

void CheckGameEndTipView::onRingFilled() {
    // The offer is over with its answer: a video started now could only be watched for nothing.
    if (videoButton) videoButton->setTouchEnabled(false);
    answer(false);
}

void CheckGameEndTipView::onCloseTapped() {
    // The answer may take the tip away itself; it must live until it has closed.
    zen::RefPtr<CheckGameEndTipView> keep(this);
    answer(false);
    closeView();
}

void CheckGameEndTipView::onVideoTapped() {
    if (answered_ || waitingForVideo_) return;
    // The clock holds while the video plays: the player must not lose the offer to it.
    waitingForVideo_ = true;
    stopCountdown();
    if (videoButton) videoButton->setTouchEnabled(false);
    SceneEventLog::send(kScene, SceneStage::VideoRequested, kItemName);
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kScene,
        [this](bool watched) {
            if (isRunning()) onVideoAnswered(watched);
        },
        lifetime());
}

void CheckGameEndTipView::onVideoAnswered(bool watched) {
    if (!waitingForVideo_) return;
    waitingForVideo_ = false;
    if (!watched) {
        // Only a watched video ends the offer; a failed or skipped one hands it back, with the
        // time it had left.
        resumeCountdown();
        return;
    }
    zen::RefPtr<CheckGameEndTipView> keep(this);
    SceneEventLog::send(kScene, SceneStage::VideoSucceeded, kItemName);
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_2,
                                     MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_2) + 1);
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventUpdateProps);
    answer(true);
    closeView();
}

void CheckGameEndTipView::stopCountdown() {
    unschedule(kTickKey);
    if (ring_) ring_->stopActionByTag(kRingActionTag);
    stopActionByTag(kRingActionTag);
    ringHeldAt_ = ring_ ? ring_->getPercentage() : 0.0f;
}

void CheckGameEndTipView::resumeCountdown() {
    if (videoButton) videoButton->setTouchEnabled(true);
    startTicking();
    runRing(kOfferSeconds * (100.0f - ringHeldAt_) / 100.0f);
}

void CheckGameEndTipView::answer(bool result) {
    if (answered_) return;
    // Set before the call, so an answer that leads back here finds the question closed.
    answered_ = true;
    // Called through a local copy, which stays alive even if the listener destroys the tip or sets
    // another function.
    if (auto answer = answer_) answer(result);
}
