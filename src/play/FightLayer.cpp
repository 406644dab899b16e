// The play screen: building it, dealing or restoring the board, taps, removal, score and saving.
#include "play/FightLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "board/RandomSources.h"
#include "board/StarData.h"
#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "platform/MobClickCpp.h"
#include "play/LevelLayer.h"
#include "play/PauseLayer.h"
#include "play/Star.h"
#include "ui/PopViewManage.h"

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
// Levels 3 and 4 are groups of ten or more: the achievement reward, at most once this often.
constexpr double kComboRewardGap = 10.0;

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
        dimLayer_->setScale(kDimScale);
        // Shown only while a booster is aimed, over everything but what that booster raises.
        dimLayer_->setVisible(false);
        rootNode->addChild(dimLayer_.get(), kRootChildZOrder);
    }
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

    if (isResumed_) {
        isResumed_ = false;
        // The "continue?" question lives with the small dialogs; until the play screen can open
        // it, the restored board simply stays in play, which is the answer "yes".
        zen::logInfo(kLogTag, "resumed level " + std::to_string(gameLogic_->level()) +
                                  " at score " + std::to_string(gameLogic_->score()));
        hint();
    }
}

void FightLayer::onExit() {
    stopListening();
    if (Star::getCoinTarget() == gemIcon) Star::setCoinTarget(nullptr);
    BaseView::onExit();
}

void FightLayer::stopListening() {
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    for (zen::RefPtr<zen::EventListenerCustom>& listener : listeners_) {
        if (listener) events.removeEventListener(listener.get());
        listener = nullptr;
    }
}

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
            star->setPosition(Star::cellPosition(row, col));
            star->setName(kStarName);
            blockNode->addChild(star, kStarZOrder);
        }
    }
}

bool FightLayer::readData() {
    return keepsSave_ && MYGAMESAPCE::readSaveData(gameLogic_->levelData());
}

bool FightLayer::saveData() {
    if (!keepsSave_) return false;
    LevelData& data = gameLogic_->levelData();
    gameEngine_->getSaveData(data.cells.data());
    return MYGAMESAPCE::writeSaveData(data);
}

void FightLayer::resetData(bool replay) {
    isPassShown_ = false;
    isUsingItem_ = false;
    isPreSelected_ = false;
    isTouchLocked_ = false;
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
        if (!view->isGuiding_) view->hint();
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
        // Aiming a booster is built with the boosters; a tap on the board cancels it until then.
        endUseItem();
        return;
    }
    if (isGuiding_) return;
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
    if (key == zen::KeyCode::Back) c_pause();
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
        // The out-of-reach tip comes with the boosters, whose shuffle it offers.
        zen::logInfo(kLogTag, "board almost out of reach: the end tip would open here");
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
    GameEngine* engine = gameEngine_.get();
    // The engine lives as long as the screen, and the action dies with the screen.
    this->runAction(zen::tagged(
        zen::forever(zen::seq(zen::delay(kHintWait), zen::call([engine] { engine->runHintAct(); }),
                              zen::delay(kHintWait),
                              zen::call([engine] { engine->clearHintAct(); }))),
        kHintTag));
}

// ---------------------------------------------------------------- end of board

void FightLayer::setOverSocre(int bonus, bool final) {
    if (overAddText) {
        overAddText->setString(std::to_string(bonus));
        overAddText->setVisible(!final);
    }
    if (final) callfunc(true);
}

void FightLayer::callfunc(bool boardEnded) {
    if (!boardEnded) {
        isTouchLocked_ = false;
        hint();
        return;
    }
    stopHint();
    zen::logInfo(kLogTag, std::string("board ended, level ") +
                              (gameLogic_->isPassLv() ? "passed" : "failed") +
                              ": the level end takes over here");
}

// ---------------------------------------------------------------- boosters, guide, buttons

void FightLayer::c_useItem1() {
    zen::logInfo(kLogTag, "colour wand pressed: boosters hook in here");
}
void FightLayer::c_useItem2() { zen::logInfo(kLogTag, "shuffle pressed: boosters hook in here"); }
void FightLayer::c_useItem3() { zen::logInfo(kLogTag, "hammer pressed: boosters hook in here"); }

void FightLayer::endUseItem() {
    isUsingItem_ = false;
    if (itemPanel) itemPanel->setVisible(false);
    for (zen::Sprite* highlight : itemHighlights)
        if (highlight) highlight->setVisible(false);
    if (dimLayer_) dimLayer_->setVisible(false);
    if (blockNode) blockNode->setLocalZOrder(0);
}

void FightLayer::checkNeedGuide() {
    // The first-play guide is built on its own; without it no board needs guiding.
    isGuiding_ = false;
    if (guideNode) {
        guideNode->removeFromParent();
        guideNode = nullptr;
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
    stopHint();
    zen::logInfo(kLogTag, "shop asked for: it opens here once it is built");
}

void FightLayer::c_taskBtn() { zen::logInfo(kLogTag, "cash task asked for: it opens here"); }
void FightLayer::c_buyPP() { zen::logInfo(kLogTag, "PP cash-out asked for: it opens here"); }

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
