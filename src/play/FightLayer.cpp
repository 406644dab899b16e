// The play screen: building it, dealing or restoring the board, taps, removal, score and saving.
#include "play/FightLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "board/RandomSources.h"
#include "board/RandomTools.h"
#include "board/StarData.h"
#include "cashout/PPCashView.h"
#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "dialogs/ExitRateLayer.h"
#include "dialogs/TipsView.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ParticleSystem.h"
#include "rewards/BuyPropView.h"
#include "rewards/ChestView.h"
#include "rewards/OpenRewardView.h"
#include "cashout/ShopView.h"
#include "rewards/TaskView.h"
#include "platform/MobClickCpp.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "platform/SceneEventTable.h"
#include "play/CheckGameEndTipView.h"
#include "play/GameOverLayer.h"
#include "play/Item1Pop.h"
#include "play/LevelLayer.h"
#include "play/PauseLayer.h"
#include "play/Star.h"
#include "ui/PopViewManage.h"
#include "ui/ScreenFit.h"

namespace {

constexpr const char* kLogTag = "fight";
constexpr const char* kPassAnimation = "pass";
constexpr const char* kResetAnimation = "reset";
constexpr const char* kCompleteParticle = "Particle/main_effect_complete.plist";
constexpr int kCompleteParticleTag = 1;
constexpr const char* kTaskFinger = "resource/main_atn_hand_1.png";
constexpr float kTaskFingerScale = 0.5f;
const zen::Vec2 kTaskFingerPosition{70, 15};
constexpr float kTaskLightTurn = 5.0f;
constexpr float kTaskFingerFrame = 0.1f;
constexpr int kTaskFingerFrames = 7;
constexpr float kItemLightTurn = 2.0f;
constexpr float kItemLightDegrees = 90.0f;

// Light on completion: in, a turn, out.
constexpr float kLightFade = 0.1f;
constexpr float kLightTurnTime = 1.0f;
constexpr float kLightTurnDegrees = 130.0f;

// Praise word: slides down into "Node_Effect" while it fades in, squashes, holds, fades.
constexpr float kPraiseStartY = 420.0f;
constexpr float kPraiseIn = 0.2833f;
constexpr float kPraiseSquash = 0.1f;
constexpr float kPraiseSquashY = 0.6f;
constexpr float kPraiseRestore = 0.1167f;
constexpr float kPraiseHold = 0.25f;
constexpr float kPraiseOut = 0.1f;

// Booster bobbing: up to (0, 12), then down to (0, 7) at its own pace.
const zen::Vec2 kBobHigh{0, 12};
const zen::Vec2 kBobLow{0, 7};
constexpr float kBobUp = 1.1f;
constexpr std::array<float, 3> kBobDown = {1.0f, 1.1f, 1.2f};

// Cash task ladder: reward in dollars and the level that unlocks it.
constexpr int kTaskCount = 9;
constexpr std::array<float, kTaskCount> kTaskReward = {2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, kTaskCount> kTaskLevel = {3, 6, 10, 15, 20, 30, 50, 70, 100};

constexpr std::array<SettingOption, 3> kItemOptions = {
    SettingOption::numItem_1, SettingOption::numItem_2, SettingOption::numItem_3};

constexpr int kWandIndex = 0;
constexpr int kShuffleIndex = 1;
constexpr int kHammerIndex = 2;

// What the purchase popup shows for each booster, and the name its use is reported under.
struct BoosterInfo {
    const char* offer;
    const char* rewardName;
    const char* icon;
    const char* itemName;
    const char* tipKey;
    const char* nameKey;
};
constexpr std::array<BoosterInfo, 3> kBoosters = {{
    {"Change the color of a block.", "magicTool", "resource/main_ui_prop_wand.png", "item_1",
     "item_1", "item_name_1"},
    {"Re arrange all squares.", "refreshTool", "resource/main_ui_prop_refresh.png", "item_2", "",
     ""},
    {"Eliminate any block.", "hammerTool", "resource/main_ui_prop_hammer.png", "item_3", "item_3",
     "item_name_3"},
}};

int boosterIndex(SettingOption option) {
    for (size_t k = 0; k < kItemOptions.size(); ++k)
        if (kItemOptions[k] == option) return static_cast<int>(k);
    return -1;
}

std::vector<std::string> numberedFrames(const char* stem, int count) {
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i)
        frames.push_back(std::string(stem) + std::to_string(i) + ".png");
    return frames;
}

void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

std::string formatMoney(const char* format, float value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

// Nearest whole number, halves away from zero.
int roundHalfAway(float v) { return static_cast<int>(std::round(v)); }

}  // namespace

FightLayer* FightLayer::create() {
    auto* view = new FightLayer(true);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

FightLayer* FightLayer::createDetached() {
    auto* view = new FightLayer(false);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

FightLayer::FightLayer(bool keepsSave) : keepsSave_(keepsSave) {
    registerCtrl("BlockNode", &blockNode);
    registerCtrl("Image_1", &boardImage);
    registerCtrl("Node_Effect", &effectNode);
    registerCtrl("Node_combo", &comboNode);
    registerCtrl("ComboNum", &comboNum);
    registerCtrl("Combo", &comboWord);
    registerCtrl("Node_pts", &ptsNode);
    registerCtrl("PtsNum", &ptsNum);
    registerCtrl("Pts", &ptsWord);
    registerCtrl("Node_Item", &itemPanel);
    registerCtrl("Sprite_Item", &itemSprite);
    registerCtrl("Sprite_Item_Light", &itemLight);
    registerCtrl("Text_Item", &itemText);
    registerCtrl("Text_Item_Tip", &itemTipText);
    registerCtrl("GemNums", &gemsText);
    registerCtrl("PPNums", &ppText);
    registerCtrl("Text_Level", &levelText);
    registerCtrl("Text_Porgress", &progressText);
    registerCtrl("Text_Overadd", &overAddText);
    registerCtrl("effect_Sprite", &effectSprite);
    registerCtrl("effect_Light", &effectLight);
    registerCtrl("BuyGems", &buyGemsButton);
    registerCtrl("Button_Pause", &pauseButton);
    registerCtrl("PorgressBar", &progressBar);
    registerCtrl("Sprite_Progress", &progressDecoration);
    registerCtrl("Sprite_Progress_light", &progressLight);
    registerCtrl("Progress_particle", &progressParticle);
    registerCtrl("Particle_1", &ambientParticle);
    registerCtrl("Guide", &guideNode);
    registerCtrl("Inof_bg_pp", &ppPanel);
    registerCtrl("Gems_pp", &ppIcon);
    registerCtrl("Gems_0", &gemIcon);
    registerCtrl("Buypp", &buyPPButton);
    registerCtrl("Button_task", &taskButton);
    registerCtrl("task_red", &taskRed);
    registerCtrl("Sprite_task_light", &taskLight);
    registerCtrl("task_num", &taskNum);
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        registerCtrl("Button_Item_" + n, &itemButtons[k]);
        registerCtrl("Item_Txt_" + n, &itemCountTexts[k]);
        registerCtrl("Gems_Item_Txt_" + n, &itemPriceTexts[k]);
        registerCtrl("Button_Frame_" + n, &itemFrames[k]);
        registerCtrl("Sprite_item_" + n, &itemHighlights[k]);
    }
}

void FightLayer::onUILoaded() {
    const bool ppOn = MYGAMESAPCE::getIsTurnPP();
    if (!ppOn) {
        if (ppPanel) ppPanel->setVisible(false);
        if (taskButton) taskButton->setVisible(false);
        if (taskLight) taskLight->setVisible(false);
    }
    if (taskButton) {
        taskFinger_ = zen::Sprite::create(kTaskFinger);
        if (taskFinger_) {
            taskFinger_->setName("finger");
            taskFinger_->setScale(kTaskFingerScale);
            taskFinger_->setPosition(kTaskFingerPosition);
            taskButton->addChild(taskFinger_);
        }
    }
    if (taskLight) taskLight->runAction(zen::forever(zen::rotateBy(kTaskLightTurn, 360)));

    setAnimationPause(kPassAnimation);
    setAnimationPause(kResetAnimation);
    if (timeline) timeline->play(kResetAnimation, false);

    bindButtons();

    for (const zen::RefPtr<zen::Node>& child : rootNode->getChildren()) {
        child->setLocalZOrder(kRootChildZOrder);
        if (child.get() != blockNode)
            playOpacity_.emplace_back(zen::WeakPtr<zen::Node>(child.get()), child->getOpacity());
    }
    if (itemPanel) itemPanel->setLocalZOrder(kItemPanelZOrder);
    for (int k = 0; k < 3; ++k)
        if (itemPriceTexts[k])
            itemPriceTexts[k]->setString(
                std::to_string(MYGAMESAPCE::getItemPrice(kItemOptions[k])));
    updateGems();
    updateItems();

    this->setTouchEnabled(true);
    // Taps go on to the buttons: the board reads the finger going down and never claims it.
    this->setSwallowsTouches(false);
    this->setKeyboardEnabled(true);

    isCheckTouch_ = MYGAMESAPCE::getSettingOptionBool(SettingOption::isTouchCheck);
    if (!blockNode) {
        zen::logError(kLogTag,
                      "layout has no 'BlockNode'; the board is placed at the root's origin");
    } else {
        boardOrigin_ =
            rootNode->convertToNodeSpace(blockNode->convertToWorldSpace(zen::Vec2::ZERO));
    }

    gameLogic_ = std::make_unique<GameLogic>();
    gameLogic_->setScoreCallback([this](int bonus, bool final) { setOverSocre(bonus, final); });
    gameEngine_ =
        std::make_unique<GameEngine>(gameLogic_.get(), [this](bool ended) { callfunc(ended); });

    bool restored = false;
    if (keepsSave_ && MYGAMESAPCE::isDataExist() && readData()) {
        // A save whose first cell is empty holds a run between boards: its level and score stand,
        // and a fresh board is dealt for them.
        restored = gameLogic_->levelData().cells[0] != LevelData::kEmptyCell;
    }
    gameEngine_->initData(restored ? gameLogic_->levelData().cells.data() : nullptr);
    initStage();
    if (restored) {
        isPassShown_ = gameLogic_->isPassLv();
        // No fanfare for a level passed before the break, but the board wears its passed badge.
        if (isPassShown_ && timeline) timeline->play(kPassAnimation, false);
        isResumed_ = true;
    } else {
        // The dealt board is what a later resume must find.
        saveData();
        showLevelLayer();
    }
    checkTaskRed();
}

void FightLayer::bindButtons() {
    const std::array<void (FightLayer::*)(), 3> items = {
        &FightLayer::c_useItem1, &FightLayer::c_useItem2, &FightLayer::c_useItem3};
    for (int k = 0; k < 3; ++k)
        if (itemButtons[k])
            itemButtons[k]->addClickEventListener(
                [this, f = items[k]](zen::Widget*) { (this->*f)(); });
    if (pauseButton) pauseButton->addClickEventListener([this](zen::Widget*) { c_pause(); });
    if (buyGemsButton) buyGemsButton->addClickEventListener([this](zen::Widget*) { c_buyGem(); });
    if (taskButton) taskButton->addClickEventListener([this](zen::Widget*) { c_taskBtn(); });
    if (buyPPButton) buyPPButton->addClickEventListener([this](zen::Widget*) { c_buyPP(); });
}

void FightLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
    if (gemIcon) {
        MYGAMESAPCE::CoinEndPos = gemIcon->convertToWorldSpaceAR(zen::Vec2::ZERO);
        Star::setCoinTarget(gemIcon);
    }
    if (ppIcon) MYGAMESAPCE::PPEndPos = ppIcon->convertToWorldSpaceAR(zen::Vec2::ZERO);

    if (!dimLayer_) {
        dimLayer_ = zen::LayerColor::create(zen::Color4B{0, 0, 0, kDimOpacity});
        // Shown only while a booster is aimed, over everything but what that booster raises.
        dimLayer_->setVisible(false);
        rootNode->addChild(dimLayer_.get(), kRootChildZOrder);
        // Twice the window's size no longer covers it on a wide window, where the layout is small.
        ScreenFit::coverVisibleArea(dimLayer_.get());
    }
    loadItemPop();
    for (int k = 0; k < 3; ++k) {
        if (!itemFrames[k] || itemFrames[k]->getNumberOfRunningActions() > 0) continue;
        itemFrames[k]->runAction(zen::forever(
            zen::seq(zen::moveTo(kBobUp, kBobHigh), zen::moveTo(kBobDown[k], kBobLow))));
    }
    if (itemLight && itemLight->getNumberOfRunningActions() == 0)
        itemLight->runAction(zen::forever(zen::rotateBy(kItemLightTurn, kItemLightDegrees)));
    endUseItem();
    checkNeedGuide();

    stopListening();
    listeners_[0] = addViewEventListener(PopViewManage::kEventUpdateTheme,
                                         [this] { gameEngine_->updateStarTheme(); });
    listeners_[1] = addViewEventListener(PopViewManage::kEventUpdateGems, [this] { updateGems(); });
    listeners_[2] =
        addViewEventListener(PopViewManage::kEventUpdateProps, [this] { updateItems(); });
    listeners_[3] =
        addViewEventListener(PopViewManage::kEventAppLeaving, [this] { saveIfSettled(); });

    if (isResumed_) {
        isResumed_ = false;
        askToResume();
    }
}

void FightLayer::onExit() {
    stopListening();
    if (Star::getCoinTarget() == gemIcon) Star::setCoinTarget(nullptr);
    BaseView::onExit();
}

void FightLayer::stopListening() { removeViewEventListeners(listeners_); }

// ---------------------------------------------------------------- board

void FightLayer::initStage() {
    levelStartScore_ = gameLogic_->score();
    if (levelText)
        levelText->setString(
            LocalLanguage::get("Fight_level", {{"{p1}", std::to_string(gameLogic_->level())}}));
    if (overAddText) {
        overAddText->setVisible(false);
        overAddText->setScale(1);
    }
    setProgress(true);
    setFightInfo(0);
    if (!blockNode) return;
    for (int row = GameEngine::kSize - 1; row >= 0; --row) {
        for (int col = GameEngine::kSize - 1; col >= 0; --col) {
            StarData* d = gameEngine_->getStarData(row, col);
            if (!d) continue;
            Star* star = Star::create(d);
            if (!star) continue;  // Star has said why
            if (d->isCoin) {
                star->setIsCoin(true);
            } else if (d->isChest) {
                star->setIsChest(true);
            }
            // Its coin is credited with the board it leaves behind (commitBoard).
            star->setPaysCoin(false);
            star->setPosition(Star::cellPosition(row, col));
            star->setName(kStarName);
            blockNode->addChild(star, kStarZOrder);
        }
    }
}

bool FightLayer::readData() {
    return keepsSave_ && MYGAMESAPCE::readSaveData(gameLogic_->levelData());
}

bool FightLayer::saveData() { return writeRun(zen::FileUtils::Sync::Atomic); }

bool FightLayer::writeRun(zen::FileUtils::Sync sync) {
    if (!keepsSave_) return false;
    LevelData& data = gameLogic_->levelData();
    gameEngine_->getSaveData(data.cells.data());
    return MYGAMESAPCE::writeSaveData(data, sync);
}

void FightLayer::resetData(bool replay) {
    isPassShown_ = false;
    isUsingItem_ = false;
    isPreSelected_ = false;
    isTouchLocked_ = false;
    moveInFlight_ = false;
    boardOver_ = false;
    if (blockNode) {
        std::vector<zen::Node*> doomed;
        for (const zen::RefPtr<zen::Node>& child : blockNode->getChildren())
            if (child.get() != boardImage) doomed.push_back(child.get());
        for (zen::Node* child : doomed) child->removeFromParent();
    }
    gameEngine_->resetData(replay);
    saveData();
}

void FightLayer::hideLayoutForBanner() {
    for (auto& [node, opacity] : playOpacity_)
        if (zen::Node* n = node.get()) n->setOpacity(0);
}

void FightLayer::fadeInLayout() {
    for (auto& [node, opacity] : playOpacity_)
        if (zen::Node* n = node.get()) n->runAction(zen::fadeTo(kFadeInTime, opacity));
}

void FightLayer::showLevelLayer() {
    isTouchLocked_ = true;
    hideLayoutForBanner();
    if (progressParticle) progressParticle->setVisible(false);
    if (ambientParticle) ambientParticle->setVisible(false);
    if (blockNode) blockNode->setVisible(false);
    playSound("logo.mp3");
    const std::string level = std::to_string(gameLogic_->level());
    umeng::MobClickCpp::startLevel(level.c_str());
    LevelLayer* banner = LevelLayer::create();
    if (!banner) {
        zen::logError(kLogTag, "level banner did not load; the stars drop in at once");
        showStarInAct();
        return;
    }
    banner->set(level, std::to_string(gameLogic_->getCurLvPassSocre()));
    this->addChild(banner, kLayoutZOrder + 1);
    auto self = weakSelf<FightLayer>();
    banner->show([self] {
        if (FightLayer* view = self.get()) view->showStarInAct();
    });
}

void FightLayer::showStarInAct() {
    if (!blockNode) return;
    blockNode->setVisible(true);
    std::mt19937 twister = RandomSources::freshTwister();
    float longest = 0;
    for (const zen::RefPtr<zen::Node>& child : blockNode->getChildren()) {
        auto* star = dynamic_cast<Star*>(child.get());
        if (!star || !star->getStarData()) continue;
        const int row = star->getStarData()->row;
        const float u = static_cast<float>(RandomSources::uniformReal64(twister));
        // The bottom row lands first; each star a little apart from its neighbours.
        const float wait = std::max(0.0f, (static_cast<float>(row) + u / 2 - 0.25f) * kRowDelay);
        longest = std::max(longest, wait);
        // Placed on the cell at the end: the move's last step can land a hair off it, and taps
        // and later falls count from the cell.
        const zen::Vec2 landing = star->getPosition();
        star->setPositionY(landing.y + kDropHeight);
        star->runAction(
            zen::seq(zen::delay(wait), zen::moveTo(kDropTime, landing), zen::place(landing)));
    }
    std::vector<zen::ActionPtr> steps;
    for (int r = 0; r < GameEngine::kSize; ++r) {
        steps.push_back(zen::call([] { playSound("landing.mp3"); }));
        steps.push_back(zen::delay(kLandingGap));
    }
    steps.push_back(zen::delay(longest));
    auto self = weakSelf<FightLayer>();
    steps.push_back(zen::call([self] {
        FightLayer* view = self.get();
        if (!view) return;
        view->fadeInLayout();
    }));
    steps.push_back(zen::delay(kFadeInTime));
    steps.push_back(zen::call([self] {
        FightLayer* view = self.get();
        if (!view) return;
        view->showPassLvEffect();
        view->isTouchLocked_ = false;
        if (view->dimLayer_) view->dimLayer_->setOpacity(kDimOpacity);
        if (view->progressParticle) view->progressParticle->setVisible(true);
        if (view->ambientParticle) view->ambientParticle->setVisible(true);
        if (view->isGuiding_)
            view->loadGuideLayer();
        else
            view->hint();
    }));
    blockNode->runAction(zen::seq(std::move(steps)));
}

bool FightLayer::cellAt(const zen::Vec2& p, int* row, int* col) const {
    const float x = p.x - boardOrigin_.x;
    const float y = p.y - boardOrigin_.y;
    if (x < 0 || y < 0 || x > kBoardSide || y > kBoardSide) return false;
    // Halves round away from zero, so the board's own edges would round to cell -1 or 10; a
    // row or column out of range would then name a cell of another row. The edges keep to the
    // board's outer cells.
    *row = std::clamp(roundHalfAway(y / kCellSize - 0.5f), 0, GameEngine::kSize - 1);
    *col = std::clamp(roundHalfAway(x / kCellSize - 0.5f), 0, GameEngine::kSize - 1);
    return true;
}

bool FightLayer::onTouchBegan(zen::Touch* touch, zen::Event* /*event*/) {
    boardCursor_.onTouch(touch);
    if (isTouchLocked_ || !gameEngine_) return false;
    // The layout root is the one space both the point and the board origin are read in: the
    // screen fitting scales and moves the root, so world points would miss the cells.
    const zen::Vec2 p = rootNode->convertToNodeSpace(touch->getLocation());
    int row = 0, col = 0;
    StarData* d = cellAt(p, &row, &col) ? gameEngine_->getStarData(row, col) : nullptr;
    if (d)
        onTouchStar(d);
    else
        onTouchNothing();
    return false;
}

void FightLayer::onTouchStar(StarData* d) {
    if (isUsingItem_) {
        if (!d->isSelected) {
            gameEngine_->clearSelected();
            setUseItemEff(d);
            return;
        }
        if (usingItem_ == SettingOption::numItem_1) {
            // The target again: the player looks at the star without the picker; still aiming.
            gameEngine_->clearSelected();
            if (itemPop_) itemPop_->setVisible(false);
            return;
        }
        // The hammer strikes as soon as it is aimed, with the board locked, so a second tap on
        // its target never gets here; anything else cancels.
        onTouchNothing();
        return;
    }
    if (isGuiding_) {
        const bool inGroup =
            std::find(guideCells_.begin(), guideCells_.end(),
                      std::make_pair(int{d->row}, int{d->col})) != guideCells_.end();
        if (!inGroup) return;
        playSound("PopSelect.mp3");
        endGuide();
        // Marked afresh: the board has not changed since the guide chose the group, but the
        // marks may have.
        gameEngine_->findSameStarNum(d);
        showDestroySocre(d);
        doDestroyStars();
        return;
    }
    playSound("PopSelect.mp3");
    if (isCheckTouch_) {
        if (isPreSelected_) {
            if (d->isSelected) {
                showDestroySocre(d);
                doDestroyStars();
                return;
            }
            isPreSelected_ = false;
            gameEngine_->clearSelected();
        }
        if (gameEngine_->findSameStarNum(d) > gameLogic_->getSameNum()) {
            showSelected();
            return;
        }
    } else if (gameEngine_->findSameStarNum(d) > gameLogic_->getSameNum()) {
        showSelected();
        showDestroySocre(d);
        doDestroyStars();
        return;
    }
    onTouchNothing();
}

void FightLayer::onTouchNothing() {
    if (isGuiding_) return;
    isPreSelected_ = false;
    gameEngine_->clearSelected();
    if (isUsingItem_)
        endUseItem();
    else
        hint();
}

void FightLayer::onKeyReleased(zen::KeyCode key, zen::Event* /*event*/) {
    if (key != zen::KeyCode::Back) return;
    // A popup over the board answers the key first; pause opens only over the board itself.
    if (!PopViewManage::getInstance()->passBackKeyToPopup()) c_pause();
}

// ---------------------------------------------------------------- keyboard

void FightLayer::onKeyPressed(zen::KeyCode key, zen::Event* /*event*/) {
    int dRow = 0, dCol = 0;
    switch (key) {
        case zen::KeyCode::Up:
            dRow = 1;
            break;
        case zen::KeyCode::Down:
            dRow = -1;
            break;
        case zen::KeyCode::Left:
            dCol = -1;
            break;
        case zen::KeyCode::Right:
            dCol = 1;
            break;
        case zen::KeyCode::Enter:
        case zen::KeyCode::Space:
            tapAtCursor();
            return;
        default:
            return;
    }
    if (!keysReachBoard()) return;
    boardCursor_.setBoard(blockNode);
    if (boardCursor_.isShown()) {
        boardCursor_.move(dRow, dCol);
        return;
    }
    // The first arrow only shows the cursor: where the finger last was, else where it was left.
    int row = boardCursor_.row(), col = boardCursor_.col();
    zen::Vec2 touched;
    if (boardCursor_.lastTouch(&touched)) cellAt(rootNode->convertToNodeSpace(touched), &row, &col);
    boardCursor_.showAt(row, col);
}

bool FightLayer::keysReachBoard() const {
    return !isTouchLocked_ && gameEngine_ && blockNode &&
           PopViewManage::getInstance()->getCurViewTypeID() == kViewTypeId;
}

void FightLayer::tapAtCursor() {
    if (!keysReachBoard() || !boardCursor_.isShown()) return;
    // A real touch through the dispatcher, so the key meets whatever a finger there would: the
    // tap modes, an aimed booster, the guide.
    const zen::Vec2 at = boardCursor_.cellCentreInWorld();
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(BoardCursor::kKeyTouchId, at);
    events.dispatchTouchEnded(BoardCursor::kKeyTouchId, at);
}

void FightLayer::showSelected() {
    isPreSelected_ = true;
    std::vector<StarData*> selected;
    gameEngine_->getSelectedStars(&selected);
    for (StarData* d : selected)
        if (auto* star = dynamic_cast<Star*>(d->star)) star->onSelect();
    setFightInfo(static_cast<int>(selected.size()));
    stopHint();
}

void FightLayer::doDestroyStars() {
    isTouchLocked_ = true;
    hasChestReward_ = false;
    hasComboReward_ = false;
    moveInFlight_ = true;
    std::vector<StarData*> removed;
    gameEngine_->getSelectedStars(&removed);
    for (const StarData* d : removed) pendingCoins_ += d->isCoin ? 1 : 0;
    auto self = weakSelf<FightLayer>();
    const int n = gameEngine_->destroySelectedStars([self](int count, bool hadChest) {
        if (FightLayer* view = self.get()) view->onGroupRemoved(count, hadChest);
    });
    gameLogic_->setCurSocre(n);
    setProgress(false);
    setFightInfo(n);
    showPassLvEffect();
    showGetPointEffect();
    if (!isEndTipShown_ && gameEngine_->checkGameAlmostOver()) {
        isEndTipShown_ = true;
        showEndTip();
    }
}

void FightLayer::onGroupRemoved(int count, bool hadChest) {
    isPreSelected_ = false;
    gameEngine_->clearSelected();
    hasChestReward_ = hadChest;
    const int level = MYGAMESAPCE::getEffectLevel(count);
    if (level != 0) showPraise(level);
    const double now = zen::Director::getInstance()->getTotalTime();
    if ((level == 3 || level == 4) && now - lastRewardTime_ >= kComboRewardGap)
        hasComboReward_ = true;
}

void FightLayer::showPraise(int level) {
    static constexpr std::array<const char*, 5> kSounds = {"", "good.mp3", "great.mp3",
                                                           "perfect.mp3", "excellent.mp3"};
    if (level >= 1 && level <= 4) playSound(kSounds[static_cast<size_t>(level)]);
    if (!effectNode) return;
    zen::Sprite* word = zen::Sprite::create(MYGAMESAPCE::getEffectFrame(level));
    if (!word) return;
    word->setAnchorPoint({0.5f, 0});
    word->setPosition(0, kPraiseStartY);
    word->setOpacity(0);
    effectNode->addChild(word);
    word->runAction(
        zen::seq(zen::spawn(zen::fadeIn(kPraiseIn), zen::moveTo(kPraiseIn, zen::Vec2::ZERO)),
                 zen::scaleTo(kPraiseSquash, 1, kPraiseSquashY), zen::scaleTo(kPraiseRestore, 1, 1),
                 zen::delay(kPraiseHold), zen::fadeOut(kPraiseOut), zen::removeSelf()));
}

void FightLayer::showDestroySocre(const StarData* tapped) {
    std::vector<StarData*> selected;
    gameEngine_->getSelectedStars(&selected);
    if (!tapped && !selected.empty()) tapped = selected.front();
    if (!tapped) return;
    const int n = static_cast<int>(selected.size());
    zen::Label* label = zen::Label::createWithTTF(
        "", ResourcePath::makeFontPath(ResourcePath::kGameFont), kScoreFontSize);
    if (!label) return;
    label->enableOutline(zen::Color4B{255, 255, 255, 255}, kScoreOutlineWidth);
    label->setTextColor(MYGAMESAPCE::getStarColor4B(static_cast<int>(tapped->color)));
    label->setPosition(boardOrigin_ + Star::cellPosition(tapped->row, tapped->col));
    label->setScale(0);
    rootNode->addChild(label, kScoreLabelZOrder);
    scoreLabel_ = zen::WeakPtr<zen::Label>(label);

    std::vector<zen::ActionPtr> steps;
    for (int i = 1; i <= n; ++i) {
        const std::string value = std::to_string(GameLogic::getAllSocre(i));
        steps.push_back(zen::call([label, value] {
            label->setString(value);
            label->setScale(0);
            label->setOpacity(255);
        }));
        if (i < n) {
            steps.push_back(zen::scaleTo(kCountGrow, 1));
            steps.push_back(zen::fadeOut(kCountFade));
        }
    }
    steps.push_back(
        zen::spawn(zen::scaleTo(kFinalGrow, 1), zen::moveBy(kFinalRiseTime, {0, kFinalRise})));
    steps.push_back(zen::delay(kFinalHold));
    steps.push_back(zen::spawn(zen::scaleTo(kFinalShrink, 0), zen::fadeOut(kFinalFade)));
    steps.push_back(zen::removeSelf());
    label->runAction(zen::seq(std::move(steps)));
}

void FightLayer::setFightInfo(int n) {
    if (ptsNum) ptsNum->setString(std::to_string(GameLogic::getAllSocre(n)));
    if (comboNum) comboNum->setString(std::to_string(std::max(n, 0)));
    if (ptsNum && ptsWord) {
        // The number and its word side by side, the pair centred on the group's origin.
        const float numWidth = ptsNum->getContentSize().width * ptsNum->getScaleX();
        const float wordWidth = ptsWord->getContentSize().width * ptsWord->getScaleX();
        const float left = -(numWidth + wordWidth) / 2;
        ptsNum->setAnchorPoint({0, 0.5f});
        ptsNum->setPositionX(left);
        ptsWord->setAnchorPoint({0, 0.5f});
        ptsWord->setPositionX(left + numWidth);
    }
    for (zen::Node* node :
         {static_cast<zen::Node*>(ptsNum), static_cast<zen::Node*>(ptsWord),
          static_cast<zen::Node*>(comboNum), static_cast<zen::Node*>(comboWord)}) {
        if (!node) continue;
        node->stopAllActions();
        node->setOpacity(255);
    }
    if (comboNode) comboNode->setVisible(n > 0);
    if (ptsNode) ptsNode->setVisible(n > 0);
}

void FightLayer::showGetPointEffect() {
    if (ptsNode && ptsNum && ptsWord) {
        zen::Widget* copy = ptsNum->clone();
        zen::Sprite* word = zen::Sprite::createWithSpriteFrame(ptsWord->getSpriteFrame());
        for (zen::Node* ghost : {static_cast<zen::Node*>(copy), static_cast<zen::Node*>(word)}) {
            if (!ghost) continue;
            const zen::Node* original = ghost == copy ? static_cast<zen::Node*>(ptsNum) : ptsWord;
            ghost->setAnchorPoint(original->getAnchorPoint());
            ghost->setPosition(original->getPosition());
            ghost->setScale(original->getScaleX());
            ptsNode->addChild(ghost);
            ghost->runAction(zen::seq(zen::spawn(zen::scaleTo(kPointCopyTime, kPointCopyGrow),
                                                 zen::fadeOut(kPointCopyTime)),
                                      zen::removeSelf()));
        }
    }
    for (zen::Node* node : {static_cast<zen::Node*>(ptsNum), static_cast<zen::Node*>(ptsWord),
                            static_cast<zen::Node*>(comboNum), static_cast<zen::Node*>(comboWord)})
        if (node) node->runAction(zen::fadeOut(kGroupFade));
}

void FightLayer::placeProgressLight(float percent) {
    if (!progressLight || !progressBar) return;
    progressLight->setVisible(percent > kProgressLightFrom);
    progressLight->setPositionX(progressBar->getContentSize().width * std::min(percent, 100.0f) /
                                100);
}

void FightLayer::setProgress(bool instant) {
    const int score = gameLogic_->score();
    const int target = gameLogic_->getCurLvPassSocre();
    const int prev =
        gameLogic_->level() > 1 ? GameLogic::getLvPassSocre(gameLogic_->level() - 1) : 0;
    if (progressText) progressText->setString(std::to_string(score) + "/" + std::to_string(target));
    // In doubles: a target near the int maximum must not overflow the difference.
    const double span = static_cast<double>(target) - prev;
    const double done = static_cast<double>(score) - prev;
    const float p =
        span > 0 ? static_cast<float>(std::clamp(done / span * 100, 0.0, 100.0)) : 100.0f;
    if (!progressBar) return;
    if (instant) {
        progressBar->stopAllActions();
        progressBar->setPercent(p);
        placeProgressLight(p);
    } else if (progressBar->getPercent() < 100) {
        auto self = weakSelf<FightLayer>();
        setProgressAction(
            progressBar, p,
            [self](float now) {
                if (FightLayer* view = self.get()) view->placeProgressLight(now);
            },
            kProgressSteps, kProgressInterval);
    }
}

void FightLayer::showPassLvEffect() {
    if (isPassShown_ || !gameLogic_->isPassLv()) return;
    isPassShown_ = true;
    playSound("completion.mp3");
    playSound("fireWork.mp3");
    zen::ParticleSystem* burst = nullptr;
    if (effectNode) {
        burst = zen::ParticleSystem::create(kCompleteParticle);
        if (burst) {
            burst->setPosition(zen::Vec2::ZERO);
            burst->setTag(kCompleteParticleTag);
            effectNode->addChild(burst, 0);
        }
    }
    if (effectLight) {
        zen::WeakPtr<zen::Node> weakBurst(burst);
        effectLight->stopAllActions();
        effectLight->setOpacity(0);
        effectLight->runAction(zen::seq(zen::fadeIn(kLightFade),
                                        zen::rotateBy(kLightTurnTime, kLightTurnDegrees),
                                        zen::fadeOut(kLightFade), zen::call([weakBurst] {
                                            if (zen::Node* b = weakBurst.get())
                                                b->removeFromParent();
                                        })));
    }
    if (timeline) timeline->play(kPassAnimation, false);
}

void FightLayer::stopHint() {
    gameEngine_->clearHintAct();
    this->stopActionByTag(kHintTag);
}

void FightLayer::hint() {
    stopHint();
    // The guide shows its own group; a hint pulsing another one under it would mislead.
    if (isGuiding_) return;
    GameEngine* engine = gameEngine_.get();
    // The engine lives as long as the screen, and the action dies with the screen.
    this->runAction(zen::tagged(
        zen::forever(zen::seq(zen::delay(kHintWait), zen::call([engine] { engine->runHintAct(); }),
                              zen::delay(kHintWait),
                              zen::call([engine] { engine->clearHintAct(); }))),
        kHintTag));
}

// ---------------------------------------------------------------- level end

void FightLayer::setOverSocre(int bonus, bool final) {
    boardOver_ = true;
    if (!overAddText) {
        // Without the label the board still has to end.
        if (final) {
            setProgress(false);
            showPassLvEffect();
            callfunc(true);
        }
        return;
    }
    // Each pulse replaces the last, so only the final fly can end the board, and only once.
    overAddText->stopAllActions();
    overAddText->setString(std::to_string(bonus));
    overAddText->setVisible(true);
    overAddText->setScale(1);
    if (zen::Node* parent = overAddText->getParent()) {
        const zen::Size win = zen::Director::getInstance()->getWinSize();
        overAddText->setPosition(
            parent->convertToNodeSpace(zen::Vec2(win.width * 0.5f, win.height * 0.5f)));
    }
    std::vector<zen::ActionPtr> steps;
    steps.push_back(zen::scaleTo(kBonusPulseTime, kBonusPulseScale));
    steps.push_back(zen::scaleTo(kBonusPulseTime, 1));
    if (final) {
        zen::Vec2 target = overAddText->getPosition();
        zen::Node* barParent = progressBar ? progressBar->getParent() : nullptr;
        if (barParent && barParent->getParent() && overAddText->getParent())
            target = overAddText->getParent()->convertToNodeSpace(
                barParent->getParent()->convertToWorldSpace(barParent->getPosition()));
        auto self = weakSelf<FightLayer>();
        steps.push_back(
            zen::spawn(zen::moveTo(kBonusFlyTime, target), zen::scaleTo(kBonusFlyTime, 0)));
        steps.push_back(zen::call([self] {
            if (FightLayer* view = self.get()) view->callfunc(true);
        }));
    }
    overAddText->runAction(zen::seq(std::move(steps)));
    if (final) {
        // The bonus is in the score already; the bar and the completion effect need not wait.
        setProgress(false);
        showPassLvEffect();
    }
}

void FightLayer::callfunc(bool boardEnded) {
    moveInFlight_ = false;
    if (!boardEnded) {
        commitBoard();
        isTouchLocked_ = false;
        hint();
        if (hasComboReward_) {
            hasComboReward_ = false;
            showAchievementReward();
        } else if (hasChestReward_) {
            hasChestReward_ = false;
            showChest(nullptr);
        }
        return;
    }
    stopHint();
    if (!gameLogic_->isPassLv()) {
        showGameOver();
        // At once: quitting the app on the game-over popup must not bring the failed board back.
        deleteSave();
        payPendingMove();
        return;
    }
    if (!keepsSave_ || saveNextLevel()) payPendingMove();
    const std::string level = std::to_string(gameLogic_->level());
    umeng::MobClickCpp::finishLevel(level.c_str());
    if (gameLogic_->score() > MYGAMESAPCE::getMaxSocre())
        MYGAMESAPCE::setMaxSocre(gameLogic_->score());
    if (hasChestReward_) {
        hasChestReward_ = false;
        auto self = weakSelf<FightLayer>();
        showChest([self] {
            if (FightLayer* view = self.get()) view->overCongratulation();
        });
        return;
    }
    overCongratulation();
}

OpenRewardView* FightLayer::makeRewardPopup(const char* ppScene, const char* coinScene) {
    OpenRewardView* popup = OpenRewardView::create();
    if (!popup) return nullptr;
    popup->setIsOpen(false);
    const bool ppOn = MYGAMESAPCE::getIsTurnPP();
    bool pp = false;
    if (ppOn && MYGAMESAPCE::isCanGetPP()) {
        std::vector<int> draws;
        MYGAMESAPCE::addWeightVt(draws, static_cast<int>(RewardMode::PP),
                                 MYGAMESAPCE::getRewardPPWeihgt());
        MYGAMESAPCE::addWeightVt(draws, static_cast<int>(RewardMode::Gems),
                                 MYGAMESAPCE::getRewardCoinWeihgt());
        pp = MYGAMESAPCE::randIntVt(draws) == static_cast<int>(RewardMode::PP);
    }
    const char* scene = pp ? ppScene : coinScene;
    popup->setEventSceneName(scene);
    popup->setSDKEventLogData(SceneEventTable::events(scene));
    if (pp)
        popup->setRewardMode(RewardMode::PP, MYGAMESAPCE::getRandomPPNum(), false);
    else
        popup->setRewardMode(RewardMode::Gems, static_cast<float>(kCoinReward), false);
    // PP can only be claimed by video, so the player needs a way out; coins are collected anyway.
    popup->setShowCloseBtn(pp ? 1 : 0);
    popup->setIsDoubleVideo(!pp);
    const bool rated = MYGAMESAPCE::getSettingOptionBool(SettingOption::isRated);
    popup->setShowCommet(!rated && (pp || !ppOn));
    return popup;
}

void FightLayer::showAchievementReward() {
    OpenRewardView* popup = makeRewardPopup("OnAchievementPP", "OnAchievementCoin");
    if (!popup) {
        zen::logError(kLogTag, "the reward popup did not load; the achievement gives nothing");
        return;
    }
    MYGAMESAPCE::setSettingOptionInt(
        SettingOption::rewardShowDay,
        MYGAMESAPCE::getSettingOptionInt(SettingOption::rewardShowDay) + 1);
    auto self = weakSelf<FightLayer>();
    popup->closeCallback = [self](bool rate) {
        if (FightLayer* view = self.get()) view->onAchievementClosed(rate);
    };
    PopViewManage::getInstance()->pushView(popup);
}

void FightLayer::onAchievementClosed(bool rate) {
    lastRewardTime_ = zen::Director::getInstance()->getTotalTime();
    PopViewManage::getInstance()->popView();
    if (hasChestReward_) {
        hasChestReward_ = false;
        showChest(nullptr);
    } else if (rate) {
        if (ExitRateLayer* rating = ExitRateLayer::create())
            PopViewManage::getInstance()->pushView(rating);
    }
}

void FightLayer::showChest(std::function<void()> onClose) {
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

void FightLayer::overCongratulation() {
    OpenRewardView* popup = makeRewardPopup("OnScensePassPP", "OnScensePassCoin");
    const int level = gameLogic_->level();
    if (!popup) {
        zen::logError(kLogTag, "the reward popup did not load; on to the next level");
        nextStart();
        return;
    }
    MYGAMESAPCE::setSettingOptionInt(
        SettingOption::rewardShowDay,
        MYGAMESAPCE::getSettingOptionInt(SettingOption::rewardShowDay) + 1);
    SceneEventLog::send("CheckpointsVictory", SceneStage::VideoSucceeded,
                        SceneEventLog::value(level));
    auto self = weakSelf<FightLayer>();
    popup->closeCallback = [self](bool rate) {
        FightLayer* view = self.get();
        if (!view) return;
        PopViewManage::getInstance()->popView();
        if (rate) {
            if (ExitRateLayer* rating = ExitRateLayer::create())
                PopViewManage::getInstance()->pushView(rating);
        }
        // On the play screen, so it is dropped if the screen goes first.
        view->runAction(zen::seq(zen::delay(kNextLevelDelay), zen::call([self] {
                                     if (FightLayer* v = self.get()) v->nextStart();
                                 })));
    };
    PopViewManage::getInstance()->pushView(popup);
}

void FightLayer::nextStart() {
    isEndTipShown_ = false;
    gameLogic_->setNextLevel();
    resetData(false);
    initStage();
    if (timeline) timeline->play(kResetAnimation, false);
    showLevelLayer();
    const int level = gameLogic_->level();
    if (MYGAMESAPCE::getSettingOptionInt(SettingOption::hightContinueLevel) < level)
        MYGAMESAPCE::setSettingOptionInt(SettingOption::hightContinueLevel, level);
    checkTaskRed();
}

void FightLayer::showGameOver() {
    GameOverLayer* popup = GameOverLayer::create();
    if (!popup) {
        // Without the popup there is nothing to continue with: the failure stands.
        zen::logError(kLogTag, "the game-over popup did not load; the level is given up");
        saveMaxSocreExit();
        return;
    }
    popup->setScore(std::to_string(gameLogic_->score()));
    auto self = weakSelf<FightLayer>();
    popup->set(
        [self] {
            FightLayer* view = self.get();
            if (!view) return;
            PopViewManage::getInstance()->popView();
            view->reStart();
        },
        [self] {
            FightLayer* view = self.get();
            if (!view) return;
            SceneEventLog::send("CheckpointsFailure", SceneStage::VideoSucceeded,
                                SceneEventLog::value(view->gameLogic_->level()));
            PopViewManage::getInstance()->popView();
            view->saveMaxSocreExit();
        });
    PopViewManage::getInstance()->pushView(popup);
}

void FightLayer::reStart() {
    isEndTipShown_ = false;
    LevelData& data = gameLogic_->levelData();
    data.continued = 1;
    levelStartScore_ += kContinueBonus;
    showResurrectionWord();
    gameLogic_->resetAddSorce();
    data.score = levelStartScore_;
    // Saves the new board, which brings back the save deleted when the level failed.
    resetData(true);
    initStage();
    updateGems();
    hint();
}

void FightLayer::showResurrectionWord() {
    if (!progressBar) return;
    zen::Sprite* word = zen::Sprite::create(kResurrectionWord);
    if (!word) return;
    const zen::Size bar = progressBar->getContentSize();
    word->setAnchorPoint({1, 0.5f});
    word->setPosition(bar.width, bar.height * kResurrectionHeight);
    word->setOpacity(0);
    progressBar->addChild(word);
    word->runAction(zen::seq(zen::fadeIn(kResurrectionFadeIn), zen::delay(kResurrectionHold),
                             zen::spawn(zen::moveBy(kResurrectionOut, {0, kResurrectionRise}),
                                        zen::fadeOut(kResurrectionOut)),
                             zen::removeSelf()));
}

void FightLayer::saveMaxSocreExit() {
    const std::string level = std::to_string(gameLogic_->level());
    umeng::MobClickCpp::failLevel(level.c_str());
    if (gameLogic_->score() > MYGAMESAPCE::getMaxSocre())
        MYGAMESAPCE::setMaxSocre(gameLogic_->score());
    showReward();
}

void FightLayer::showReward() {
    MYGAMESAPCE::stopSounds();
    playSound("fail.mp3");
    MoxuManager::showAd(MoxuManager::Interstitial, kFailureAdScene, nullptr);
    // Going home takes this screen off the stack; it must outlive the call.
    zen::RefPtr<FightLayer> keep(this);
    PopViewManage::getInstance()->goToMainLayer();
}

void FightLayer::deleteSave() {
    if (keepsSave_) MYGAMESAPCE::removeSaveData();
}

// ---------------------------------------------------------------- keeping the run

void FightLayer::commitBoard(zen::FileUtils::Sync sync) {
    if (keepsSave_ && !writeRun(sync)) {
        zen::logWarn(kLogTag, "the board was not saved; what its move earned is credited with "
                              "the next save");
        return;
    }
    payPendingMove();
}

void FightLayer::payPendingMove() {
    if (pendingHammer_) {
        pendingHammer_ = false;
        const int owned = MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_3);
        if (owned > 0) MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_3, owned - 1);
        updateItems();
    }
    if (pendingCoins_ > 0) {
        MYGAMESAPCE::gemsAdd(std::exchange(pendingCoins_, 0), Star::kCoinGemSource);
        zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
            PopViewManage::kEventUpdateGems);
    }
}

bool FightLayer::saveNextLevel() {
    if (!keepsSave_) return false;
    GameLogic next;
    next.levelData() = gameLogic_->levelData();
    next.setNextLevel();
    next.levelData().cells.fill(LevelData::kEmptyCell);
    return MYGAMESAPCE::writeSaveData(next.levelData(), zen::FileUtils::Sync::Atomic);
}

void FightLayer::saveIfSettled() {
    if (moveInFlight_ || boardOver_) {
        zen::logInfo(kLogTag, "leaving with a move under way or the board over: the run stays "
                              "as last saved");
        return;
    }
    // The program may not run again for a while: this one waits for the disk.
    commitBoard(zen::FileUtils::Sync::Durable);
}

void FightLayer::endBoardIfStuck() {
    if (!gameEngine_ || gameEngine_->hasRemovableGroup() || boardOver_) return;
    zen::logInfo(kLogTag, "the restored board has no group left; its end of board runs now");
    stopHint();
    isTouchLocked_ = true;
    gameEngine_->checkGameIsOver();
}

// ---------------------------------------------------------------- resume

void FightLayer::askToResume() {
    SceneEventLog::send(kResumeScene, SceneStage::Shown);
    TipsView* tips = TipsView::create();
    if (!tips) {
        zen::logError(kLogTag, "the resume question did not load; the saved board stays");
        hint();
        endBoardIfStuck();
        return;
    }
    tips->setContent(kResumeQuestion);
    tips->setCloseBtnVB(false);
    auto self = weakSelf<FightLayer>();
    tips->set([self](bool keep) {
        FightLayer* view = self.get();
        if (!view) return;
        PopViewManage::getInstance()->popView();
        view->onResumeAnswered(keep);
    });
    PopViewManage::getInstance()->pushView(tips);
}

void FightLayer::onResumeAnswered(bool keep) {
    // Whatever the ad says later, the board in front of the player is in play meanwhile.
    hint();
    if (keep) {
        endBoardIfStuck();
        return;
    }
    SceneEventLog::send(kResumeScene, SceneStage::VideoRequested);
    auto self = weakSelf<FightLayer>();
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kResumeScene,
        [self](bool watched) {
            FightLayer* view = self.get();
            if (!view) return;
            if (watched)
                view->startOver();
            else
                view->endBoardIfStuck();
        },
        lifetime());
}

void FightLayer::startOver() {
    SceneEventLog::send(kResumeScene, SceneStage::VideoSucceeded);
    deleteSave();
    playSound("select.mp3");
    stopHint();
    isEndTipShown_ = false;
    gameLogic_->reset();
    resetData(false);
    initStage();
    if (timeline) timeline->play(kResetAnimation, false);
    showLevelLayer();
}

// ---------------------------------------------------------------- boosters, guide, buttons

void FightLayer::c_useItem1() { pressBooster(kWandIndex); }
void FightLayer::c_useItem2() { pressBooster(kShuffleIndex); }
void FightLayer::c_useItem3() { pressBooster(kHammerIndex); }

void FightLayer::pressBooster(int index) {
    if (isGuiding_ || isTouchLocked_) return;
    if (isUsingItem_) {
        // Any booster button takes the aimed one back, at no cost.
        endUseItem();
        return;
    }
    isPreSelected_ = false;
    gameEngine_->clearSelected();
    if (MYGAMESAPCE::getSettingOptionInt(kItemOptions[static_cast<size_t>(index)]) < 1) {
        offerBooster(index);
        return;
    }
    startBooster(index);
}

void FightLayer::offerBooster(int index) {
    const BoosterInfo& info = kBoosters[static_cast<size_t>(index)];
    BuyPropView* offer = BuyPropView::create();
    if (!offer) {
        zen::logError(kLogTag, std::string("purchase popup did not load; ") + info.rewardName +
                                   " stays out of stock");
        return;
    }
    offer->setContent(info.offer);
    offer->setRewardName(info.rewardName);
    offer->setIcon(info.icon);
    auto self = weakSelf<FightLayer>();
    offer->set([self, index](bool obtained) {
        FightLayer* view = self.get();
        if (!obtained || !view) return;
        if (index != kShuffleIndex) {
            // Aimed boosters are paid when they take effect, so the bought one goes to the stock.
            const SettingOption option = kItemOptions[static_cast<size_t>(index)];
            MYGAMESAPCE::setSettingOptionInt(option, MYGAMESAPCE::getSettingOptionInt(option) + 1);
            view->updateItems();
        }
        view->startBooster(index);
    });
    PopViewManage::getInstance()->pushView(offer);
}

void FightLayer::startBooster(int index) {
    if (index == kShuffleIndex) {
        startShuffle();
        return;
    }
    const BoosterInfo& info = kBoosters[static_cast<size_t>(index)];
    playSound("select.mp3");
    if (itemTipText) itemTipText->setString(LocalLanguage::get(info.tipKey));
    if (itemText) itemText->setString(LocalLanguage::get(info.nameKey));
    if (itemSprite && itemFrames[static_cast<size_t>(index)])
        itemSprite->setSpriteFrame(itemFrames[static_cast<size_t>(index)]->getSpriteFrame());
    if (itemPanel) itemPanel->setVisible(true);
    isUsingItem_ = true;
    raiseItemLocalZOrder(index);
    if (dimLayer_) dimLayer_->setVisible(true);
    if (blockNode) blockNode->setLocalZOrder(kAimedBoardZOrder);
    usingItem_ = kItemOptions[static_cast<size_t>(index)];
    stopHint();
}

void FightLayer::startShuffle() {
    playSound("shuffle.mp3");
    const SettingOption option = SettingOption::numItem_2;
    umeng::MobClickCpp::use(kBoosters[kShuffleIndex].itemName, 1,
                            MYGAMESAPCE::getItemPrice(option));
    const int owned = MYGAMESAPCE::getSettingOptionInt(option);
    if (owned > 0) MYGAMESAPCE::setSettingOptionInt(option, owned - 1);
    updateItems();
    isTouchLocked_ = true;
    // A hint pulse would mark a group of the old places while the stars glide.
    stopHint();
    // The board check after the glide unlocks the board, or ends it.
    gameEngine_->shuffleData();
    // The records have their new cells already; the stars only glide there.
    commitBoard();
}

void FightLayer::setUseItemEff(StarData* target) {
    if (!target) return;
    stopHint();
    target->isSelected = true;
    const zen::Vec2 p = boardOrigin_ + Star::cellPosition(target->row, target->col);
    if (usingItem_ == SettingOption::numItem_1) {
        if (!itemPop_) return;
        itemPop_->setVisible(true);
        itemPop_->setProperty(static_cast<int>(target->color), p.x, p.y);
    } else if (usingItem_ == SettingOption::numItem_3) {
        loadHammerAnim();
        if (zen::Sprite* hammer = hammer_.get()) {
            hammer->setPosition(p.x, p.y - kHammerBelowStar);
            if (target->col >= kMirrorFromColumn) hammer->setScaleX(-hammer->getScaleX());
        }
    }
}

void FightLayer::useItem(int colour) {
    const int index = boosterIndex(usingItem_);
    std::vector<StarData*> marked;
    gameEngine_->getSelectedStars(&marked);
    const bool wand = usingItem_ == SettingOption::numItem_1;
    // The wand needs exactly its one target, the hammer at least one star; anything else would
    // spend a booster on nothing.
    if (index < 0 || (wand && marked.size() != 1) || marked.empty()) {
        zen::logWarn(kLogTag, "booster applied without a single target; nothing spent");
        endUseItem();
        return;
    }
    umeng::MobClickCpp::use(kBoosters[static_cast<size_t>(index)].itemName, 1,
                            MYGAMESAPCE::getItemPrice(usingItem_));
    if (!wand) {
        // The hammer is spent with its removal, once that board is saved.
        pendingHammer_ = true;
    } else {
        const int owned = MYGAMESAPCE::getSettingOptionInt(usingItem_);
        if (owned > 0) MYGAMESAPCE::setSettingOptionInt(usingItem_, owned - 1);
        updateItems();
    }

    if (wand) {
        StarData* d = marked.front();
        isTouchLocked_ = true;
        d->color = static_cast<unsigned>(colour);
        d->isSelected = false;
        commitBoard();
        auto self = weakSelf<FightLayer>();
        if (auto* star = dynamic_cast<Star*>(d->star)) {
            star->changeColor([self] {
                if (FightLayer* view = self.get()) view->onColourChanged();
            });
        } else {
            onColourChanged();
        }
        loadMagicWand(d);
        endUseItem();
    } else if (usingItem_ == SettingOption::numItem_3) {
        showDestroySocre(nullptr);
        doDestroyStars();
    }
}

void FightLayer::onColourChanged() {
    // Recolouring a star of the last pair leaves no group at all; without a check the board
    // would wait for a tap that can never remove anything.
    if (!gameEngine_->hasRemovableGroup()) {
        gameEngine_->checkGameIsOver();
        return;
    }
    isTouchLocked_ = false;
}

void FightLayer::loadMagicWand(StarData* target) {
    if (!target) return;
    const zen::Node* starNode = dynamic_cast<zen::Node*>(target->star);
    const zen::Vec2 at = boardOrigin_ + (starNode ? starNode->getPosition()
                                                  : Star::cellPosition(target->row, target->col));
    const float scaleX = target->col >= kMirrorFromColumn ? -kWandScale : kWandScale;
    const std::vector<std::string> frames = numberedFrames("resource/main_atn_wand_", kWandFrames);
    if (zen::Sprite* wand = zen::Sprite::create(frames.front())) {
        wand->setName(kWandName);
        // The wand's tip is at this point of its picture; it touches the star.
        wand->setAnchorPoint({0, 0.55f});
        wand->setPosition(at);
        wand->setScale(scaleX, kWandScale);
        rootNode->addChild(wand, kItemZOrder);
        wand->runAction(zen::seq(zen::animate(frames, kWandFrameTime), zen::removeSelf()));
    } else {
        zen::logWarn(kLogTag, "wand picture missing; the colour changes without it");
    }
    playSound("magic.mp3");
    zen::Node* root = rootNode;
    rootNode->runAction(
        zen::seq(zen::delay(kWandSparkAt), zen::call([root, at] {
                     zen::ParticleSystem* spark = zen::ParticleSystem::create(kWandSpark);
                     if (!spark) return;
                     spark->setName(kWandSparkName);
                     spark->setPosition(at);
                     root->addChild(spark, kItemZOrder);
                     spark->runAction(zen::seq(zen::delay(kWandSparkLife), zen::removeSelf()));
                 })));
}

void FightLayer::loadHammerAnim() {
    isTouchLocked_ = true;
    const std::vector<std::string> frames =
        numberedFrames("resource/main_atn_hammer_", kHammerFrames);
    zen::Sprite* hammer = zen::Sprite::create(frames.front());
    if (!hammer) {
        zen::logWarn(kLogTag, "hammer picture missing; it strikes without its swing");
        hammer_ = nullptr;
        onHammerStruck();
        return;
    }
    hammer->setName(kHammerName);
    rootNode->addChild(hammer, kItemZOrder);
    hammer_ = zen::WeakPtr<zen::Sprite>(hammer);
    auto self = weakSelf<FightLayer>();
    hammer->runAction(zen::seq(zen::spawn(zen::animate(frames, kHammerFrameTime),
                                          zen::seq(zen::delay(kHammerSoundAt),
                                                   zen::call([] { playSound("hammer.mp3"); }))),
                               zen::call([self] {
                                   if (FightLayer* view = self.get()) view->onHammerStruck();
                               })));
}

void FightLayer::onHammerStruck() {
    if (zen::Sprite* hammer = hammer_.get()) hammer->removeFromParent();
    hammer_ = nullptr;
    useItem(0);
    endUseItem();
}

void FightLayer::raiseItemLocalZOrder(int index) {
    if (index < 0 || index >= static_cast<int>(itemFrames.size())) return;
    const auto k = static_cast<size_t>(index);
    zen::Sprite* frame = itemFrames[k];
    if (frame && frame->getParent()) frame->getParent()->setLocalZOrder(kRaisedBoosterZOrder);
    if (itemHighlights[k]) itemHighlights[k]->setVisible(true);
    if (!frame || frame->getChildByTag(kHighlightParticleTag)) return;
    if (zen::ParticleSystem* sparks = zen::ParticleSystem::create(kHighlightParticle)) {
        const zen::Size size = frame->getContentSize();
        sparks->setPosition(size.width / 2, size.height / 2);
        sparks->setTag(kHighlightParticleTag);
        frame->addChild(sparks, 0);
    }
}

void FightLayer::loadItemPop() {
    if (itemPop_) return;
    itemPop_ = Item1Pop::create();
    if (!itemPop_) {
        zen::logError(kLogTag, "colour picker did not load; the wand cannot choose a colour");
        return;
    }
    itemPop_->setVisible(false);
    auto self = weakSelf<FightLayer>();
    itemPop_->set([self](int colour) {
        if (FightLayer* view = self.get()) view->useItem(colour);
    });
    rootNode->addChild(itemPop_, kItemZOrder);
}

void FightLayer::endUseItem() {
    // A target left marked would be taken for a selection by whatever comes next.
    if (isUsingItem_) gameEngine_->clearSelected();
    isUsingItem_ = false;
    if (dimLayer_) dimLayer_->setVisible(false);
    if (blockNode) blockNode->setLocalZOrder(kIdleZOrder);
    if (itemPop_) itemPop_->setVisible(false);
    if (itemPanel) itemPanel->setVisible(false);
    for (size_t k = 0; k < itemFrames.size(); ++k) {
        if (zen::Sprite* frame = itemFrames[k]) {
            if (frame->getParent()) frame->getParent()->setLocalZOrder(kIdleZOrder);
            if (zen::Node* sparks = frame->getChildByTag(kHighlightParticleTag))
                sparks->removeFromParent();
        }
        if (itemHighlights[k]) itemHighlights[k]->setVisible(false);
    }
    hint();
}

void FightLayer::showEndTip() {
    zen::Node* stackRoot = PopViewManage::getInstance()->getPopRootNode();
    if (!stackRoot) {
        zen::logWarn(kLogTag, "no view stack to show the out-of-reach tip on; play goes on");
        return;
    }
    CheckGameEndTipView* tip = CheckGameEndTipView::create();
    if (!tip) {
        zen::logError(kLogTag, "out-of-reach tip did not load; play goes on");
        return;
    }
    auto self = weakSelf<FightLayer>();
    tip->set([self](bool shuffle) {
        FightLayer* view = self.get();
        if (shuffle && view) view->c_useItem2();
    });
    stackRoot->addChild(tip, kEndTipZOrder);
}

// ---------------------------------------------------------------- first-play guide

void FightLayer::checkNeedGuide() {
    if (!MYGAMESAPCE::getSettingOptionBool(SettingOption::isNeedGuide)) {
        endGuide();
        return;
    }
    isGuiding_ = true;
    // Cleared as it starts: however this board ends, the guide never comes back.
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, false);
    guideTip_ = dynamic_cast<zen::Text*>(getNodeByName("Guide_tip"));
    guideTouch_ = dynamic_cast<zen::Text*>(getNodeByName("Guide_touch"));
    guideFinger_ = dynamic_cast<zen::Sprite*>(getNodeByName("Guide_finger"));
    if (guideTip_) guideTip_->setString(LocalLanguage::get("guidetip"));
    if (guideTouch_) {
        guideTouch_->setString(LocalLanguage::get("guidetouch"));
        guideTouch_->runAction(zen::forever(zen::seq(
            zen::fadeTo(kGuidePulseTime, kGuidePulseOpacity), zen::fadeIn(kGuidePulseTime))));
    }
    // A restored board has no drop-in to wait for: it is in play already. The guide is drawn on
    // the next frame, after the rest of the screen's appearing, which restarts the hint.
    if (isResumed_) {
        auto self = weakSelf<FightLayer>();
        runAction(zen::call([self] {
            FightLayer* view = self.get();
            if (view && view->isGuiding_) view->loadGuideLayer();
        }));
    }
}

StarData* FightLayer::pickGuideStar() {
    StarData* best = nullptr;
    int bestSize = 0;
    bool bestPreferred = false;
    const int removable = gameLogic_->getSameNum();
    for (int row = kGuideFirstRow; row <= kGuideLastRow; ++row) {
        for (int col = 0; col < GameEngine::kSize; ++col) {
            StarData* d = gameEngine_->getStarData(row, col);
            if (!d) continue;
            const int size = gameEngine_->findSameStarNum(d);
            if (size <= removable) continue;
            std::vector<StarData*> group;
            gameEngine_->getSelectedStars(&group);
            bool inRows = true;
            bool inCols = true;
            for (const StarData* g : group) {
                inRows = inRows && g->row >= kGuideFirstRow && g->row <= kGuideLastRow;
                inCols = inCols && g->col >= kGuideFirstCol && g->col <= kGuideLastCol;
            }
            if (!inRows) continue;
            // A group in the middle columns beats any other; then the larger; then the first.
            if ((inCols && !bestPreferred) || (inCols == bestPreferred && size > bestSize)) {
                best = d;
                bestSize = size;
                bestPreferred = inCols;
            }
        }
    }
    gameEngine_->clearSelected();
    return best;
}

void FightLayer::loadGuideLayer() {
    if (zen::Node* old = rootNode->getChildByName(kGuideClippingName)) old->removeFromParent();
    guideCells_.clear();
    StarData* start = pickGuideStar();
    if (!start || !guideNode) {
        zen::logInfo(kLogTag, start ? "layout has no guide node; the guide is skipped"
                                    : "no group fits the first-play guide; it is skipped");
        endGuide();
        hint();
        return;
    }
    gameEngine_->findSameStarNum(start);
    stopHint();
    std::vector<StarData*> group;
    gameEngine_->getSelectedStars(&group);

    zen::Node* stencil = zen::Node::create();
    stencil->setPosition(boardOrigin_);
    const StarData* pointed = group.front();
    for (const StarData* d : group) {
        guideCells_.emplace_back(d->row, d->col);
        zen::LayerColor* hole = zen::LayerColor::create(zen::Color4B{255, 255, 255, 255});
        hole->setContentSize({kCellSize, kCellSize});
        hole->setPosition(Star::cellPosition(d->row, d->col) -
                          zen::Vec2(kCellSize / 2, kCellSize / 2));
        stencil->addChild(hole);
        // The hand points at the rightmost star, the lowest of those.
        if (d->col > pointed->col || (d->col == pointed->col && d->row < pointed->row)) pointed = d;
    }
    zen::ClippingNode* clipping = zen::ClippingNode::create(stencil);
    clipping->setInverted(true);
    clipping->setName(kGuideClippingName);
    zen::LayerColor* shade = zen::LayerColor::create(zen::Color4B{0, 0, 0, kGuideShadeOpacity});
    clipping->addChild(shade);
    rootNode->addChild(clipping, kGuideClippingZOrder);
    ScreenFit::coverVisibleArea(shade);

    guideNode->setVisible(true);
    guideNode->setLocalZOrder(kGuideZOrder);
    if (guideFinger_) {
        const zen::Vec2 target = rootNode->convertToWorldSpace(
            boardOrigin_ + Star::cellPosition(pointed->row, pointed->col));
        guideFinger_->setAnchorPoint({kGuideFingerTipX, kGuideFingerTipY});
        guideFinger_->setPosition(guideNode->convertToNodeSpace(target));
        guideFinger_->stopAllActions();
        guideFinger_->runAction(zen::forever(zen::animate(
            numberedFrames("resource/main_atn_hand_", kGuideFingerFrames), kGuideFingerFrameTime)));
    }
}

void FightLayer::endGuide() {
    isGuiding_ = false;
    guideCells_.clear();
    if (rootNode)
        if (zen::Node* clipping = rootNode->getChildByName(kGuideClippingName))
            clipping->removeFromParent();
    if (guideNode) {
        guideNode->removeFromParent();
        guideNode = nullptr;
        guideTip_ = nullptr;
        guideTouch_ = nullptr;
        guideFinger_ = nullptr;
    }
}

void FightLayer::c_pause() {
    if (isGuiding_ || isTouchLocked_) return;
    if (isUsingItem_) {
        endUseItem();
        return;
    }
    PauseLayer* pause = PauseLayer::create();
    if (!pause) return;
    auto self = weakSelf<FightLayer>();
    pause->set(
        isCheckTouch_,
        [self](bool twoTap) {
            FightLayer* view = self.get();
            if (!view || view->isCheckTouch_ == twoTap) return;
            view->isCheckTouch_ = twoTap;
            MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, twoTap);
        },
        [self] {
            if (FightLayer* view = self.get()) view->saveAndExit();
        });
    PopViewManage::getInstance()->pushView(pause);
    stopHint();
}

void FightLayer::c_buyGem() {
    if (isGuiding_ || isTouchLocked_) return;
    if (isUsingItem_) {
        endUseItem();
        return;
    }
    if (!MYGAMESAPCE::getIsTurnPP()) return;
    if (ShopView* shop = ShopView::create()) PopViewManage::getInstance()->pushView(shop);
    stopHint();
}

void FightLayer::c_taskBtn() {
    TaskView* task = TaskView::create();
    if (!task) return;
    task->setCurLv(gameLogic_->level());
    auto self = weakSelf<FightLayer>();
    // A claim may have moved the ladder on.
    task->set([self](bool) {
        if (FightLayer* view = self.get()) view->checkTaskRed();
    });
    PopViewManage::getInstance()->pushView(task);
}

void FightLayer::c_buyPP() {
    if (PPCashView* cash = PPCashView::create()) PopViewManage::getInstance()->pushView(cash);
}

void FightLayer::saveAndExit() {
    saveData();
    PopViewManage::getInstance()->goToMainLayer();
}

void FightLayer::updateGems() {
    if (gemsText) gemsText->setString(std::to_string(MYGAMESAPCE::getGems()));
    if (ppText) ppText->setString(formatMoney("%.2f", MYGAMESAPCE::getPPNums()));
}

void FightLayer::updateItems() {
    for (int k = 0; k < 3; ++k) {
        if (itemCountTexts[k]) {
            const int owned = MYGAMESAPCE::getSettingOptionInt(kItemOptions[k]);
            itemCountTexts[k]->setString(owned < 1 ? "Free" : std::to_string(owned));
            itemCountTexts[k]->setVisible(true);
        }
        if (itemPriceTexts[k] && itemPriceTexts[k]->getParent())
            itemPriceTexts[k]->getParent()->setVisible(false);
    }
}

void FightLayer::checkTaskRed() {
    if (!taskButton) return;
    const int t = MYGAMESAPCE::getSettingOptionInt(SettingOption::taskProgressIndex);
    if (t < 0 || t >= kTaskCount) {
        taskButton->setVisible(false);
        if (taskLight) taskLight->setVisible(false);
        return;
    }
    if (taskNum) taskNum->setString(formatMoney("$%.2f", kTaskReward[static_cast<size_t>(t)]));
    if (!taskButton->isVisible()) return;
    const bool reached = gameLogic_->level() >= kTaskLevel[static_cast<size_t>(t)];
    if (taskRed) taskRed->setVisible(reached);
    if (!taskFinger_) return;
    taskFinger_->stopAllActions();
    taskFinger_->setVisible(reached);
    if (!reached) return;
    std::vector<std::string> frames;
    for (int i = 1; i <= kTaskFingerFrames; ++i)
        frames.push_back("resource/main_atn_hand_" + std::to_string(i) + ".png");
    taskFinger_->runAction(zen::forever(zen::easeSineOut(zen::animate(frames, kTaskFingerFrame))));
}
