// The random chest: its pop-in and shade, the late give-up, the opening video and the draw.
#include "rewards/ChestView.h"

#include <vector>

#include "board/RandomSources.h"
#include "data/Economy.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/nodes/LayerColor.h"
#include "rewards/OpenRewardView.h"
#include "rewards/RewardItem.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "ui/PopViewManage.h"

namespace {

constexpr const char* kLogTag = "home";
constexpr const char* kAppearSound = "swipeIn.mp3";
// Below the layout (z 1), so the layout's buttons hear touches before the shade swallows them.
constexpr int kShadeZOrder = 0;

// Text for the log line about a reward that could not be shown. The default branch stands for the
// three boosters, which are told apart by their icon.
std::string describe(const ChestView::Reward& reward) {
    switch (reward.outcome) {
        case ChestView::Outcome::PP:
            return "PP " + SceneEventLog::value(reward.amount);
        case ChestView::Outcome::Gems:
            return std::to_string(static_cast<int>(reward.amount)) + " gems";
        default:
            return "booster " + reward.icon;
    }
}

}  // namespace

ChestView* ChestView::create() {
    auto* view = new ChestView();
    // A chest whose layout fails to initialise is deleted here, so callers must be ready for null.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ChestView::ChestView() {
    registerCtrl("Text_giveup", &giveUpText);
    registerCtrl("Button_Close", &closeButton);
    registerCtrl("Button_accept", &acceptButton);
    registerCtrl("Sprite_light", &turningLight);
    registerCtrl("Sprite_icon", &chestSprite);
}

void ChestView::onUILoaded() {
    // Each control is tested before use, so a layout that lacks one loses that feature and does
    // not crash the chest.
    if (chestSprite)
        chestSprite->setSpriteFrame(MYGAMESAPCE::getIsTurnPP() ? kPPChestPicture
                                                               : kGemChestPicture);
    if (turningLight) turningLight->runAction(zen::forever(zen::rotateBy(kTurnSeconds, 360.0f)));
    // The close button is kept in the layout but never offered: giving up is the only way out.
    if (closeButton) closeButton->setVisible(false);
    if (acceptButton)
        acceptButton->addClickEventListener([this](zen::Widget*) { onAcceptTapped(); });
    if (giveUpText) {
        giveUpText->setTouchEnabled(true);
        giveUpText->addClickEventListener([this](zen::Widget*) { close(); });
        // Hidden widgets take no touches, so hiding it is what keeps it untappable meanwhile.
        giveUpText->setVisible(false);
        giveUpText->runAction(zen::seq(zen::delay(kGiveUpDelay), zen::show()));
    }
}

void ChestView::onEnter() {
    BaseView::onEnter();
    // Entering the scene again must not add a second shade, replay the sound or report the chest
    // as shown twice.
    if (!appeared_) appear();
}

void ChestView::appear() {
    appeared_ = true;
    SceneEventLog::send(kScene, SceneStage::Shown);
    MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kAppearSound));

    // The shade is a child of the chest and shrinks with it: for a window 720 wide it is 3600
    // wide, and at the starting scale of 0.2 it still spans 720.
    const zen::Size win = zen::Director::getInstance()->getWinSize();
    auto* shade = zen::LayerColor::create(zen::Color4B(0, 0, 0, kShadeOpacity),
                                          win.width * kShadeWindows, win.height * kShadeWindows);
    auto* listener = zen::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Nothing beneath the chest (the board above all) may hear a touch while it is up.
    listener->onTouchBegan = [](zen::Touch*, zen::Event*) { return true; };
    zen::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, shade);
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    shade->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(shade, kShadeZOrder);

    // With the window's size and a middle anchor, the chest scales about the screen's centre. The
    // shade's position, half the window in the chest's own space, is that same centre.
    setContentSize(win);
    setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    setPosition(win.width * 0.5f, win.height * 0.5f);
    setScale(kPopInStartScale);
    runAction(zen::easeBackOut(zen::scaleTo(kPopInSeconds, 1.0f)));
    adaptive();
}

void ChestView::set(std::function<void()> onClose) { onClose_ = std::move(onClose); }

void ChestView::setRewardOpener(RewardOpener opener) { opener_ = std::move(opener); }

ChestView::Outcome ChestView::drawOutcome(bool ppPossible) {
    if (!ppPossible) {
        // Relies on the outcomes from Gems (2) to Hammer (5) being consecutive numbers, each drawn
        // one time in four. A new outcome placed between them would join this draw too.
        const int first = static_cast<int>(Outcome::Gems);
        const int last = static_cast<int>(Outcome::Hammer);
        return static_cast<Outcome>(
            RandomSources::uniformInt(RandomSources::shared(), first, last));
    }
    // The weights add up to 1180: PP and gems have 500 each, about 42%, and each booster has 60,
    // about 5%.
    std::vector<int> draws;
    for (const WeightedOutcome& row : kOutcomeWeights)
        MYGAMESAPCE::addWeightVt(draws, static_cast<int>(row.outcome), row.weight);
    return static_cast<Outcome>(MYGAMESAPCE::randIntVt(draws));
}

void ChestView::onAcceptTapped() {
    // Stops taps after the chest has opened. Taps made while a video is still pending pass, and
    // getReward makes sure that just one of their answers counts. A video not watched to the end
    // changes nothing, so the player can try again.
    if (rewarded_) return;
    SceneEventLog::send(kScene, SceneStage::VideoRequested);
    // Bound to the chest's life: a video that ends after the chest was given up opens nothing.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kScene,
        [this](bool watched) {
            if (watched && isRunning()) onVideoWatched();
        },
        lifetime());
}

void ChestView::onVideoWatched() { getReward(); }

void ChestView::getReward() {
    // One chest opens once, whatever answers arrive.
    if (rewarded_ || closed_) return;
    // Set before anything is counted or granted, so a call that arrives during the steps below
    // returns at once.
    rewarded_ = true;
    MYGAMESAPCE::addGameChestNum(1);
    // PP takes part in the draw only if both conditions hold; otherwise the uniform draw is used.
    const Outcome outcome = drawOutcome(MYGAMESAPCE::getIsTurnPP() && MYGAMESAPCE::isCanGetPP());
    setVisible(false);

    // Made once and then passed on, so the PP amount in the event is the same one the popup
    // credits.
    const Reward reward = makeReward(outcome);
    switch (outcome) {
        case Outcome::PP:
            SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::PP, reward.amount);
            break;
        case Outcome::Gems:
            SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::Coin);
            break;
        default:
            // The booster goes into stock before its popup is built, so a popup that fails to load
            // costs the player nothing. Gems and PP are not credited here, because their popup
            // does that.
            grantBooster(outcome);
            SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::Tools);
            break;
    }

    // The popup can outlive the chest, so the callback holds a weak reference and does nothing
    // once the chest is gone.
    auto self = weakSelf<ChestView>();
    auto done = [self] {
        if (ChestView* chest = self.get()) chest->close();
    };
    // Called through a copy, since an opener may call done at once, which closes the chest and can
    // release opener_ while it runs. No member is touched afterwards.
    if (auto opener = opener_) {
        opener(reward, done);
        return;
    }
    showRewardPopup(reward, done);
}

void ChestView::showRewardPopup(const Reward& reward, std::function<void()> done) {
    // Whichever popup shows the reward, closing it pops it and ends the chest.
    auto closeAndFinish = [done] {
        PopViewManage::getInstance()->popView();
        if (done) done();
    };
    if (reward.isBooster()) {
        RewardItem* item = RewardItem::create();
        if (!item) {
            zen::logError(kLogTag, "the item popup cannot load; the booster is in stock already");
            if (done) done();
            return;
        }
        item->set(1, reward.icon, closeAndFinish);
        PopViewManage::getInstance()->pushView(item);
        return;
    }
    OpenRewardView* popup = OpenRewardView::create();
    if (!popup) {
        // The reward popup is what credits gems and PP; without it the chest has nothing to give.
        zen::logError(kLogTag, "the reward popup cannot load; chest reward " + describe(reward) + " lost");
        if (done) done();
        return;
    }
    // The order counts. setIsDoubleVideo is ignored while the popup is open, so the flag is
    // cleared first. setIsOpen(true) collects on the spot, so the mode, the amount and the
    // callback must be in place before it.
    popup->setIsOpen(false);
    const bool pp = reward.outcome == Outcome::PP;
    popup->setRewardMode(pp ? RewardMode::PP : RewardMode::Gems, reward.amount, reward.giftLook);
    popup->setShowCloseBtn(0);
    popup->setIsDoubleVideo(false);
    // The answer is ignored: the reward was credited when the popup was opened, so the chest ends
    // the same way for true and false.
    popup->closeCallback = [closeAndFinish](bool) { closeAndFinish(); };
    popup->setIsOpen(true);
    PopViewManage::getInstance()->pushView(popup);
}

ChestView::Reward ChestView::makeReward(Outcome outcome) const {
    Reward reward;
    reward.outcome = outcome;
    switch (outcome) {
        case Outcome::PP:
            reward.amount = MYGAMESAPCE::getRandomPPNum();
            break;
        case Outcome::Gems:
            reward.amount = static_cast<float>(kGemReward);
            reward.giftLook = true;
            break;
        case Outcome::Wand:
        case Outcome::Shuffle:
        case Outcome::Hammer:
            reward.amount = 1.0f;
            // Turns the outcome into an icon number: Wand 3 gives 1, Shuffle 4 gives 2 and Hammer
            // 5 gives 3. The icon must not be empty, because isBooster goes by it and so decides
            // which popup is shown.
            reward.icon = MYGAMESAPCE::getItemIcon(static_cast<int>(outcome) - 2);
            break;
    }
    return reward;
}

// Valid only for Wand, Shuffle and Hammer. The index is the distance from Wand, so Hammer gives 5
// - 3 = 2 and numItem_3; PP or Gems would give a negative index.
void ChestView::grantBooster(Outcome outcome) const {
    static constexpr SettingOption kBoosters[] = {
        SettingOption::numItem_1, SettingOption::numItem_2, SettingOption::numItem_3};
    MYGAMESAPCE::addItemNum(kBoosters[static_cast<int>(outcome) - static_cast<int>(Outcome::Wand)],
                            1);
    // Sent after the stock has changed, so listeners that read the count see the new one.
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventUpdateProps);
}

void ChestView::close() {
    if (closed_) return;
    // Set before the callback runs, so a callback that calls close again returns at once. It also
    // makes getReward refuse a video answer that comes after giving up.
    closed_ = true;
    // The callback may drop the opener's last reference; the chest must outlive this call.
    zen::RefPtr<ChestView> keep(this);
    if (auto onClose = onClose_) onClose();
    removeFromParent();
}
