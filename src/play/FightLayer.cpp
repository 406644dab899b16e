// The play screen: building it, dealing or restoring the board, taps, removal and the resume.
#include "play/FightLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "board/StarData.h"
#include "cashout/PPCashView.h"
#include "cashout/ShopView.h"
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
#include "platform/MobClickCpp.h"
#include "play/Item1Pop.h"
#include "play/PauseLayer.h"
#include "play/RunKeeper.h"
#include "play/Star.h"
#include "play/TaskButton.h"
#include "ui/PopViewManage.h"

namespace {

// Builds the play screen from its layout, deals or restores a board and carries each move to its
// end, handing most of the work to parts it owns. A tap runs from onTouchBegan through cellAt to
// onTouchStar, which has the engine mark a group and then removes it in doDestroyStars. The engine
// reports back through onGroupRemoved and callfunc, and callfunc either returns the board to the
// player or starts the end of the level. isTouchLocked_ is the gate these steps share: a removal
// shuts it, and it stays shut until the move settles or a new board is set up.
constexpr const char* kLogTag = "fight";
constexpr const char* kResetAnimation = "reset";

void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

// Keeps two decimals whatever the value, so 2.5 reads "2.50". A text longer than 31 characters is
// cut by snprintf and never overruns the buffer.
std::string formatMoney(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Nearest whole number, halves away from zero.
int roundHalfAway(float v) { return static_cast<int>(std::round(v)); }

}  // namespace

// Makes the screen that plays the saved run. A view whose init fails is deleted directly, because
// it has not been handed to autorelease yet; after autorelease a delete here would free it twice.
FightLayer* FightLayer::create() {
    auto* view = new FightLayer(true);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The same screen with keepsSave_ false: onUILoaded then skips the saved run and deals a board,
// and the run keeper is told of the same choice.
FightLayer* FightLayer::createDetached() {
    auto* view = new FightLayer(false);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The parts are complete types here.
FightLayer::~FightLayer() = default;

// Ties the layout's node names to the members. The names must match the layout letter for letter,
// odd spellings included; most later uses check for null, so a missing control costs only its own
// part of the screen.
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
    // The layout counts from 1 and the arrays from 0, so k = 2 ties Button_Item_3 to
    // itemButtons[2]. That index is also the booster's own: 0 wand, 1 shuffle, 2 hammer.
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
    // The logic comes first because the task button, the engine and the parts all take it by
    // reference or pointer.
    gameLogic_ = std::make_unique<GameLogic>();
    const bool ppOn = MYGAMESAPCE::getIsTurnPP();
    if (!ppOn && ppPanel) ppPanel->setVisible(false);
    task_ =
        std::make_unique<TaskButton>(taskButton, taskRed, taskLight, taskNum, *gameLogic_, *this);
    task_->build(ppOn);

    setAnimationPause(ScoreDisplay::kPassAnimation);
    setAnimationPause(kResetAnimation);
    if (timeline) timeline->play(kResetAnimation, false);

    bindButtons();

    for (const zen::RefPtr<zen::Node>& child : rootNode->getChildren())
        child->setLocalZOrder(kRootChildZOrder);
    // Set after the loop, which would otherwise flatten the panel to the common order again when
    // it is a direct child of the root.
    if (itemPanel) itemPanel->setLocalZOrder(kItemPanelZOrder);

    if (!blockNode) {
        zen::logError(kLogTag,
                      "layout has no 'BlockNode'; the board is placed at the root's origin");
    } else {
        // The board's corner goes through world space into the root's space, the one cellAt reads
        // touches in. It has to be known before makeParts, as the parts are handed the origin when
        // they are built.
        boardOrigin_ =
            rootNode->convertToNodeSpace(blockNode->convertToWorldSpace(zen::Vec2::ZERO));
    }
    gameLogic_->setScoreCallback([this](int bonus, bool final) { setOverSocre(bonus, final); });
    gameEngine_ =
        std::make_unique<GameEngine>(gameLogic_.get(), [this](bool ended) { callfunc(ended); });
    // Everything below that shows prices, stock, progress or the level forwards to one of these
    // parts, so they must exist from here on.
    makeParts();

    boosters_->showPrices();
    updateGems();
    updateItems();

    this->setTouchEnabled(true);
    // Taps go on to the buttons: the board reads the finger going down and never claims it.
    this->setSwallowsTouches(false);
    this->setKeyboardEnabled(true);
    isCheckTouch_ = MYGAMESAPCE::getSettingOptionBool(SettingOption::isTouchCheck);

    bool restored = false;
    // The tests run left to right: a detached screen never looks for a save, and readData runs
    // only when one exists. If the read fails, restored stays false and a board is dealt.
    if (keepsSave_ && MYGAMESAPCE::isDataExist() && readData()) {
        // A save whose first cell is empty holds a run between boards: its level and score stand,
        // and a fresh board is dealt for them.
        restored = gameLogic_->levelData().cells[0] != LevelData::kEmptyCell;
    }
    // A null pointer asks the engine for a new board; otherwise it takes the cells just read.
    gameEngine_->initData(restored ? gameLogic_->levelData().cells.data() : nullptr);
    initStage();
    if (restored) {
        score_->restorePassBadge();
        // The question waits for onEnter, when the screen is really on show.
        isResumed_ = true;
    } else {
        // The dealt board is what a later resume must find.
        saveData();
        showLevelLayer();
    }
    checkTaskRed();
}

void FightLayer::makeParts() {
    // The order here matters: the run keeper goes into the boosters and the level end, and the
    // score display into the level end. The keeper's callback calls updateItems, which goes
    // through boosters_, so it must not fire before that part is made.
    run_ = std::make_unique<RunKeeper>(*gameEngine_, *gameLogic_, keepsSave_,
                                       [this] { updateItems(); });
    const ScoreDisplay::Controls shown{.root = rootNode,
                                       .effectNode = effectNode,
                                       .comboNode = comboNode,
                                       .comboNum = comboNum,
                                       .comboWord = comboWord,
                                       .ptsNode = ptsNode,
                                       .ptsNum = ptsNum,
                                       .ptsWord = ptsWord,
                                       .progressBar = progressBar,
                                       .progressText = progressText,
                                       .progressLight = progressLight,
                                       .effectLight = effectLight,
                                       .timeline = timeline.get()};
    score_ = std::make_unique<ScoreDisplay>(shown, *gameEngine_, *gameLogic_, *this, boardOrigin_);
    const BoosterControl::Controls bar{.root = rootNode,
                                       .blockNode = blockNode,
                                       .itemPanel = itemPanel,
                                       .itemSprite = itemSprite,
                                       .itemLight = itemLight,
                                       .itemText = itemText,
                                       .itemTipText = itemTipText,
                                       .frames = itemFrames,
                                       .highlights = itemHighlights,
                                       .countTexts = itemCountTexts,
                                       .priceTexts = itemPriceTexts};
    // Each part sees the screen only through its own Session interface; the cast names which one
    // is meant.
    boosters_ = std::make_unique<BoosterControl>(bar, *gameEngine_, *run_, *this, boardOrigin_,
                                                 static_cast<BoosterControl::Session&>(*this));
    guide_ = std::make_unique<FirstPlayGuide>(rootNode, guideNode, *gameEngine_, *gameLogic_, *this,
                                              boardOrigin_,
                                              static_cast<FirstPlayGuide::Session&>(*this));
    levelEnd_ = std::make_unique<LevelEnd>(overAddText, progressBar, *gameLogic_, *run_, *score_,
                                           *this, static_cast<LevelEnd::Session&>(*this));
    intro_ = std::make_unique<LevelIntro>(rootNode, blockNode, progressParticle, ambientParticle,
                                          *gameLogic_, *this, kLayoutZOrder + 1,
                                          static_cast<LevelIntro::Session&>(*this));
    resume_ = std::make_unique<ResumeQuestion>(*this, static_cast<ResumeQuestion::Session&>(*this));
}

void FightLayer::bindButtons() {
    const std::array<void (FightLayer::*)(), 3> items = {
        &FightLayer::c_useItem1, &FightLayer::c_useItem2, &FightLayer::c_useItem3};
    // A missing button is skipped. Each listener keeps its own copy of the method pointer, since k
    // and items are gone by the time a button is tapped.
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
        // Taken after adaptive(), since fitting the screen scales and moves the root and an
        // earlier world position would be off. The position is refreshed on every enter.
        MYGAMESAPCE::CoinEndPos = gemIcon->convertToWorldSpaceAR(zen::Vec2::ZERO);
        Star::setCoinTarget(gemIcon);
    }
    if (ppIcon) MYGAMESAPCE::PPEndPos = ppIcon->convertToWorldSpaceAR(zen::Vec2::ZERO);
    boosters_->onEnter();
    checkNeedGuide();

    // The screen can enter more than once. Dropping the old listeners first keeps one event from
    // being answered twice.
    stopListening();
    listeners_[0] = addViewEventListener(PopViewManage::kEventUpdateTheme,
                                         [this] { gameEngine_->updateStarTheme(); });
    listeners_[1] = addViewEventListener(PopViewManage::kEventUpdateGems, [this] { updateGems(); });
    listeners_[2] =
        addViewEventListener(PopViewManage::kEventUpdateProps, [this] { updateItems(); });
    listeners_[3] =
        addViewEventListener(PopViewManage::kEventAppLeaving, [this] { run_->saveIfSettled(); });

    // The flag is cleared before asking, so entering again does not repeat the question.
    if (isResumed_) {
        isResumed_ = false;
        resume_->ask();
    }
}

void FightLayer::onExit() {
    stopListening();
    // The coin target belongs to Star, not to this screen. It is cleared only while it is still
    // this screen's icon, so that a target another screen has set meanwhile is left in place.
    if (Star::getCoinTarget() == gemIcon) Star::setCoinTarget(nullptr);
    BaseView::onExit();
}

void FightLayer::stopListening() { removeViewEventListeners(listeners_); }

// ---------------------------------------------------------------- board

void FightLayer::initStage() {
    // Remembered as the score to fall back to: reStart continues from it and not from what the
    // failed board added.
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
    // Without a board node the texts and the progress are still set, but no star is shown.
    if (!blockNode) return;
    for (int row = GameEngine::kSize - 1; row >= 0; --row) {
        for (int col = GameEngine::kSize - 1; col >= 0; --col) {
            StarData* d = gameEngine_->getStarData(row, col);
            if (!d) continue;
            Star* star = Star::create(d);
            if (!star) continue;  // Star has said why
            // A cell flagged both coin and chest is shown as a coin, because that test comes
            // first.
            if (d->isCoin) {
                star->setIsCoin(true);
            } else if (d->isChest) {
                star->setIsChest(true);
            }
            // Its coin is credited with the board it leaves behind (the run keeper's commit).
            star->setPaysCoin(false);
            star->setPosition(Star::cellPosition(row, col));
            star->setName(kStarName);
            blockNode->addChild(star, kStarZOrder);
        }
    }
}

bool FightLayer::readData() { return run_->read(); }

bool FightLayer::saveData() { return run_->write(zen::FileUtils::Sync::Atomic); }

// Clears what belonged to the old board and has the engine set up the next one. It only changes
// data and removes the old nodes; the new stars appear when the caller runs initStage, as
// nextStart, reStart and startOver all do straight after. Level and score must be set before the
// call, because it ends by saving them.
void FightLayer::resetData(bool replay) {
    score_->resetPass();
    boosters_->dropAim();
    isPreSelected_ = false;
    isTouchLocked_ = false;
    run_->startBoard();
    if (blockNode) {
        // The children are gathered first and removed in a second pass, since removeFromParent
        // changes the very list being walked. The board's picture is the one child that stays.
        std::vector<zen::Node*> doomed;
        for (const zen::RefPtr<zen::Node>& child : blockNode->getChildren())
            if (child.get() != boardImage) doomed.push_back(child.get());
        for (zen::Node* child : doomed) child->removeFromParent();
    }
    gameEngine_->resetData(replay);
    // Saved only after the engine's reset, so the file holds the new board and not the one just
    // cleared.
    saveData();
}

void FightLayer::showLevelLayer() { intro_->showBanner(); }
void FightLayer::showStarInAct() { intro_->dropStars(); }

void FightLayer::onBoardInPlay() {
    showPassLvEffect();
    isTouchLocked_ = false;
    // The dim layer is null until the boosters' onEnter has made it.
    if (zen::LayerColor* dim = getDimLayer()) dim->setOpacity(BoosterControl::kDimOpacity);
    if (isGuiding())
        loadGuideLayer();
    else
        hint();
}

// Turns a point in the root's space into a cell, and leaves row and col untouched when the point
// is off the board. Measured in cells, x = 2.3 gives 2.3 - 0.5 = 1.8, rounded to column 2. The
// left edge, x = 0, gives -0.5, rounded to -1 and clamped to 0; the right edge, x = 10, gives 9.5,
// rounded to 10 and clamped to 9.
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
    // Told even while touches are locked, so the keyboard cursor can later start from where the
    // finger last was.
    boardCursor_.onTouch(touch);
    if (isTouchLocked_ || !gameEngine_) return false;
    // The layout root is the one space both the point and the board origin are read in: the
    // screen fitting scales and moves the root, so world points would miss the cells.
    const zen::Vec2 p = rootNode->convertToNodeSpace(touch->getLocation());
    int row = 0, col = 0;
    // An empty cell and a point off the board both give null and count as a tap on nothing.
    StarData* d = cellAt(p, &row, &col) ? gameEngine_->getStarData(row, col) : nullptr;
    if (d)
        onTouchStar(d);
    else
        onTouchNothing();
    return false;
}

// Decides what a tap on a star means, in a fixed order: an aimed booster takes it first, then the
// guide, then the normal one-tap or two-tap play. Both modes need a group larger than
// getSameNum(): if that gives 1, a pair goes and a lone star counts as a tap on nothing.
void FightLayer::onTouchStar(StarData* d) {
    if (boosters_->isAiming()) {
        if (!boosters_->takeAimedTap(d)) onTouchNothing();
        return;
    }
    if (guide_->isGuiding()) {
        // While guiding, a tap outside the shown group is dropped without a sound and without
        // touching the marks.
        if (!guide_->covers(d->row, d->col)) return;
        playSound("PopSelect.mp3");
        // Ended before the removal, because hint() starts nothing and onTouchNothing() returns at
        // once for as long as the guide is on.
        guide_->end();
        // Marked afresh: the board has not changed since the guide chose the group, but the
        // marks may have.
        gameEngine_->findSameStarNum(d);
        showDestroySocre(d);
        doDestroyStars();
        return;
    }
    playSound("PopSelect.mp3");
    if (isCheckTouch_) {
        // In two-tap mode the first tap marks and a second on a marked star removes. Tapping group
        // A marks A; tapping B then clears A and marks B as a new first tap; tapping B again
        // removes it.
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
        // Sets isPreSelected_ in one-tap mode too; onGroupRemoved clears it again.
        showSelected();
        showDestroySocre(d);
        doDestroyStars();
        return;
    }
    onTouchNothing();
}

void FightLayer::onTouchNothing() {
    if (isGuiding()) return;
    clearSelection();
    // Ending the aim brings the hint back by itself, so only the other branch has to start it.
    if (boosters_->isAiming())
        boosters_->end();
    else
        hint();
}

void FightLayer::clearSelection() {
    isPreSelected_ = false;
    gameEngine_->clearSelected();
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
        // Rows count from the bottom of the board, so Up adds one.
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
    // If the last touch was off the board, cellAt leaves row and col alone and the cursor shows
    // where it was left.
    if (boardCursor_.lastTouch(&touched)) cellAt(rootNode->convertToNodeSpace(touched), &row, &col);
    boardCursor_.showAt(row, col);
}

// Keys are not stopped by a popup's shade as touches are, so the current view is checked here:
// with another view on top, arrows and Enter do nothing to the board.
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
    // A marked cell whose node is missing or is not a Star is skipped here but still counts in the
    // number shown.
    for (StarData* d : selected)
        if (auto* star = dynamic_cast<Star*>(d->star)) star->onSelect();
    setFightInfo(static_cast<int>(selected.size()));
    stopHint();
}

void FightLayer::removeSelected() {
    // No star was tapped here, so the count is shown without one.
    showDestroySocre(nullptr);
    doDestroyStars();
}

// Removes the group that is marked now; findSameStarNum or a booster must have marked it before.
// Touches stay locked from here until callfunc reports the settled move, so a second tap cannot
// reach stars that are still on their way out.
void FightLayer::doDestroyStars() {
    isTouchLocked_ = true;
    levelEnd_->startMove();
    std::vector<StarData*> removed;
    // Coins are counted before the engine removes the stars, while their data can still be read. A
    // group of five with two coin stars passes 2 to the run keeper.
    gameEngine_->getSelectedStars(&removed);
    int coins = 0;
    for (const StarData* d : removed) coins += d->isCoin ? 1 : 0;
    run_->startMove(coins);
    // The engine may report after the screen has gone; the weak reference then makes the callback
    // do nothing.
    auto self = weakSelf<FightLayer>();
    const int n = gameEngine_->destroySelectedStars([self](int count, bool hadChest) {
        if (FightLayer* view = self.get()) view->onGroupRemoved(count, hadChest);
    });
    // The logic takes the group first and the display is refreshed after it.
    gameLogic_->setCurSocre(n);
    setProgress(false);
    setFightInfo(n);
    showPassLvEffect();
    showGetPointEffect();
    // Comes last, as whether the target is still within reach depends on the stars left and the
    // score after this group.
    boosters_->offerShuffleIfOutOfReach();
}

void FightLayer::onGroupRemoved(int count, bool hadChest) {
    isPreSelected_ = false;
    gameEngine_->clearSelected();
    const int level = MYGAMESAPCE::getEffectLevel(count);
    // Level 0 earns no praise, yet the group is still noted below, since it may have held a chest.
    if (level != 0) score_->showPraise(level);
    levelEnd_->noteGroup(level, hadChest);
}

void FightLayer::showDestroySocre(const StarData* tapped) { score_->showCount(tapped); }
void FightLayer::setFightInfo(int n) { score_->setGroupInfo(n); }
void FightLayer::showGetPointEffect() { score_->fadeGroupInfo(); }
void FightLayer::setProgress(bool instant) { score_->setProgress(instant); }
void FightLayer::showPassLvEffect() { score_->showPassEffect(); }
bool FightLayer::isPassShown() const { return score_->isPassShown(); }
zen::Label* FightLayer::getScoreLabel() const { return score_->scoreLabel(); }

// Both halves are needed. The step that calms the stars is part of the same action, so stopping
// the action alone in mid-pulse would leave them pulsing.
void FightLayer::stopHint() {
    gameEngine_->clearHintAct();
    this->stopActionByTag(kHintTag);
}

void FightLayer::hint() {
    // Starts the wait afresh and keeps at most one hint action alive. With a wait of w, the group
    // pulses from w to 2w, rests until 3w and pulses again.
    stopHint();
    // The guide shows its own group; a hint pulsing another one under it would mislead.
    if (isGuiding()) return;
    GameEngine* engine = gameEngine_.get();
    // The engine lives as long as the screen, and the action dies with the screen.
    this->runAction(zen::tagged(
        zen::forever(zen::seq(zen::delay(kHintWait), zen::call([engine] { engine->runHintAct(); }),
                              zen::delay(kHintWait),
                              zen::call([engine] { engine->clearHintAct(); }))),
        kHintTag));
}

// ---------------------------------------------------------------- level end

void FightLayer::setOverSocre(int bonus, bool final) { levelEnd_->showBonus(bonus, final); }

// The engine's word that a move has settled. If the board goes on, it is committed first and only
// then are touches let in, so the next move starts from a committed board. If the board has ended,
// touches stay locked through the end of the level and resetData opens them again.
void FightLayer::callfunc(bool boardEnded) {
    run_->moveSettled();
    if (!boardEnded) {
        run_->commitBoard();
        isTouchLocked_ = false;
        hint();
        levelEnd_->afterMove();
        return;
    }
    stopHint();
    levelEnd_->endBoard();
}

void FightLayer::overCongratulation() { levelEnd_->overCongratulation(); }
void FightLayer::saveMaxSocreExit() { levelEnd_->saveMaxSocreExit(); }
void FightLayer::showReward() { levelEnd_->showReward(); }
bool FightLayer::hasChestReward() const { return levelEnd_->hasChestReward(); }
bool FightLayer::hasComboReward() const { return levelEnd_->hasComboReward(); }
double FightLayer::getLastRewardTime() const { return levelEnd_->getLastRewardTime(); }

void FightLayer::nextStart() {
    boosters_->resetEndTip();
    // The level moves on before resetData, so the new board and its save already belong to the
    // next level.
    gameLogic_->setNextLevel();
    resetData(false);
    initStage();
    if (timeline) timeline->play(kResetAnimation, false);
    showLevelLayer();
    const int level = gameLogic_->level();
    // The record only rises: with 7 stored, level 8 writes 8, while level 5 leaves 7.
    if (MYGAMESAPCE::getSettingOptionInt(SettingOption::hightContinueLevel) < level)
        MYGAMESAPCE::setSettingOptionInt(SettingOption::hightContinueLevel, level);
    checkTaskRed();
}

// Continues the same level after a failure. If the level began at 3000, the new try begins at 3000
// plus kContinueBonus, and what the failed board scored is dropped. The score is set before
// resetData because that call saves it. No banner follows, so the hint is started here directly.
void FightLayer::reStart() {
    boosters_->resetEndTip();
    LevelData& data = gameLogic_->levelData();
    data.continued = 1;
    levelStartScore_ += kContinueBonus;
    levelEnd_->showResurrectionWord();
    gameLogic_->resetAddSorce();
    data.score = levelStartScore_;
    // Saves the new board, which brings back the save deleted when the level failed.
    resetData(true);
    initStage();
    updateGems();
    hint();
}

// ---------------------------------------------------------------- resume

void FightLayer::endBoardIfStuck() {
    // Meant for a board just restored: with no group left the player could make no move, and
    // without a move the engine would have no cause to check for the end. A board that still has a
    // group, or whose end has already been handled, is left alone.
    if (!gameEngine_ || gameEngine_->hasRemovableGroup() || run_->isBoardOver()) return;
    zen::logInfo(kLogTag, "the restored board has no group left; its end of board runs now");
    stopHint();
    // Locked before the check, so no tap or key can act on the board while its end runs.
    isTouchLocked_ = true;
    gameEngine_->checkGameIsOver();
}

void FightLayer::startOver() {
    // The old save goes first; resetData below then writes the new run in its place, after the
    // logic has been reset.
    run_->deleteSave();
    playSound("select.mp3");
    stopHint();
    boosters_->resetEndTip();
    gameLogic_->reset();
    resetData(false);
    initStage();
    if (timeline) timeline->play(kResetAnimation, false);
    showLevelLayer();
}

// ---------------------------------------------------------------- boosters and guide

void FightLayer::c_useItem1() { boosters_->press(BoosterControl::kWandIndex); }
void FightLayer::c_useItem2() { boosters_->press(BoosterControl::kShuffleIndex); }
void FightLayer::c_useItem3() { boosters_->press(BoosterControl::kHammerIndex); }
void FightLayer::startBooster(int index) { boosters_->start(index); }
void FightLayer::useItem(int colour) { boosters_->apply(colour); }
void FightLayer::setUseItemEff(StarData* target) { boosters_->aimAt(target); }
void FightLayer::raiseItemLocalZOrder(int index) { boosters_->raise(index); }
void FightLayer::loadItemPop() { boosters_->loadPicker(); }
void FightLayer::loadMagicWand(StarData* target) { boosters_->loadMagicWand(target); }
void FightLayer::loadHammerAnim() { boosters_->loadHammerAnim(); }
void FightLayer::endUseItem() { boosters_->end(); }
void FightLayer::updateItems() { boosters_->updateStock(); }
bool FightLayer::isUsingItem() const { return boosters_->isAiming(); }
SettingOption FightLayer::getUsingItem() const { return boosters_->aimed(); }
bool FightLayer::isEndTipShown() const { return boosters_->isEndTipShown(); }
Item1Pop* FightLayer::getItemPop() const { return boosters_->picker(); }
zen::LayerColor* FightLayer::getDimLayer() const { return boosters_->dimLayer(); }

void FightLayer::checkNeedGuide() { guide_->check(); }
void FightLayer::loadGuideLayer() { guide_->show(); }
// guide_ is one of the later parts made, so a call before that simply reads as not guiding.
bool FightLayer::isGuiding() const { return guide_ && guide_->isGuiding(); }
const std::vector<std::pair<int, int>>& FightLayer::getGuideCells() const {
    return guide_->cells();
}

// ---------------------------------------------------------------- the other buttons

void FightLayer::c_pause() {
    if (isGuiding() || isTouchLocked_) return;
    // With a booster aimed, the first press only gives it back, which costs nothing; pausing takes
    // another press.
    if (boosters_->isAiming()) {
        boosters_->end();
        return;
    }
    PauseLayer* pause = PauseLayer::create();
    if (!pause) return;
    auto self = weakSelf<FightLayer>();
    pause->set(
        isCheckTouch_,
        [self](bool twoTap) {
            FightLayer* view = self.get();
            // Choosing the mode already in use writes nothing. The weak reference covers a popup
            // that answers after this screen has gone.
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
    if (isGuiding() || isTouchLocked_) return;
    // Checked before the PP switch, so the button gives back an aimed booster even where the shop
    // does not open.
    if (boosters_->isAiming()) {
        boosters_->end();
        return;
    }
    if (!MYGAMESAPCE::getIsTurnPP()) return;
    if (ShopView* shop = ShopView::create()) PopViewManage::getInstance()->pushView(shop);
    stopHint();
}

void FightLayer::c_taskBtn() { task_->open(); }

void FightLayer::c_buyPP() {
    if (PPCashView* cash = PPCashView::create()) PopViewManage::getInstance()->pushView(cash);
}

void FightLayer::saveAndExit() {
    // Saved before the switch to the main screen, while this screen and its run keeper are certain
    // to be alive.
    saveData();
    PopViewManage::getInstance()->goToMainLayer();
}

void FightLayer::updateGems() {
    if (gemsText) gemsText->setString(std::to_string(MYGAMESAPCE::getGems()));
    if (ppText) ppText->setString(formatMoney(MYGAMESAPCE::getPPNums()));
}

void FightLayer::checkTaskRed() { task_->refresh(); }
