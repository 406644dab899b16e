// The reward popup: its display per reward kind, the videos, the one collect and the ways out.
#include "rewards/OpenRewardView.h"

#include <cmath>
#include <cstdio>

#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "dialogs/TipsView.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "platform/SceneEventTable.h"

namespace {

constexpr const char* kGemsIcon = "resource/mian_ui_icon_conis.png";
constexpr const char* kPPBigIcon = "resource/icon_pp22.png";
constexpr const char* kPPSmallIcon = "resource/icon_pp_2.png";
constexpr const char* kCollectSound = "getDiamond.mp3";

// Both skeletons are driven with these same names, so each animation file must contain all three.
constexpr const char* kStanding = "box_B_standing";
constexpr const char* kOpening = "box_C_opening";
constexpr const char* kOpened = "box_D_opened";
enum ChestTrack { kStandingTrack = 0, kOpeningTrack = 1, kOpenedTrack = 2 };

// What differs between the gift and the chest; buildChest treats them alike otherwise.
struct ChestLook {
    const char* json;
    const char* atlas;
    zen::Vec2 offset;  // from the big icon's place
    float scale;
};
constexpr float kSkeletonScale = 1.0f;
const ChestLook kGiftLook{"animation/gift_open.json", "animation/gift_open.atlas", {0, -30}, 1.2f};
const ChestLook kChestLook{"animation/box_open.json", "animation/box_open.atlas", {40, 0}, 0.8f};

// PP keeps two decimals and gems none: 0.3 becomes "+$0.30" and 60 becomes "+60". Even the largest
// float, with 39 digits before the point, fits in the 48 bytes.
std::string amountLabel(RewardMode mode, float amount) {
    char text[48];
    if (mode == RewardMode::PP)
        std::snprintf(text, sizeof text, "+$%.2f", static_cast<double>(amount));
    else
        std::snprintf(text, sizeof text, "+%.f", static_cast<double>(amount));
    return text;
}

// A node's position is given in its parent's space, so it is the parent that converts it. A null
// node or one without a parent yields a default Vec2.
zen::Vec2 worldPositionOf(const zen::Node* node) {
    if (!node || !node->getParent()) return {};
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

OpenRewardView::OpenRewardView()
    : events_(SceneEventTable::events(SceneEventTable::kDefaultScene)) {
    registerCtrl("Text_num", &amountText);
    registerCtrl("Button_Close", &closeButton);
    registerCtrl("Button_double", &doubleButton);
    registerCtrl("Button_pp", &ppButton);
    registerCtrl("Button_collect", &collectButton);
    registerCtrl("Sprite_icon", &bigIcon);
    registerCtrl("Sprite_icon_0", &smallIcon);
    registerCtrl("Sprite_video", &videoMark);
    registerCtrl("Sprite_icon_light", &light);
}

void OpenRewardView::onUILoaded() {
    // The controls are used without null tests from here on, so the layout must provide them all.
    // The collect button stays hidden until gems mode or setIsOpen(true) shows it.
    doubled_ = false;
    collectButton->setVisible(false);
    closeButton->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    doubleButton->addClickEventListener([this](zen::Widget*) { onDoubleTapped(); });
    ppButton->addClickEventListener([this](zen::Widget*) { onPPTapped(); });
    collectButton->addClickEventListener([this](zen::Widget*) { collect(); });
}

void OpenRewardView::onEnter() {
    BaseView::onEnter();
    adaptive();
    // Once per popup, even if the stack takes it out of the scene and back.
    if (!shownReported_) {
        shownReported_ = true;
        report(Shown);
    }
}

// Needs the layout to be loaded, since it changes the controls directly. The first valid mode
// wins: an unknown one is turned away before modeSet_ is set, so a correct call can still follow,
// while a second valid call is ignored.
void OpenRewardView::setRewardMode(RewardMode mode, float amount, bool isGift) {
    if (mode != RewardMode::Gems && mode != RewardMode::PP) {
        zen::logWarn("reward", "reward mode " + std::to_string(static_cast<int>(mode)) +
                                   " does not exist; popup left as it was");
        return;
    }
    if (modeSet_) {
        zen::logWarn("reward", "reward mode set twice; kept the first");
        return;
    }
    modeSet_ = true;
    mode_ = mode;
    amount_ = amount;
    if (mode == RewardMode::Gems) {
        // The icon is only hidden, not removed: its place still positions the chest and is where
        // the flying coins start.
        bigIcon->setVisible(false);
        light->setVisible(false);
        buildChest(isGift);
        smallIcon->setSpriteFrame(kGemsIcon);
        collectButton->setVisible(true);
        // The fade changes opacity alone, so the button is made visible first and starts at zero.
        collectButton->setOpacity(0);
        collectButton->runAction(
            zen::seq(zen::delay(kCollectButtonDelay), zen::fadeIn(kCollectButtonFade)));
    } else {
        // The collect button is left hidden for PP, which is taken through a video or by
        // setIsOpen(true).
        bigIcon->setSpriteFrame(kPPBigIcon);
        smallIcon->setSpriteFrame(kPPSmallIcon);
        light->setVisible(true);
        light->runAction(zen::forever(zen::rotateBy(kPPLightTurnTime, 360.0f)));
    }
    showAmount();
}

void OpenRewardView::buildChest(bool isGift) {
    const ChestLook& look = isGift ? kGiftLook : kChestLook;
    chest_ = zen::SkeletonNode::createWithJsonFile(look.json, look.atlas, kSkeletonScale);
    // Beside the big icon, in its parent, so the chest follows the screen fit like the layout.
    chest_->setPosition(bigIcon->getPosition() + look.offset);
    chest_->setScale(look.scale);
    chest_->setAnimation(kStandingTrack, kStanding, true);
    // Follows the opening with the endless opened animation. The name test is needed because the
    // looping animations may report completion too. The listener captures the chest and not the
    // popup, as it needs nothing else.
    chest_->setCompleteListener([chest = chest_](int, const std::string& animation) {
        if (animation == kOpening) chest->setAnimation(kOpenedTrack, kOpened, true);
    });
    zen::Node* parent = bigIcon->getParent() ? bigIcon->getParent() : this;
    // Takes over the hidden icon's z order, so the chest lies at the same depth among the layout's
    // other nodes.
    parent->addChild(chest_, bigIcon->getLocalZOrder());
}

void OpenRewardView::setShowCloseBtn(int show) {
    // Cancels a delayed show from an earlier call; otherwise setShowCloseBtn(0) would hide the
    // button only until that delay ran out.
    closeButton->stopAllActions();
    closeButton->setVisible(false);
    if (show != 0) closeButton->runAction(zen::seq(zen::delay(kCloseButtonDelay), zen::show()));
}

// Shows one of the two video buttons. The choice has to fit the mode, because each tap handler
// returns at once in the other mode. It is ignored while open, when setIsOpen has hidden both.
void OpenRewardView::setIsDoubleVideo(bool isDouble) {
    if (isOpen_) return;
    doubleButton->setVisible(isDouble);
    ppButton->setVisible(!isDouble);
}

// True is more than a flag: it collects the reward immediately, without a tap. False only clears
// the flag, which lets setIsDoubleVideo work again.
void OpenRewardView::setIsOpen(bool isOpen) {
    isOpen_ = isOpen;
    if (!isOpen || collected_) return;
    // The delayed return of the close button is stopped too: leaving after the reward was
    // credited would report the popup's outcome a second time.
    closeButton->stopAllActions();
    closeButton->setVisible(false);
    ppButton->setVisible(false);
    doubleButton->setVisible(false);
    collectButton->setVisible(true);
    // Ends the delayed fade-in that gems mode started, which would go on changing the opacity set
    // below.
    collectButton->stopAllActions();
    collectButton->setOpacity(255);
    collectButton->setPositionY(collectButton->getPositionY() + kOpenAtOnceRaise);
    showAmount();
    collect();
}

void OpenRewardView::showAmount() { amountText->setString(amountLabel(mode_, amount_)); }

// Reports the amount as it stands at the time: for 60 gems the video request reports 60, and after
// doubling the success reports 120.
void OpenRewardView::report(SceneStage stage) {
    SceneEventLog::send(events_, stage, SceneEventLog::value(amount_));
}

// Shared by both video buttons and by the offer after the leave question; the member pointer names
// the step to run. A video not watched to the end leaves the popup unchanged.
void OpenRewardView::requestVideo(void (OpenRewardView::*onWatched)()) {
    // Bound to this popup's life: a video that ends after the popup closed changes nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, sceneName_,
        [this, onWatched](bool watched) {
            if (watched) (this->*onWatched)();
        },
        lifetime());
}

void OpenRewardView::onDoubleTapped() {
    if (mode_ != RewardMode::Gems || collected_) return;
    report(VideoRequested);
    requestVideo(&OpenRewardView::onDoubleVideoWatched);
}

void OpenRewardView::onDoubleVideoWatched() {
    // A second video answer (the player tapped twice) must not double again.
    if (collected_) return;
    // The amount is doubled before the report and before setIsOpen, which redraws the label and
    // credits it: 60 becomes 120 in all three. setIsOpen also sets collected_, which is what turns
    // a second answer away.
    doubled_ = true;
    amount_ *= 2.0f;
    report(VideoSucceeded);
    setIsOpen(true);
}

void OpenRewardView::onPPTapped() {
    if (mode_ != RewardMode::PP || collected_) return;
    report(VideoRequested);
    requestVideo(&OpenRewardView::onPPVideoWatched);
}

// For PP the video unlocks the amount and does not raise it.
void OpenRewardView::onPPVideoWatched() {
    if (collected_) return;
    closeButton->stopAllActions();
    closeButton->setVisible(false);
    report(VideoSucceeded);
    setIsOpen(true);
}

void OpenRewardView::onCloseTapped() {
    if (collected_) return;
    TipsView* tips = TipsView::create();
    if (!tips) return;  // the loader has said why; the player can still collect
    tips->setCloseBtnVB(true);
    tips->setBtnNum(1, false);
    tips->setContent(LocalLanguage::get(kLeaveQuestion));
    // The reward popup may be gone by the time the question is answered. The question is popped in
    // either case, and the answer is passed on only if the popup still exists.
    auto self = weakSelf<OpenRewardView>();
    tips->set([self](bool leave) {
        PopViewManage::getInstance()->popView();
        if (OpenRewardView* view = self.get()) view->onLeaveAnswered(leave);
    });
    PopViewManage::getInstance()->pushView(tips);
}

void OpenRewardView::onLeaveAnswered(bool leave) {
    // A video requested earlier may have ended while the question was up; the reward is then
    // already credited and the answer no longer counts.
    if (collected_ || finished_) return;
    if (leave) {
        showComment_ = false;
        // Read before finish, which may destroy this popup. Nothing after that call touches a
        // member.
        const bool levelPassPP = sceneName_ == kLevelPassPPScene;
        finish(false);
        if (levelPassPP)
            MoxuManager::showAd(MoxuManager::Interstitial, kLevelPassPPInterstitial, nullptr);
        return;
    }
    // Staying: a PP reward is only taken by a video, so staying offers it once more.
    if (mode_ == RewardMode::PP) requestVideo(&OpenRewardView::onPPVideoWatched);
}

// The one way to the credit, reached by the collect button and by setIsOpen(true). The flag is set
// before crediting, so the reward is given once however many taps and videos arrive.
void OpenRewardView::collect() {
    if (collected_) return;
    collected_ = true;
    for (zen::Button* button : {doubleButton, ppButton, collectButton}) {
        button->setTouchEnabled(false);
        button->setOpacity(kCollectingOpacity);
    }
    // Leaving now would end the popup a second time after the reward was credited.
    closeButton->setVisible(false);
    if (mode_ == RewardMode::PP)
        creditPP();
    else
        creditGems();
}

void OpenRewardView::creditGems() {
    // The balance changes at once and the rest is show, so a popup closed early loses effects but
    // no gems. Rounding keeps a float just below a whole number, such as 59.99, from losing a gem.
    // The delays below run side by side, each counted from this moment and not from the end of the
    // one before.
    MYGAMESAPCE::gemsAdd(static_cast<int>(std::lround(amount_)), kGemsSource);
    runAction(zen::seq(zen::delay(kBalanceEventDelay), zen::call([] {
                           zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
                               PopViewManage::kEventUpdateGems);
                       })));
    // There is a chest only if setRewardMode built one for gems.
    if (chest_) chest_->setAnimation(kOpeningTrack, kOpening, false);
    runAction(zen::seq(zen::delay(kCoinsFlyDelay), zen::call([this] {
                           MYGAMESAPCE::getCoinsEff(worldPositionOf(bigIcon),
                                                    MYGAMESAPCE::CoinEndPos, kFlyingCoins);
                           MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kCollectSound));
                       })));
    // A doubled reward already cost the player a video; no interstitial on top of it.
    if (sceneName_ == kLevelPassCoinScene && !doubled_) {
        runAction(zen::seq(zen::delay(kInterstitialDelay), zen::call([] {
                               MoxuManager::showAd(MoxuManager::Interstitial,
                                                   kLevelPassCoinInterstitial, nullptr);
                           })));
    }
    // showComment_ is read when the delay ends, not now, so a change made in between still counts.
    runAction(zen::seq(zen::delay(kGemsDoneDelay), zen::call([this] { finish(showComment_); })));
}

void OpenRewardView::creditPP() {
    // The amount goes into two places, the numDayPP setting and the PP balance, and both are
    // written before any effect starts.
    MYGAMESAPCE::setSettingOptionFloat(
        SettingOption::numDayPP,
        MYGAMESAPCE::getSettingOptionFloat(SettingOption::numDayPP) + amount_);
    MYGAMESAPCE::addPPNums(amount_);
    runAction(zen::seq(zen::delay(kBalanceEventDelay), zen::call([] {
                           zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
                               PopViewManage::kEventUpdateGems);
                       })));
    // PP flies from the small icon, whereas gems start from the big one.
    runAction(zen::seq(zen::delay(kPPFlyDelay), zen::call([this] {
                           MYGAMESAPCE::getPPEff(worldPositionOf(smallIcon), MYGAMESAPCE::PPEndPos,
                                                 kFlyingPP);
                       })));
    runAction(zen::seq(zen::delay(kPPDoneDelay), zen::call([this] { finish(showComment_); })));
}

// Closing from outside takes the same path as the popup's own exits, so closeCallback is told then
// too.
void OpenRewardView::closeView(zen::Node* sender) {
    (void)sender;
    finish(showComment_);
}

void OpenRewardView::finish(bool result) {
    // The first caller decides the result; the delayed finish after a collect and a close from
    // outside can both arrive. With a callback set, closing is left to it, as the chest's callback
    // does by popping the view. Without one the base class's closeView is named explicitly,
    // because this class's own would come back here and stop at this test.
    if (finished_) return;
    finished_ = true;
    // A copy: the opener usually closes this popup, which releases the callback with it.
    if (auto done = closeCallback)
        done(result);
    else
        BaseView::closeView(this);
}
