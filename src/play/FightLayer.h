// The play screen: the board of stars, the score toward the level's target, balances and boosters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "data/SettingOption.h"
#include "engine/core/Layer.h"
#include "engine/core/Math.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "play/BoardCursor.h"
#include "play/Star.h"
#include "ui/BaseView.h"

class OpenRewardView;
struct StarData;
class Item1Pop;

// Owns the run's scoring and the board model for its whole life. Touches on the board are read
// in the layout root's space, the same space the board origin is kept in, so a tap finds its cell
// however the screen fitting has scaled and moved the layout. Main thread only.
class FightLayer : public BaseView<zen::Layer> {
public:
    static constexpr int kViewTypeId = 2;

    static constexpr float kCellSize = Star::kCellSize;
    static constexpr float kBoardSide = kCellSize * GameEngine::kSize;
    static constexpr int kStarZOrder = 1;
    static constexpr const char* kStarName = "starName";

    static constexpr int kHintTag = 101;
    static constexpr float kHintWait = 5.0f;

    // The counting score label over the tapped star.
    static constexpr int kScoreLabelZOrder = 7;
    static constexpr float kScoreFontSize = 60.0f;
    static constexpr int kScoreOutlineWidth = 5;
    static constexpr float kCountGrow = 0.08f;
    static constexpr float kCountFade = 0.04f;
    static constexpr float kFinalGrow = 0.4f;
    static constexpr float kFinalRise = 50.0f;
    static constexpr float kFinalRiseTime = 0.5f;
    static constexpr float kFinalHold = 0.2f;
    static constexpr float kFinalShrink = 1.0f;
    static constexpr float kFinalFade = 0.8f;

    static constexpr float kGroupFade = 1.5f;
    static constexpr float kPointCopyGrow = 1.3f;
    static constexpr float kPointCopyTime = 0.4f;

    // The stepped progress animation of the view base.
    static constexpr int kProgressSteps = 10;
    static constexpr float kProgressInterval = 0.05f;
    // Below this many percent the light on the bar's edge would sit on its rounded end.
    static constexpr float kProgressLightFrom = 5.0f;

    // Level banner and drop-in.
    static constexpr float kDropHeight = 1200.0f;
    static constexpr float kDropTime = 0.7f;
    static constexpr float kRowDelay = 0.07f;
    static constexpr float kLandingGap = 0.119f;
    static constexpr float kFadeInTime = 0.2f;

    static constexpr int kDimOpacity = 180;
    static constexpr int kRootChildZOrder = 1;
    static constexpr int kItemPanelZOrder = 6;

    static FightLayer* create();
    // A fresh run at level 1 that neither reads nor writes the save file: the player's saved
    // run stays as it was (opening the screen alone, for a look at it).
    static FightLayer* createDetached();

    std::string csbName() const override { return "FightLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    // --- board ---
    void initStage();
    bool readData();
    // The run as it stands, written at once: whole or not at all, but without waiting for the
    // disk (leaving the program waits for it).
    bool saveData();
    void resetData(bool replay);
    void showLevelLayer();
    void showStarInAct();
    bool onTouchBegan(zen::Touch* touch, zen::Event* event) override;
    void onKeyReleased(zen::KeyCode key, zen::Event* event) override;
    // The cell under a point of the layout root's space; false outside the board.
    bool cellAt(const zen::Vec2& rootPoint, int* row, int* col) const;
    void showSelected();
    void doDestroyStars();
    void showDestroySocre(const StarData* tapped);
    void showGetPointEffect();
    void setFightInfo(int n);
    void setProgress(bool instant);
    void showPassLvEffect();
    void hint();
    void stopHint();

    // --- level end ---
    // The end-of-board bonus: a pulse in the middle of the screen per star; the final one then
    // flies to the score and ends the board.
    static constexpr float kBonusPulseScale = 1.2f;
    static constexpr float kBonusPulseTime = 0.05f;
    static constexpr float kBonusFlyTime = 0.4f;
    // A group of ten or more earns the achievement reward at most this often, counted from when
    // the last one closed.
    static constexpr double kComboRewardGap = 10.0;
    static constexpr int kCoinReward = 30;
    // The reward popup's close leaves this long before the next level's banner.
    static constexpr float kNextLevelDelay = 0.5f;
    // Each continue of a failed level starts it again this much higher.
    static constexpr int kContinueBonus = 200;
    static constexpr const char* kResurrectionWord = "resource/main_ui_word_resurrection.png";
    static constexpr float kResurrectionHeight = 0.55f;
    static constexpr float kResurrectionFadeIn = 0.3f;
    static constexpr float kResurrectionHold = 0.8f;
    static constexpr float kResurrectionRise = 50.0f;
    static constexpr float kResurrectionOut = 0.4f;
    static constexpr const char* kResumeQuestion = "Do you want to continue?";
    static constexpr const char* kResumeScene = "OnScenseResume";
    static constexpr const char* kFailureAdScene = "levelFailureDisplay";

    void setOverSocre(int bonus, bool final);
    // false: a removal chain has settled and play goes on; true: the board is over.
    void callfunc(bool boardEnded);
    void overCongratulation();
    void nextStart();
    void reStart();
    void saveMaxSocreExit();
    void showReward();
    bool hasChestReward() const { return hasChestReward_; }
    bool hasComboReward() const { return hasComboReward_; }
    double getLastRewardTime() const { return lastRewardTime_; }

    // --- boosters, guide and the other buttons ---
    void c_useItem1();
    void c_useItem2();
    void c_useItem3();
    void endUseItem();
    void checkNeedGuide();
    void c_pause();
    void c_buyGem();
    void c_taskBtn();
    void c_buyPP();
    void saveAndExit();
    void updateGems();
    void updateItems();
    void checkTaskRed();

    // --- boosters ---
    // The hammer, the wand and the colour picker draw above the raised board and boosters.
    static constexpr int kItemZOrder = 8;
    static constexpr int kAimedBoardZOrder = 7;
    static constexpr int kIdleZOrder = 0;
    static constexpr int kRaisedBoosterZOrder = 8;
    static constexpr int kHighlightParticleTag = 1;
    static constexpr const char* kHighlightParticle = "Particle/effect_hammer.plist";
    // From this column on the wand and the hammer come from the right, mirrored, so they stay
    // over the board.
    static constexpr int kMirrorFromColumn = 6;
    static constexpr const char* kHammerName = "hammer";
    static constexpr int kHammerFrames = 13;
    static constexpr float kHammerFrameTime = 0.07f;
    static constexpr float kHammerSoundAt = 0.5f;
    static constexpr float kHammerBelowStar = 10.0f;
    static constexpr const char* kWandName = "wand";
    static constexpr const char* kWandSparkName = "wandSpark";
    static constexpr const char* kWandSpark = "Particle/magicwand.plist";
    static constexpr int kWandFrames = 11;
    static constexpr float kWandFrameTime = 0.08f;
    static constexpr float kWandScale = 0.8f;
    static constexpr float kWandSparkAt = 0.64f;
    static constexpr float kWandSparkLife = 0.5f;
    static constexpr int kEndTipZOrder = 9999999;

    // First-play guide: the darkened screen, its hole over one group and the pointing hand.
    static constexpr const char* kGuideClippingName = "GuideClipping";
    static constexpr int kGuideClippingZOrder = 10;
    static constexpr int kGuideZOrder = 11;
    static constexpr int kGuideShadeOpacity = 200;
    // Where the resting fingertip is in the hand pictures: the tip, not the palm, is on the star.
    static constexpr float kGuideFingerTipX = 0.26f;
    static constexpr float kGuideFingerTipY = 0.83f;
    static constexpr int kGuideFingerFrames = 7;
    static constexpr float kGuideFingerFrameTime = 0.1f;
    static constexpr float kGuidePulseTime = 1.0f;
    static constexpr int kGuidePulseOpacity = 125;
    // Where a guide group may lie (rows), and where it is best placed (columns).
    static constexpr int kGuideFirstRow = 1;
    static constexpr int kGuideLastRow = 5;
    static constexpr int kGuideFirstCol = 3;
    static constexpr int kGuideLastCol = 6;

    // Enters aiming (wand, hammer) or shuffles, without asking for stock: the stock is checked,
    // or bought, by the button press before this.
    void startBooster(int index);
    void useItem(int colour);
    void setUseItemEff(StarData* target);
    void raiseItemLocalZOrder(int index);
    void loadItemPop();
    void loadMagicWand(StarData* target);
    void loadHammerAnim();
    void loadGuideLayer();

    bool isUsingItem() const { return isUsingItem_; }
    SettingOption getUsingItem() const { return usingItem_; }
    bool isGuiding() const { return isGuiding_; }
    bool isEndTipShown() const { return isEndTipShown_; }
    Item1Pop* getItemPop() const { return itemPop_; }
    zen::LayerColor* getDimLayer() const { return dimLayer_.get(); }
    // The cells of the group the guide points at, in grid order (empty without a guide).
    const std::vector<std::pair<int, int>>& getGuideCells() const { return guideCells_; }

    // --- keyboard ---
    // Arrows move the board cursor (the first one shows it); Enter and Space tap its cell.
    void onKeyPressed(zen::KeyCode key, zen::Event* event) override;
    const BoardCursor& getBoardCursor() const { return boardCursor_; }

    GameLogic& getGameLogic() { return *gameLogic_; }
    GameEngine& getGameEngine() { return *gameEngine_; }
    bool isTwoTapMode() const { return isCheckTouch_; }
    void setTwoTapMode(bool twoTap) { isCheckTouch_ = twoTap; }
    bool isPreSelected() const { return isPreSelected_; }
    bool isTouchLocked() const { return isTouchLocked_; }
    bool isPassShown() const { return isPassShown_; }
    bool isResumed() const { return isResumed_; }
    int getLevelStartScore() const { return levelStartScore_; }
    // Board origin (bottom-left corner) in the layout root's space.
    zen::Vec2 getBoardOrigin() const { return boardOrigin_; }
    zen::Label* getScoreLabel() const { return scoreLabel_.get(); }

    zen::Node* blockNode = nullptr;
    zen::Node* boardImage = nullptr;
    zen::Node* effectNode = nullptr;
    zen::Node* comboNode = nullptr;
    zen::TextAtlas* comboNum = nullptr;
    zen::Sprite* comboWord = nullptr;
    zen::Node* ptsNode = nullptr;
    zen::TextAtlas* ptsNum = nullptr;
    zen::Sprite* ptsWord = nullptr;
    zen::Node* itemPanel = nullptr;
    zen::Sprite* itemSprite = nullptr;
    zen::Sprite* itemLight = nullptr;
    zen::Text* itemText = nullptr;
    zen::Text* itemTipText = nullptr;
    zen::Text* gemsText = nullptr;
    zen::Text* ppText = nullptr;
    zen::Text* levelText = nullptr;
    zen::Text* progressText = nullptr;
    zen::Text* overAddText = nullptr;
    zen::Sprite* effectSprite = nullptr;
    zen::Sprite* effectLight = nullptr;
    zen::Button* buyGemsButton = nullptr;
    zen::Button* pauseButton = nullptr;
    zen::LoadingBar* progressBar = nullptr;
    zen::Sprite* progressDecoration = nullptr;
    zen::Sprite* progressLight = nullptr;
    zen::Node* progressParticle = nullptr;
    zen::Node* ambientParticle = nullptr;
    zen::Node* guideNode = nullptr;
    zen::Node* ppPanel = nullptr;
    zen::Node* ppIcon = nullptr;
    zen::Node* gemIcon = nullptr;
    zen::Button* buyPPButton = nullptr;
    zen::Button* taskButton = nullptr;
    zen::Sprite* taskRed = nullptr;
    zen::Sprite* taskLight = nullptr;
    zen::Text* taskNum = nullptr;
    std::array<zen::Button*, 3> itemButtons{};
    std::array<zen::Text*, 3> itemCountTexts{};
    std::array<zen::Text*, 3> itemPriceTexts{};
    std::array<zen::Sprite*, 3> itemFrames{};
    std::array<zen::Sprite*, 3> itemHighlights{};

private:
    explicit FightLayer(bool keepsSave);
    void bindButtons();
    void onTouchStar(StarData* d);
    void onTouchNothing();
    void onGroupRemoved(int count, bool hadChest);
    void showPraise(int level);
    void placeProgressLight(float percent);
    void stopListening();
    void hideLayoutForBanner();
    void fadeInLayout();

    // --- booster and guide state ---
    void pressBooster(int index);
    void offerBooster(int index);
    void startShuffle();
    void onHammerStruck();
    void onColourChanged();
    void showEndTip();
    // The first cell of the guide's group, by the guide's placement rule; null when none fits.
    StarData* pickGuideStar();
    void endGuide();

    SettingOption usingItem_ = SettingOption::numItem_1;
    Item1Pop* itemPop_ = nullptr;  // owned by the layout root
    zen::WeakPtr<zen::Sprite> hammer_;
    zen::Text* guideTip_ = nullptr;       // owned by the guide node
    zen::Text* guideTouch_ = nullptr;     // owned by the guide node
    zen::Sprite* guideFinger_ = nullptr;  // owned by the guide node
    // Kept as cells rather than as selection marks, which the hint timer may move meanwhile.
    std::vector<std::pair<int, int>> guideCells_;

    // --- keyboard ---
    // Keys reach the board only when a finger could: the board takes taps and no popup is over it.
    bool keysReachBoard() const;
    void tapAtCursor();
    BoardCursor boardCursor_;

    std::unique_ptr<GameLogic> gameLogic_;
    std::unique_ptr<GameEngine> gameEngine_;
    zen::Vec2 boardOrigin_;
    zen::RefPtr<zen::LayerColor> dimLayer_;
    // Root children as the layout shows them in play; the banner hides them and they come back
    // to these, so a node the layout keeps transparent (the completion light) stays so.
    std::vector<std::pair<zen::WeakPtr<zen::Node>, std::uint8_t>> playOpacity_;
    zen::WeakPtr<zen::Label> scoreLabel_;
    zen::Sprite* taskFinger_ = nullptr;  // owned by the task button
    // Theme, gems, boosters and the program leaving, heard only while the screen is shown. Held,
    // so a listener the dispatcher has dropped meanwhile is still the one asked to be removed.
    std::array<zen::RefPtr<zen::EventListenerCustom>, 4> listeners_{};

    bool keepsSave_ = true;
    bool isCheckTouch_ = false;
    bool isPreSelected_ = false;
    bool isTouchLocked_ = false;
    bool isUsingItem_ = false;
    bool isGuiding_ = false;
    bool isPassShown_ = false;
    bool isResumed_ = false;
    bool isEndTipShown_ = false;
    bool hasChestReward_ = false;
    bool hasComboReward_ = false;
    // Never, at first: the clock is the Director's, which starts at 0 with the program, and
    // the first achievement must not wait for it to pass the gap.
    double lastRewardTime_ = -std::numeric_limits<double>::infinity();
    int levelStartScore_ = 0;

    // --- level end state ---
    // The reward popup of a passed level or of an achievement, PP or coins by weight.
    OpenRewardView* makeRewardPopup(const char* ppScene, const char* coinScene);
    void showAchievementReward();
    void onAchievementClosed(bool rate);
    // The random chest above every view; `onClose` runs when it is done with or given up.
    void showChest(std::function<void()> onClose);
    void showGameOver();
    void showResurrectionWord();
    void askToResume();
    void onResumeAnswered(bool keep);
    void startOver();
    // The detached screen never touches the player's saved run.
    void deleteSave();

    // --- keeping the run ---
    // A move counts once its board is on disk: the board is written as it stands, then the
    // gems of its coin stars and the hammer it used are credited. A save that fails keeps them
    // for the next one, so neither ever runs ahead of the saved board and a kill loses at most
    // the move in flight, whole.
    void commitBoard(zen::FileUtils::Sync sync = zen::FileUtils::Sync::Atomic);
    bool writeRun(zen::FileUtils::Sync sync);
    void payPendingMove();
    // A passed board: the next level with the score and its bonus, and no cells, so a restart
    // deals the next level's board, as the reward popup's close would have.
    bool saveNextLevel();
    // On the program's leaving: saves the board unless a removal is under way or the board has
    // ended (the last save then holds what a restart should find).
    void saveIfSettled();
    // A restored board with no group left (saved between a shuffle or a recolour and the end
    // of its board) would wait forever for a tap; its end of board runs now.
    void endBoardIfStuck();

    int pendingCoins_ = 0;
    bool pendingHammer_ = false;
    bool moveInFlight_ = false;
    bool boardOver_ = false;
};
