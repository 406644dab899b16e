// The home screen: daily roll-over, reminder dots, theme card, settings panel and the way to play.
#include "home/MainScene.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "dialogs/HelpView.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/services/AudioEngine.h"
#include "home/DailyChestView.h"
#include "cashout/ShopView.h"
#include "home/SignLayer.h"
#include "home/SpinView.h"
#include "platform/MobClickCpp.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "play/FightLayer.h"
#include "profile/PlayerName.h"
#include "promo/MoreGame.h"
#include "ui/PopViewManage.h"
#include "ui/ScreenFit.h"

namespace {

constexpr const char* kLogTag = "home";

constexpr const char* kSelectSound = "select.mp3";
constexpr const char* kUnlockSound = "unlock.mp3";
constexpr const char* kMusic = "Brixel2BGM.mp3";
// The English sentence is also the key that unLockTheme() hands to LocalLanguage::get.
constexpr const char* kLockedThemeTip = "You can watch video to unlock.";
constexpr const char* kThemeVideoPlacement = "switchSkin";
constexpr const char* kSettingsAdPlacement = "settingDisplay";
constexpr const char* kThemeVideoScene = "WatchUnlockedSkin";
constexpr const char* kPPCountScene = "curPPCount";
constexpr const char* kGemCountScene = "curGoldCount";
constexpr const char* kContinueEvent = "Continue";
constexpr const char* kFourColourLabel = "4 Color Mode";
// The value of getGameMode() for which c_continue() adds a label to its event.
constexpr int kFourColourMode = 4;

// Exchange records the service reports.
constexpr int kExchangeSucceeded = 2;
constexpr int kExchangeFailed = 3;
// States of the locally stored shop record, a separate set of numbers from the service's statuses
// above: a 2 there means the exchange succeeded, a 2 here that the record is closed.
constexpr int kShopRecordPending = 1;
constexpr int kShopRecordSettled = 2;

// Decorations.
const zen::Vec2 kLogoHigh{360, 971.54f};
// Five units below the high point, so at 1.1 s each way one bob of the logo takes 2.2 s.
const zen::Vec2 kLogoLow{360, 966.54f};
constexpr float kLogoBob = 1.1f;
constexpr float kFireworkFrame = 0.1f;
constexpr int kFireworkFrames = 9;
constexpr uint8_t kBreathOpacity = 100;
constexpr float kBreathOut = 0.8f;
constexpr float kBreathIn = 0.5f;
constexpr float kPulseWide = 1.1f;
constexpr float kPulseTall = 0.8f;

// Theme preview flash.
constexpr float kPreviewIn = 0.3f;
constexpr float kPreviewHold = 1.5f;
constexpr float kPreviewOut = 0.5f;

// Settings panel slide.
const zen::Vec2 kPanelClosed{-288.6f, 36};
// Both buttons start from kPanelClosed and fan out to different stops: help travels 230.6 units to
// the right, sound 113.6.
const zen::Vec2 kHelpOpen{-58, 36};
const zen::Vec2 kSoundOpen{-175, 36};
constexpr float kSlideStagger = 0.1f;
constexpr float kSlideTime = 0.4f;
constexpr float kSnapFade = 0.01f;
constexpr float kHelpFadeIn = 0.2f;
// The layout may be scaled down to fit; a dimmer twice the window still covers it all.
constexpr float kDimmerWindows = 2.0f;

constexpr const char* kFlagsHook = "MainScene.runFlags";

// Live for the run of the app; only a test's reset of the engine forgets them.
bool gSignOpened = false;
// Kept outside the class because every return to the home screen builds a new MainScene, and the
// exchange list should be asked for once per run, not once per screen.
bool gExchangeChecked = false;

// Called from every constructor; the static guard keeps later home screens from adding the same
// hook again.
void registerFlagsReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    zen::ResetHooks::add(kFlagsHook, [] {
        gSignOpened = false;
        gExchangeChecked = false;
    });
}

void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

std::string countText(int remaining) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", remaining, MainScene::kThemeVideos);
    return text;
}

// File numbers run from 1 to 9 in playing order, so "yellow" starts at
// resource/main_ant_complete_yellow_1.png.
std::vector<std::string> fireworkFrames(const char* colour) {
    std::vector<std::string> frames;
    for (int i = 1; i <= kFireworkFrames; ++i)
        frames.push_back(std::string("resource/main_ant_complete_") + colour + "_" +
                         std::to_string(i) + ".png");
    return frames;
}

// Turns a member handler into a click listener. A button the layout lacks is skipped, so its
// absence costs only that one action.
void bindClick(zen::Button* button, MainScene* view, void (MainScene::*handler)(zen::Node*)) {
    if (!button) return;
    button->addClickEventListener(
        [view, handler](zen::Widget* sender) { (view->*handler)(sender); });
}

}  // namespace

// ---------------------------------------------------------------- building

zen::Scene* MainScene::scene() {
    // These four calls precede create(), because building the screen already reads settings, texts
    // and resource paths. The factory is registered here so that the stack can build later home
    // screens by itself.
    MYGAMESAPCE::onFirstPlay();
    LocalLanguage::getInstance()->loadChosenLanguage();
    ResourcePath::getInstance()->loadData();
    registerHomeFactory();

    MainScene* home = create();
    if (!home) {
        zen::logError(kLogTag, "the home screen could not be built");
        return nullptr;
    }
    zen::Scene* scene = zen::Scene::create();
    // Takes over the reference that onUILoaded() saved when it cut the background loose; this
    // depends on create() having run onUILoaded() already. The screen keeps only a weak pointer,
    // since the background now belongs to the scene.
    zen::RefPtr<zen::Sprite> root = std::move(home->detachedBackground_);
    home->detachedBackground_ = nullptr;
    home->background_ = zen::WeakPtr<zen::Sprite>(root.get());
    if (!root) {
        // A layout without its background still gets a stack root, only an empty one.
        zen::logWarn(kLogTag, "MainLayer has no sprite 'Bg'; the view stack gets a bare root");
        root = zen::Sprite::create();
        root->setAnchorPoint(zen::Vec2::ZERO);
    }
    scene->addChild(root.get());
    PopViewManage* stack = PopViewManage::getInstance();
    // The root has to be known to the stack before the home screen is pushed onto it.
    stack->setPopRootNode(root.get());
    stack->pushClearView(home);
    // The stack must hold the stored theme before home->setTheme() runs, because the card reads
    // its number from the stack and does nothing while that number is out of range.
    stack->setTheme(MYGAMESAPCE::getSettingOptionInt(SettingOption::Theme, 0));
    home->setTheme();

    ScreenFit::fitBackground(root.get());
    return scene;
}

// Also used by the home factory. A failed init deletes the view at once, as it has not reached the
// autorelease pool; a good one is autoreleased and lives on only if somebody retains it.
MainScene* MainScene::create() {
    auto* view = new MainScene();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The factory calls create(), not scene(): later home screens go onto the existing stack root and
// need no new scene or background root.
void MainScene::registerHomeFactory() {
    PopViewManage::getInstance()->setHomeScreenFactory([]() -> zen::Node* { return create(); });
}

MainScene::MainScene() {
    registerFlagsReset();
    registerCtrl("Bg", &bg);
    registerCtrl("Gems_0", &gemsIcon);
    registerCtrl("GemNums", &gemNums);
    registerCtrl("player_name", &playerName);
    registerCtrl("Inof_bg_2", &infoButton);
    registerCtrl("BuyGems", &buyGemsButton);
    registerCtrl("Continue", &continueButton);
    registerCtrl("Button_setting", &settingButton);
    registerCtrl("Help", &helpButton);
    registerCtrl("Sound", &soundButton);
    registerCtrl("SoundOff", &soundOff);
    registerCtrl("Game_ad", &gameAdButton);
    registerCtrl("Button_sign", &signButton);
    registerCtrl("sign_red", &signRed);
    registerCtrl("Button_spin", &spinButton);
    registerCtrl("spin_red", &spinRed);
    registerCtrl("Button_chest", &chestButton);
    registerCtrl("chest_red", &chestRed);
    registerCtrl("Button_shop", &shopButton);
    registerCtrl("Button_rank", &rankButton);
    registerCtrl("ThemeName", &themeName);
    registerCtrl("ThemeSwitchLeft", &themeLeft);
    registerCtrl("ThemeSwitchRight", &themeRight);
    registerCtrl("Theme_bt", &themeButton);
    registerCtrl("Button_video", &videoButton);
    registerCtrl("text_video_num", &videoNum);
    registerCtrl("main_ui_lock1", &lock1);
    registerCtrl("main_ui_lock2", &lock2);
    // Star names count from 0 ("Theme_star_0" fills themeStars[0]), while the firework names below
    // count from 1 ("fireworks_1" fills fireworks[0]).
    for (int i = 0; i < static_cast<int>(themeStars.size()); ++i)
        registerCtrl("Theme_star_" + std::to_string(i), &themeStars[i]);
    registerCtrl("Theme_preview", &themePreview);
    for (int i = 0; i < static_cast<int>(fireworks.size()); ++i)
        registerCtrl("fireworks_" + std::to_string(i + 1), &fireworks[i]);
    registerCtrl("Setting_bt", &settingBt);
}

void MainScene::onUILoaded() {
    // First, so that nothing else on the new screen, the reminder dots above all, works from
    // yesterday's counters.
    updateDailyData();
    if (bg) {
        // Only the first home screen's background becomes the stack root; later ones are dropped
        // with their screen.
        detachedBackground_ = bg;
        // The line above has taken a reference of its own; without it, leaving the parent could
        // destroy the sprite before scene() puts it to use. Clearing bg then keeps later code from
        // touching a node that is no longer part of this screen.
        bg->removeFromParent();
        bg = nullptr;
    }
    // With the switch already on, the exchange check runs and the shop opens at once. Otherwise
    // the shop stays shut and polling waits for the switch to turn, since the answer may come
    // after the screen is built.
    if (MYGAMESAPCE::getIsTurnPP()) {
        checkGameCoin();
        setShopEnabled(true);
    } else {
        startPPPoll();
        setShopEnabled(false);
    }
    bindButtons();
    // Both arrows share c_switchTheme(), which tells them apart by this tag alone.
    if (themeLeft) themeLeft->setTag(kThemeSwitchLeftTag);
    setKeyboardEnabled(true);
    if (!MYGAMESAPCE::isProgressLoaded()) showProgressNotice();
}

void MainScene::bindButtons() {
    bindClick(buyGemsButton, this, &MainScene::c_buyGem);
    bindClick(shopButton, this, &MainScene::c_shop);
    bindClick(continueButton, this, &MainScene::c_continue);
    bindClick(soundButton, this, &MainScene::c_sound);
    bindClick(helpButton, this, &MainScene::c_help);
    bindClick(gameAdButton, this, &MainScene::c_game_ad);
    bindClick(themeLeft, this, &MainScene::c_switchTheme);
    bindClick(themeRight, this, &MainScene::c_switchTheme);
    bindClick(themeButton, this, &MainScene::c_theme);
    // The video button and the theme card lead to the same handler, which decides between preview
    // and video by the lock state.
    bindClick(videoButton, this, &MainScene::c_theme);
    bindClick(signButton, this, &MainScene::c_sign);
    bindClick(settingButton, this, &MainScene::c_setting);
    bindClick(infoButton, this, &MainScene::c_player);
    bindClick(spinButton, this, &MainScene::c_spin);
    bindClick(chestButton, this, &MainScene::c_chest);
}

// Brings the screen up to date on every entry, not just the first, because gems, name, theme or
// sound may have changed while it was away. The layout is adapted first; positions read further
// down depend on it.
void MainScene::onEnter() {
    BaseView::onEnter();
    adaptive();
    changeSoundStatus(MYGAMESAPCE::getSettingOptionBool(SettingOption::isOpenSound));
    setTheme();
    PopViewManage::getInstance()->setThemeBg(true);
    startDecorations();
    updateName();
    updateGems();

    // Drops listeners left from an earlier entry, so that entering twice in a row does not make
    // each event update the screen twice.
    stopListening();
    listeners_[0] = addViewEventListener(PopViewManage::kEventUpdateName, [this] { updateName(); });
    listeners_[1] = addViewEventListener(PopViewManage::kEventUpdateGems, [this] { updateGems(); });
    listeners_[2] = addViewEventListener(PopViewManage::kEventUpdateTheme, [this] { setTheme(); });

    checkShowRed();
    // Converted through the parent because getPosition() is relative to it. This must follow
    // adaptive(), or the end point would be that of the layout before fitting.
    if (gemsIcon && gemsIcon->getParent())
        MYGAMESAPCE::CoinEndPos =
            gemsIcon->getParent()->convertToWorldSpace(gemsIcon->getPosition());
    MoxuManager::showBanner();
}

void MainScene::onExit() {
    stopListening();
    BaseView::onExit();
}

void MainScene::stopListening() { removeViewEventListeners(listeners_); }

void MainScene::startDecorations() {
    // Entering again restarts them rather than running a second copy beside the first.
    if (zen::Node* logo = getNodeByName("Logo")) {
        logo->stopAllActions();
        logo->runAction(zen::forever(
            zen::seq(zen::moveTo(kLogoBob, kLogoHigh), zen::moveTo(kLogoBob, kLogoLow))));
    }
    const std::vector<std::string> purple = fireworkFrames("purple");
    const std::vector<std::string> yellow = fireworkFrames("yellow");
    // Holds the frames by pointer, so that the two purple bursts share one list. The two waits
    // differ per sparkle, which staggers them.
    struct Burst {
        float before;
        const std::vector<std::string>* frames;
        float after;
    };
    // Nine frames of 0.1 s play for 0.9 s, so each loop lasts 2.9 s: 0.5 + 0.9 + 1.5, 0 + 0.9 +
    // 2.0 and 1.0 + 0.9 + 1.0. The equal totals keep the offsets between the sparkles constant;
    // changing one wait without the other would let them drift.
    const std::array<Burst, 3> bursts = {Burst{0.5f, &yellow, 1.5f}, Burst{0.0f, &purple, 2.0f},
                                         Burst{1.0f, &purple, 1.0f}};
    for (size_t i = 0; i < fireworks.size(); ++i) {
        zen::Sprite* sparkle = fireworks[i];
        if (!sparkle) continue;
        sparkle->stopAllActions();
        std::vector<zen::ActionPtr> steps;
        if (bursts[i].before > 0) steps.push_back(zen::delay(bursts[i].before));
        // Needed on every round, since the previous one ended by hiding the sprite.
        steps.push_back(zen::show());
        steps.push_back(zen::animate(*bursts[i].frames, kFireworkFrame));
        steps.push_back(zen::hide());
        steps.push_back(zen::delay(bursts[i].after));
        sparkle->runAction(zen::forever(zen::seq(std::move(steps))));
    }
    if (zen::Node* breathing = getNodeByName("Sprite_4")) {
        breathing->stopAllActions();
        breathing->runAction(zen::forever(
            zen::seq(zen::fadeTo(kBreathOut, kBreathOpacity), zen::fadeIn(kBreathIn))));
    }
    if (continueButton) {
        continueButton->stopAllActions();
        // Squash and stretch: 1.1 s towards wide and flat, then 0.8 s towards narrow and tall,
        // with the easing laid over the pair as a whole.
        continueButton->runAction(zen::forever(zen::easeBackInOut(zen::seq(
            zen::scaleTo(kPulseWide, 1.05f, 0.95f), zen::scaleTo(kPulseTall, 0.97f, 1.05f)))));
    }
}

void MainScene::updateGems() {
    if (gemNums) gemNums->setString(std::to_string(MYGAMESAPCE::getGems()));
}

void MainScene::updateName() {
    if (playerName) playerName->setString(MYGAMESAPCE::getPlayerName());
}

// ---------------------------------------------------------------- daily data and dots

void MainScene::updateDailyData() {
    using namespace MYGAMESAPCE;
    // One reading of the clock serves all the checks and stamps, so midnight passing halfway
    // through cannot roll over some counters and leave others.
    const double now = getCurrentLocalTime();
    const std::string nowText = timeText(now);
    auto before = [now](SettingOption option) {
        return isBeforeToday(getSettingOptionString(option), now);
    };
    if (before(SettingOption::spinCurTime)) {
        setSettingOptionString(SettingOption::spinCurTime, nowText);
        setSettingOptionInt(SettingOption::spinCount, 0);
    }
    // The same roll-over as DailyChestView::updateTime(): a single stamp stands for both the free
    // and the video chests, so they must be reset together.
    if (before(SettingOption::simpleChestOpenTime)) {
        setSettingOptionString(SettingOption::simpleChestOpenTime, nowText);
        setSettingOptionInt(SettingOption::simpleChestNum, 0);
        setSettingOptionInt(SettingOption::goldChestNum, 0);
    }
    // Unlike its neighbours this check writes no new stamp: checkShowRed() takes lastSignTime for
    // the last claim, and stamping it here would make today's gift look claimed.
    if (before(SettingOption::lastSignTime))
        setSettingOptionBool(SettingOption::todayShowSign, false);
    if (before(SettingOption::loginTime)) {
        setSettingOptionInt(SettingOption::rewardShowDay, 0);
        setSettingOptionFloat(SettingOption::numDayPP, 0.0f);
        setSettingOptionString(SettingOption::loginTime, nowText);
        // Counts days on which the game was opened, not calendar days: a player at 4 who returns
        // after a week goes to 5. The loginTime stamp above limits it to one step a day.
        setSettingOptionInt(SettingOption::loginDay,
                            getSettingOptionInt(SettingOption::loginDay, 0) + 1);
    }
}

void MainScene::checkShowRed() {
    using namespace MYGAMESAPCE;
    // The gift counts as unclaimed for as long as the stored sign time is before today.
    const bool unclaimed =
        isBeforeToday(getSettingOptionString(SettingOption::lastSignTime), getCurrentLocalTime());
    if (signRed) signRed->setVisible(unclaimed);
    // A gift claimed on a profile that could not be read would be lost with it.
    if (unclaimed && !getSettingOptionBool(SettingOption::todayShowSign) && !gSignOpened &&
        isProgressLoaded()) {
        // Refreshing the dots again before the second is up must not open it twice.
        stopAllActionsByTag(kAutoSignTag);
        runAction(zen::tagged(
            zen::seq(zen::delay(kAutoSignDelay), zen::call([this] { c_sign(nullptr); })),
            kAutoSignTag));
    }
    // These two tests only hide dots and never bring one back.
    if (spinRed && getSettingOptionInt(SettingOption::spinCount, 0) >= kSpinsPerDay)
        spinRed->setVisible(false);
    // The chest dot goes only when nothing is left to open: the free chest and the whole daily
    // quota of video chests must both be used.
    if (chestRed && getSettingOptionInt(SettingOption::simpleChestNum, 0) >= 1 &&
        getSettingOptionInt(SettingOption::goldChestNum, 0) >= kGoldChestsPerDay)
        chestRed->setVisible(false);
}

bool MainScene::isSignOpened() { return gSignOpened; }
bool MainScene::isExchangeChecked() { return gExchangeChecked; }

// ---------------------------------------------------------------- PP switch and exchanges

void MainScene::setShopEnabled(bool on) {
    if (!shopButton) return;
    shopButton->setTouchEnabled(on);
    shopButton->setColor(on ? kShopOn : kShopOff);
}

void MainScene::startPPPoll() {
    // The check comes before the delay, so the first one does not wait an interval. The repeat is
    // bounded: after kPPPollChecks rounds without the switch turning on, the shop stays disabled
    // on this screen.
    runAction(zen::tagged(
        zen::repeat(zen::seq(zen::call([this] { pollPP(); }), zen::delay(kPPPollInterval)),
                    kPPPollChecks),
        kPPPollTag));
}

void MainScene::showProgressNotice() {
    constexpr float kFontSize = 30.f;
    constexpr float kBelowTop = 130.f;
    zen::Label* line = zen::Label::createWithTTF(
        LocalLanguage::get(kProgressNoticeKey), ResourcePath::makeFontPath(ResourcePath::kGameFont),
        kFontSize, zen::Size::ZERO, zen::TextHAlignment::Center);
    line->enableOutline(zen::Color4B(40, 16, 70, 255), 3);
    line->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    line->setPosition(DesignResolution::kWidth * 0.5f,
                      DesignResolution::visibleHeight() - kBelowTop);
    addChild(line, 1);
    progressNotice = line;
    // Runs without a limit until checkProgress() finds the store read and stops it by its tag.
    runAction(zen::tagged(zen::forever(zen::seq(zen::delay(kProgressWatchInterval),
                                                zen::call([this] { checkProgress(); }))),
                          kProgressWatchTag));
}

// The store is read by the start-up's retries; once it has been, the screen shows what it holds
// as if it had just been built on it.
void MainScene::checkProgress() {
    // Until the store has been read, each tick ends here and the notice stays up.
    if (!MYGAMESAPCE::isProgressLoaded()) return;
    stopAllActionsByTag(kProgressWatchTag);
    if (progressNotice) progressNotice->removeFromParent();
    progressNotice = nullptr;
    // The roll-over goes first because the updates after it read what it resets. The stack gets
    // its theme before setTheme(), which takes the number from there, and checkShowRed() may now
    // open the sign-in popup, as the progress counts as loaded.
    updateDailyData();
    PopViewManage::getInstance()->setTheme(
        MYGAMESAPCE::getSettingOptionInt(SettingOption::Theme, 0));
    setTheme();
    updateGems();
    updateName();
    checkShowRed();
}

void MainScene::pollPP() {
    if (!MYGAMESAPCE::getIsTurnPP()) return;
    setShopEnabled(true);
    checkGameCoin();
    // Ends the repeat that is calling this method, so the remaining checks are dropped once the
    // switch has been seen on.
    stopAllActionsByTag(kPPPollTag);
}

void MainScene::checkGameCoin() {
    if (gExchangeChecked) return;
    // Set before the request goes out, so a home screen built while the list is still on its way
    // does not ask again. It is not cleared when the answer is empty; the next request is left to
    // the next run.
    gExchangeChecked = true;
    SceneEventLog::send(kPPCountScene, SceneStage::VideoSucceeded,
                        SceneEventLog::value(MYGAMESAPCE::getPPNums()));
    SceneEventLog::send(kGemCountScene, SceneStage::VideoSucceeded,
                        SceneEventLog::value(MYGAMESAPCE::getGems()));
    // Not bound to this screen: the settlement only touches stored balances, and must not be lost
    // when the player has gone on to play before the list arrives.
    MoxuManager::exchangeListAll(
        [](std::vector<ExchangeData> records) { settleExchanges(records); });
}

// Matches the service's records with the products whose exchange is still pending here. It is
// static and works on stored data alone, since it may run when no home screen exists.
void MainScene::settleExchanges(const std::vector<ExchangeData>& records) {
    using namespace MYGAMESAPCE;
    for (const ShopConfig& row : getShopConfigs()) {
        // Rows in any other state are skipped, so an exchange settled or refunded earlier is not
        // handled a second time when the service lists it again.
        if (getShopRecord(row.productId) != kShopRecordPending) continue;
        const ExchangeData* newest = nullptr;
        for (const ExchangeData& record : records)
            if (record.taskId == row.productId &&
                (!newest || record.exchangeTime > newest->exchangeTime))
                newest = &record;
        // The service has nothing on this product, so its record stays pending for a later run.
        if (!newest) continue;
        const bool novice = getIsGreenHands(row.productId);
        // A success closes the record only for products that getIsGreenHands() reports as novice
        // ones. For the others, and for any status besides success and failure, the record is left
        // as it is.
        if (novice && newest->exchangeStatus == kExchangeSucceeded) {
            resetShopRecord(row.productId, kShopRecordSettled);
        } else if (newest->exchangeStatus == kExchangeFailed) {
            // The gems and the record move back together, so a kill cannot refund twice.
            refundExchange(row.productId);
            // There is no screen to call from here, so the new balance is announced; a home screen
            // that is on stage listens for this event and redraws its gems.
            zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
                PopViewManage::kEventUpdateGems);
            zen::logInfo(kLogTag, "exchange " + row.productId + " failed; " +
                                      std::to_string(row.gemPrice) + " gems refunded");
        }
    }
}

// ---------------------------------------------------------------- play

void MainScene::c_continue(zen::Node* /*sender*/) {
    playSound(kSelectSound);
    onStarGame();
    // This screen has left the stack by now: only free functions from here on.
    if (MYGAMESAPCE::getGameMode() == kFourColourMode)
        umeng::MobClickCpp::event(kContinueEvent, kFourColourLabel);
    else
        umeng::MobClickCpp::event(kContinueEvent);
}

// Empties the stack before the play screen is created, so both never sit on it together. If play
// cannot load, goToMainLayer() puts a new home screen up, so the player is not left on an empty
// stack.
void MainScene::onStarGame() {
    // Held, because clearing the stack lets go of this screen while its handler still runs.
    zen::RefPtr<MainScene> keep(this);
    stopAllActionsByTag(kPPPollTag);
    PopViewManage* stack = PopViewManage::getInstance();
    stack->clearView();
    stack->setThemeBg(false);
    FightLayer* play = FightLayer::create();
    if (!play) {
        zen::logError(kLogTag, "the play screen failed to load; back to the home screen");
        stack->goToMainLayer();
        return;
    }
    stack->pushClearView(play);
}

// ---------------------------------------------------------------- theme card

void MainScene::setTheme() {
    // Themes are numbered from 1. The stack owns the current number, and this method only draws
    // the card for it.
    const int n = PopViewManage::getInstance()->getCurTheme();
    if (n < 1 || n > kThemeCount) return;  // no theme applied yet; the stack's check comes next
    if (themeName) themeName->setString(LocalLanguage::get("theme" + std::to_string(n)));
    const bool unlocked = MYGAMESAPCE::getIsThemeUnlock(n);
    // An unlocked theme shows lock2 and a locked one the video button with its count; lock1 is
    // hidden in both cases.
    if (lock2) lock2->setVisible(unlocked);
    if (lock1) lock1->setVisible(false);
    if (videoButton) videoButton->setVisible(!unlocked);
    if (!unlocked) showVideoCount(kThemeVideos - MYGAMESAPCE::getThemVideoNum(n));
    for (int i = 0; i < static_cast<int>(themeStars.size()); ++i)
        if (themeStars[i]) themeStars[i]->setSpriteFrame(MYGAMESAPCE::getStarFrameName(i));
}

void MainScene::showVideoCount(int remaining) {
    if (videoNum) videoNum->setString(countText(remaining));
}

void MainScene::c_switchTheme(zen::Node* sender) {
    PopViewManage* stack = PopViewManage::getInstance();
    // Only the left arrow's tag steps back; any other sender, null included, steps forward.
    const int step = sender && sender->getTag() == kThemeSwitchLeftTag ? -1 : 1;
    stack->setTheme(stack->getCurTheme() + step);
    // Reads the number back from the stack, so the card shows the theme the stack has settled on
    // and not simply the sum passed in.
    setTheme();
    previewTheme();
}

void MainScene::previewTheme() {
    playSound(kSelectSound);
    if (!themePreview) return;
    // Quick taps would otherwise run several fades on one sprite. A full preview takes 0.3 + 1.5 +
    // 0.5 = 2.3 s.
    themePreview->stopAllActions();
    themePreview->runAction(
        zen::seq(zen::fadeIn(kPreviewIn), zen::delay(kPreviewHold), zen::fadeOut(kPreviewOut)));
}

// On an unlocked theme a tap just replays the preview; on a locked one it offers a video towards
// the unlock.
void MainScene::c_theme(zen::Node* /*sender*/) {
    const int n = PopViewManage::getInstance()->getCurTheme();
    if (MYGAMESAPCE::getIsThemeUnlock(n)) {
        previewTheme();
        return;
    }
    auto self = weakSelf<MainScene>();
    // Unbound, so a video watched to the end always counts; only the card needs the screen.
    MoxuManager::showAd(MoxuManager::RewardVideo, kThemeVideoPlacement, [self, n](bool watched) {
        if (!watched) return;
        SceneEventLog::send(kThemeVideoScene, SceneStage::VideoSucceeded);
        // c is the count before this video. It is stored one higher before the screen is looked
        // up, so the video counts even if the screen has gone.
        const int c = MYGAMESAPCE::getThemVideoNum(n);
        MYGAMESAPCE::setThemVideoNum(n, c + 1);
        MainScene* view = self.get();
        if (!view) return;
        view->showVideoCount(kThemeVideos - 1 - c);
        // The same as c + 1 >= kThemeVideos. With a quota of 3, c = 1 leaves 1 to watch and c = 2
        // leaves 0 and unlocks.
        if (c > kThemeVideos - 2) view->unLockTheme();
    });
}

void MainScene::unLockTheme() {
    const int n = PopViewManage::getInstance()->getCurTheme();
    // Asks the data layer once more before unlocking; if it refuses, the player gets a tip and the
    // card stays as it is.
    if (!MYGAMESAPCE::IsCanThemeUnlock(n)) {
        PopViewManage::getInstance()->pushTip(LocalLanguage::get(kLockedThemeTip));
        return;
    }
    MYGAMESAPCE::setThemeUnlock(n);
    playSound(kUnlockSound);
    // Sets the three nodes to the state setTheme() gives an unlocked theme, without redrawing the
    // name and stars.
    if (lock2) lock2->setVisible(true);
    if (lock1) lock1->setVisible(false);
    if (videoButton) videoButton->setVisible(false);
}

// ---------------------------------------------------------------- sound and settings

void MainScene::changeSoundStatus(bool on) {
    if (soundOff) soundOff->setVisible(!on);
    MYGAMESAPCE::setSoundEnable(on);
    zen::AudioEngine* audio = zen::AudioEngine::getInstance();
    // Music already playing is left alone, so coming back to the home screen does not start the
    // track over.
    if (on && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(ResourcePath::makeSoundPath(kMusic), true);
}

void MainScene::c_sound(zen::Node* /*sender*/) {
    changeSoundStatus(!MYGAMESAPCE::getSettingOptionBool(SettingOption::isOpenSound));
}

// There is no separate flag: the help button's visibility is the panel's state. It turns true as
// opening begins and false only at the end of the closing slide.
bool MainScene::isSettingsOpen() const { return helpButton && helpButton->isVisible(); }

void MainScene::c_setting(zen::Node* /*sender*/) {
    if (!helpButton || !soundButton || !settingButton) return;
    // The tag sits on the help button because its slide ends last: about 0.5 s when opening
    // against 0.41 s for sound, and 0.51 s against 0.41 s when closing. Once it is gone, both
    // buttons are at rest.
    if (helpButton->getActionByTag(kPanelSlideTag)) return;  // still sliding
    if (isSettingsOpen())
        closeSettings();
    else
        openSettings();
}

void MainScene::closeSettings() {
    MoxuManager::showAd(MoxuManager::Interstitial, kSettingsAdPlacement, {});
    zen::Button* owner = settingButton;
    // The dimmer goes last, after the button is hidden, so it keeps swallowing taps until the
    // panel has shut.
    helpButton->runAction(zen::tagged(
        zen::seq(zen::delay(kSlideStagger), zen::easeBackIn(zen::moveTo(kSlideTime, kPanelClosed)),
                 zen::fadeOut(kSnapFade), zen::hide(),
                 // A raw pointer: the button outlives the actions of its sibling's slide.
                 zen::call([owner] { owner->removeChildByTag(kDimmerTag); })),
        kPanelSlideTag));
    soundButton->runAction(zen::seq(zen::easeBackIn(zen::moveTo(kSlideTime, kPanelClosed)),
                                    zen::fadeOut(kSnapFade), zen::hide()));
}

void MainScene::openSettings() {
    // The button is shown first, at the closed position, and then fades in during the first 0.2 s
    // of its 0.4 s slide.
    helpButton->runAction(
        zen::tagged(zen::seq(zen::show(), zen::delay(kSlideStagger),
                             zen::easeBackOut(zen::spawn(zen::moveTo(kSlideTime, kHelpOpen),
                                                         zen::fadeIn(kHelpFadeIn)))),
                    kPanelSlideTag));
    soundButton->runAction(zen::seq(zen::show(), zen::fadeIn(kSnapFade),
                                    zen::easeBackOut(zen::moveTo(kSlideTime, kSoundOpen))));

    const zen::Size win = zen::Director::getInstance()->getWinSize();
    auto* dimmer = zen::LayerColor::create(zen::Color4B(0, 0, 0, kDimmerAlpha),
                                           win.width * kDimmerWindows, win.height * kDimmerWindows);
    // The dimmer is a child of the settings button, so the window's origin is converted into that
    // button's space; at a plain zero it would start at the button instead of the window's corner.
    dimmer->setPosition(settingButton->convertToNodeSpace(zen::Vec2::ZERO));
    auto* listener = zen::EventListenerTouchOneByOne::create();
    // Keeps taps from reaching the buttons beneath the dimmer while the panel is open.
    listener->setSwallowTouches(true);
    // A tap anywhere closes the panel (ignored while it still slides).
    listener->onTouchBegan = [this](zen::Touch*, zen::Event*) {
        c_setting(nullptr);
        return true;
    };
    zen::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, dimmer);
    // Closing finds the dimmer by its tag, so there must not be two; one left over is removed
    // before the new one goes in.
    settingButton->removeChildByTag(kDimmerTag);
    settingButton->addChild(dimmer, 0, kDimmerTag);
}

void MainScene::c_help(zen::Node* /*sender*/) {
    if (HelpView* help = HelpView::create()) PopViewManage::getInstance()->pushView(help);
}

void MainScene::onKeyReleased(zen::KeyCode key, zen::Event* /*event*/) {
    if (key != zen::KeyCode::Back) return;
    PopViewManage* stack = PopViewManage::getInstance();
    if (stack->getTagStack().empty()) return;
    if (rankButton && rankButton->isVisible()) {
        c_setting(nullptr);
        return;
    }
    // Popups get the key first, and the settings panel sees it only when none of them took it.
    if (stack->passBackKeyToPopup()) return;
    // Nothing over the home screen: the key shuts the settings panel, and never the screen.
    if (isSettingsOpen()) c_setting(nullptr);
}

// ---------------------------------------------------------------- popups

void MainScene::c_buyGem(zen::Node* /*sender*/) {
    // Checked at the tap because this button stays touchable while the switch is off.
    if (MYGAMESAPCE::getIsTurnPP()) openShop();
}

void MainScene::c_shop(zen::Node* /*sender*/) {
    if (MYGAMESAPCE::getIsTurnPP()) openShop();
}

void MainScene::c_sign(zen::Node* /*sender*/) {
    // Both marks are set before the popup is created, so a popup that fails to load is not opened
    // automatically again in this run. The delayed action in checkShowRed() comes through here
    // too, with a null sender.
    gSignOpened = true;
    MYGAMESAPCE::setSettingOptionBool(SettingOption::todayShowSign, true);
    openSignLayer();
}

void MainScene::c_game_ad(zen::Node* /*sender*/) { openMoreGame(); }
void MainScene::c_player(zen::Node* /*sender*/) { openPlayerName(); }
void MainScene::c_spin(zen::Node* /*sender*/) { openSpinView(); }
void MainScene::c_chest(zen::Node* /*sender*/) { openDailyChest(); }

// The sign-in, spin and chest popups close by popping themselves off the stack and refreshing the
// dots; the callback holds the screen weakly, since a popup can outlive a home screen that left.
std::function<void()> MainScene::popAndRefresh() {
    auto self = weakSelf<MainScene>();
    return [self] {
        // Popped before the refresh, and popped even when the home screen is gone; the dots then
        // follow the counters the popup has just changed.
        PopViewManage::getInstance()->popView();
        if (MainScene* home = self.get()) home->checkShowRed();
    };
}

void MainScene::openSignLayer() {
    SignLayer* view = SignLayer::create();
    if (!view) return;  // the view has said why
    view->closeCallback = popAndRefresh();
    PopViewManage::getInstance()->pushView(view);
}

void MainScene::openSpinView() {
    SpinView* view = SpinView::create();
    if (!view) return;
    view->closeCallback = popAndRefresh();
    PopViewManage::getInstance()->pushView(view);
}

void MainScene::openDailyChest() {
    DailyChestView* view = DailyChestView::create();
    if (!view) return;
    // The chest popup passes a bool that popAndRefresh() has no use for, so the lambda drops it.
    // It owns a copy of the callback, which holds this screen only weakly.
    view->set([close = popAndRefresh()](bool) { close(); });
    PopViewManage::getInstance()->pushView(view);
}

void MainScene::openPlayerName() {
    // Needs no close callback: a changed name comes back through the kEventUpdateName listener set
    // up in onEnter().
    if (PlayerName* view = PlayerName::create()) PopViewManage::getInstance()->pushView(view);
}

void MainScene::openShop() {
    if (ShopView* shop = ShopView::create()) PopViewManage::getInstance()->pushView(shop);
}
void MainScene::openMoreGame() {
    if (MoreGame* panel = MoreGame::create()) PopViewManage::getInstance()->pushView(panel);
}
