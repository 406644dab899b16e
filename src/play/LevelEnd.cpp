// The end of a board on the play screen and the rewards on the way.
#include "play/LevelEnd.h"

#include <string>
#include <utility>
#include <vector>

#include "board/GameLogic.h"
#include "data/Economy.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "dialogs/ExitRateLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "platform/MobClickCpp.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "platform/SceneEventTable.h"
#include "play/GameOverLayer.h"
#include "play/RunKeeper.h"
#include "play/ScoreDisplay.h"
#include "rewards/ChestView.h"
#include "rewards/OpenRewardView.h"
#include "ui/PopViewManage.h"

namespace {

constexpr const char* kLogTag = "fight";

// Each call builds the path anew from the bare file name, so callers pass only names such as
// "fail.mp3".
void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

// One more reward popup shown today.
void countRewardShown() {
    // Both callers reach this only after the popup was created, so a popup that failed to load
    // does not add to the day's count.
    MYGAMESAPCE::setSettingOptionInt(
        SettingOption::rewardShowDay,
        MYGAMESAPCE::getSettingOptionInt(SettingOption::rewardShowDay) + 1);
}

// The rating prompt a reward popup's close may ask for.
void askForRating() {
    // Callers pop the reward popup before they get here; pushed earlier, the prompt would be what
    // their popView meets on top. A prompt that cannot be created is skipped silently.
    if (ExitRateLayer* rating = ExitRateLayer::create())
        PopViewManage::getInstance()->pushView(rating);
}

}  // namespace

// Everything passed in is borrowed. The owner is held weakly because popups and actions call back
// later: each such callback captures its own copy of the weak pointer and tests it before touching
// `this`, which relies on this object living as long as the screen does.
LevelEnd::LevelEnd(zen::Text* overAddText, zen::LoadingBar* progressBar, GameLogic& logic,
                   RunKeeper& run, ScoreDisplay& score, zen::Node& owner, Session& session)
    : overAddText_(overAddText),
      progressBar_(progressBar),
      logic_(logic),
      run_(run),
      score_(score),
      owner_(&owner),
      session_(session) {}

// lastRewardTime_ is left alone, so the gap between achievement rewards spans moves and boards.
void LevelEnd::startMove() {
    hasChestReward_ = false;
    hasComboReward_ = false;
}

// The chest flag takes this group's value, while the combo flag is only raised here and falls in
// startMove or afterMove. With the last reward closed at 100.0 s, a level 3 group at 109.9 earns
// nothing and one at 110.0 does. Before the first reward the difference is infinite, so it passes.
void LevelEnd::noteGroup(int effectLevel, bool hadChest) {
    hasChestReward_ = hadChest;
    const double now = zen::Director::getInstance()->getTotalTime();
    if ((effectLevel == 3 || effectLevel == 4) && now - lastRewardTime_ >= kComboRewardGap)
        hasComboReward_ = true;
}

// Every step marks the board over, not just the final one, and does so before the label is looked
// at, so a missing label cannot skip it.
void LevelEnd::showBonus(int bonus, bool final) {
    run_.markBoardOver();
    if (!overAddText_) {
        // Without the label the board still has to end.
        if (final) {
            score_.setProgress(false);
            score_.showPassEffect();
            session_.callfunc(true);
        }
        return;
    }
    // Each pulse replaces the last, so only the final fly can end the board, and only once.
    overAddText_->stopAllActions();
    // A pulse stopped halfway leaves the label somewhere between scale 1 and 1.2, so text,
    // visibility, scale and place are all set afresh for each step.
    overAddText_->setString(std::to_string(bonus));
    overAddText_->setVisible(true);
    overAddText_->setScale(1);
    // The window's centre is in world space and has to be turned into the parent's space. A label
    // without a parent stays where it is.
    if (zen::Node* parent = overAddText_->getParent()) {
        const zen::Size win = zen::Director::getInstance()->getWinSize();
        overAddText_->setPosition(
            parent->convertToNodeSpace(zen::Vec2(win.width * 0.5f, win.height * 0.5f)));
    }
    // A plain step takes 0.05 + 0.05 = 0.1 s. The final one adds the 0.4 s flight, so the session
    // hears callfunc(true) about 0.5 s after the call.
    std::vector<zen::ActionPtr> steps;
    steps.push_back(zen::scaleTo(kBonusPulseTime, kBonusPulseScale));
    steps.push_back(zen::scaleTo(kBonusPulseTime, 1));
    if (final) {
        // The label's own position is the fallback: with no bar panel to fly to, it shrinks on the
        // spot and the board still ends. The panel's position is in its parent's space, hence the
        // way through world space into the label's parent.
        zen::Vec2 target = overAddText_->getPosition();
        zen::Node* barParent = progressBar_ ? progressBar_->getParent() : nullptr;
        if (barParent && barParent->getParent() && overAddText_->getParent())
            target = overAddText_->getParent()->convertToNodeSpace(
                barParent->getParent()->convertToWorldSpace(barParent->getPosition()));
        steps.push_back(
            zen::spawn(zen::moveTo(kBonusFlyTime, target), zen::scaleTo(kBonusFlyTime, 0)));
        steps.push_back(zen::call([owner = owner_, this] {
            if (owner.get()) session_.callfunc(true);
        }));
    }
    overAddText_->runAction(zen::seq(std::move(steps)));
    if (final) {
        // The bonus is in the score already; the bar and the completion effect need not wait.
        score_.setProgress(false);
        score_.showPassEffect();
    }
}

// One reward at most is opened here, and its flag is lowered first so it is paid once. When both
// are due the achievement goes first and the chest flag stays up, which is how onAchievementClosed
// knows to open the chest next.
void LevelEnd::afterMove() {
    if (hasComboReward_) {
        hasComboReward_ = false;
        showAchievementReward();
    } else if (hasChestReward_) {
        hasChestReward_ = false;
        showChest(nullptr);
    }
}

// showGameOver only pushes its popup and returns, so the rest of the fail path runs while the
// player is still choosing.
void LevelEnd::endBoard() {
    if (!logic_.isPassLv()) {
        showGameOver();
        // At once: quitting the app on the game-over popup must not bring the failed board back.
        run_.deleteSave();
        run_.payPendingMove();
        return;
    }
    // The pending move is paid when this run keeps no save, or once the next level's start has
    // been stored. If saveNextLevel fails, it stays unpaid.
    if (!run_.keepsSave() || run_.saveNextLevel()) run_.payPendingMove();
    const std::string level = std::to_string(logic_.level());
    umeng::MobClickCpp::finishLevel(level.c_str());
    // A failed board meets the same test only in saveMaxSocreExit, so choosing to continue does
    // not store a best score here.
    if (logic_.score() > MYGAMESAPCE::getMaxSocre()) MYGAMESAPCE::setMaxSocre(logic_.score());
    // The congratulation waits for the chest to close. showChest also runs the callback when it
    // has no chest to show, so the pass path goes on either way. The combo flag is not consulted
    // here.
    if (hasChestReward_) {
        hasChestReward_ = false;
        showChest([owner = owner_, this] {
            if (owner.get()) overCongratulation();
        });
        return;
    }
    overCongratulation();
}

// Returns a configured popup that is not yet pushed and has no closeCallback; the caller adds
// both. Null means it did not load, and each caller decides how play goes on.
OpenRewardView* LevelEnd::makeRewardPopup(const char* ppScene, const char* coinScene) {
    OpenRewardView* popup = OpenRewardView::create();
    if (!popup) return nullptr;
    popup->setIsOpen(false);
    const bool ppOn = MYGAMESAPCE::getIsTurnPP();
    bool pp = false;
    // The weighted draw happens only when PP is both turned on and obtainable now; otherwise the
    // popup offers coins.
    if (ppOn && MYGAMESAPCE::isCanGetPP()) {
        std::vector<int> draws;
        MYGAMESAPCE::addWeightVt(draws, static_cast<int>(RewardMode::PP),
                                 MYGAMESAPCE::getRewardPPWeihgt());
        MYGAMESAPCE::addWeightVt(draws, static_cast<int>(RewardMode::Gems),
                                 MYGAMESAPCE::getRewardCoinWeihgt());
        pp = MYGAMESAPCE::randIntVt(draws) == static_cast<int>(RewardMode::PP);
    }
    // The same scene name labels the popup and selects its SDK events, so it can be chosen only
    // after the draw.
    const char* scene = pp ? ppScene : coinScene;
    popup->setEventSceneName(scene);
    popup->setSDKEventLogData(SceneEventTable::events(scene));
    if (pp)
        popup->setRewardMode(RewardMode::PP, MYGAMESAPCE::getRandomPPNum(), false);
    else
        popup->setRewardMode(RewardMode::Gems, static_cast<float>(kCoinReward), false);
    // PP can only be claimed by video, so the player needs a way out; coins are collected anyway.
    popup->setShowCloseBtn(pp ? 1 : 0);
    // For a player who has not rated, the flag below is true for a PP reward, true for coins while
    // PP is off, and false for coins while PP is on. For one who has rated it is false.
    popup->setIsDoubleVideo(!pp);
    const bool rated = MYGAMESAPCE::getSettingOptionBool(SettingOption::isRated);
    popup->setShowCommet(!rated && (pp || !ppOn));
    return popup;
}

// When the popup fails to load, lastRewardTime_ stays as it was, so the next large group can still
// earn the reward.
void LevelEnd::showAchievementReward() {
    OpenRewardView* popup = makeRewardPopup("OnAchievementPP", "OnAchievementCoin");
    if (!popup) {
        zen::logError(kLogTag, "the reward popup did not load; the achievement gives nothing");
        return;
    }
    countRewardShown();
    popup->closeCallback = [owner = owner_, this](bool rate) {
        if (owner.get()) onAchievementClosed(rate);
    };
    PopViewManage::getInstance()->pushView(popup);
}

// The gap is counted from this close, not from when the popup opened. A waiting chest takes
// precedence over the rating prompt, and `rate` is then dropped.
void LevelEnd::onAchievementClosed(bool rate) {
    lastRewardTime_ = zen::Director::getInstance()->getTotalTime();
    PopViewManage::getInstance()->popView();
    if (hasChestReward_) {
        hasChestReward_ = false;
        showChest(nullptr);
    } else if (rate) {
        askForRating();
    }
}

// The chest is added straight to the popup root, not pushed on the view stack, so no popView
// belongs to its close. A null `onClose` is allowed. Without a root or a chest, `onClose` runs
// before this returns.
void LevelEnd::showChest(std::function<void()> onClose) {
    zen::Sprite* root = PopViewManage::getInstance()->getPopRootNode();
    ChestView* chest = root ? ChestView::create() : nullptr;
    if (!chest) {
        zen::logError(kLogTag, "the chest cannot be shown; play goes on without it");
        if (onClose) onClose();
        return;
    }
    chest->set(std::move(onClose));
    root->addChild(chest, ChestView::kZOrder);
}

// A popup that did not load starts the next level at once, without the usual delay.
void LevelEnd::overCongratulation() {
    OpenRewardView* popup = makeRewardPopup("OnScensePassPP", "OnScensePassCoin");
    const int level = logic_.level();
    if (!popup) {
        zen::logError(kLogTag, "the reward popup did not load; on to the next level");
        session_.nextStart();
        return;
    }
    countRewardShown();
    SceneEventLog::send("CheckpointsVictory", SceneStage::VideoSucceeded,
                        SceneEventLog::value(level));
    // The delay before the next level counts from this close, whether or not a rating prompt was
    // pushed.
    popup->closeCallback = [owner = owner_, this](bool rate) {
        zen::Node* screen = owner.get();
        if (!screen) return;
        PopViewManage::getInstance()->popView();
        if (rate) askForRating();
        // On the play screen, so it is dropped if the screen goes first.
        screen->runAction(zen::seq(zen::delay(kNextLevelDelay), zen::call([owner, this] {
                                       if (owner.get()) session_.nextStart();
                                   })));
    };
    PopViewManage::getInstance()->pushView(popup);
}

void LevelEnd::showGameOver() {
    GameOverLayer* popup = GameOverLayer::create();
    if (!popup) {
        // Without the popup there is nothing to continue with: the failure stands.
        zen::logError(kLogTag, "the game-over popup did not load; the level is given up");
        saveMaxSocreExit();
        return;
    }
    popup->setScore(std::to_string(logic_.score()));
    // One of these two answers ends the popup. Each pops it before acting, which may destroy the
    // stored callbacks; GameOverLayer calls a copy, so the captures used after popView stay valid.
    popup->set(
        [owner = owner_, this] {
            if (!owner.get()) return;
            PopViewManage::getInstance()->popView();
            session_.reStart();
        },
        [owner = owner_, this] {
            if (!owner.get()) return;
            SceneEventLog::send("CheckpointsFailure", SceneStage::VideoSucceeded,
                                SceneEventLog::value(logic_.level()));
            PopViewManage::getInstance()->popView();
            saveMaxSocreExit();
        });
    PopViewManage::getInstance()->pushView(popup);
}

// The word is a child of the bar and uses its coordinates: on a 300 by 40 bar its right edge sits
// at x = 300 and its middle at y = 22. It starts transparent, lasts 0.3 + 0.8 + 0.4 = 1.5 s and
// removes itself.
void LevelEnd::showResurrectionWord() {
    if (!progressBar_) return;
    zen::Sprite* word = zen::Sprite::create(kResurrectionWord);
    if (!word) return;
    const zen::Size bar = progressBar_->getContentSize();
    word->setAnchorPoint({1, 0.5f});
    word->setPosition(bar.width, bar.height * kResurrectionHeight);
    word->setOpacity(0);
    progressBar_->addChild(word);
    word->runAction(zen::seq(zen::fadeIn(kResurrectionFadeIn), zen::delay(kResurrectionHold),
                             zen::spawn(zen::moveBy(kResurrectionOut, {0, kResurrectionRise}),
                                        zen::fadeOut(kResurrectionOut)),
                             zen::removeSelf()));
}

// Reached from the give-up answer and from a game-over popup that failed to load.
void LevelEnd::saveMaxSocreExit() {
    const std::string level = std::to_string(logic_.level());
    umeng::MobClickCpp::failLevel(level.c_str());
    if (logic_.score() > MYGAMESAPCE::getMaxSocre()) MYGAMESAPCE::setMaxSocre(logic_.score());
    showReward();
}

void LevelEnd::showReward() {
    // Stopping comes first, or it would cut off the failure sound as well.
    MYGAMESAPCE::stopSounds();
    playSound("fail.mp3");
    // The ad gets no callback, so going home does not wait for its end.
    MoxuManager::showAd(MoxuManager::Interstitial, kFailureAdScene, nullptr);
    // Going home takes the play screen off the stack; it, and with it this, must outlive the call.
    zen::RefPtr<zen::Node> keep(owner_.get());
    PopViewManage::getInstance()->goToMainLayer();
}
