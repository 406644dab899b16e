// The play screen: the board of stars, the score toward the level's target, balances and boosters.
#pragma once

#include <array>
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
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "play/BoardCursor.h"
#include "play/BoosterControl.h"
#include "play/FirstPlayGuide.h"
#include "play/LevelEnd.h"
#include "play/LevelIntro.h"
#include "play/ResumeQuestion.h"
#include "play/ScoreDisplay.h"
#include "play/Star.h"
#include "ui/BaseView.h"

class Item1Pop;
class RunKeeper;
class TaskButton;
struct StarData;

// The session controller: owns the run's scoring and the board model for its whole life, the
// layout and the taps on the board. The boosters, the level end, the first-play guide, each
// board's opening, the resume question, the score's display, the cash-task button and the saving
// of the run are parts of their own, which reach the controller only through their small session
// interfaces. Touches on the board are read in the layout root's space, the same space the board
// origin is kept in, so a tap finds its cell however the screen fitting has scaled and moved the
// layout. Main thread only.
class FightLayer : public BaseView<zen::Layer>,
                   private BoosterControl::Session,
                   private FirstPlayGuide::Session,
                   private LevelEnd::Session,
                   private LevelIntro::Session,
                   private ResumeQuestion::Session {
public:
    static constexpr int kViewTypeId = 2;

    static constexpr float kCellSize = Star::kCellSize;
    static constexpr float kBoardSide = kCellSize * GameEngine::kSize;
    static constexpr int kStarZOrder = 1;
    static constexpr const char* kStarName = "starName";

    static constexpr int kHintTag = 101;
    static constexpr float kHintWait = 5.0f;

    static constexpr int kRootChildZOrder = 1;
    static constexpr int kItemPanelZOrder = 6;

    // Each continue of a failed level starts it again this much higher.
    static constexpr int kContinueBonus = 200;
    static constexpr const char* kResumeQuestion = ResumeQuestion::kQuestion;

    // The parts' numbers, under the names the screen's callers know them by.
    static constexpr float kBonusPulseTime = LevelEnd::kBonusPulseTime;
    static constexpr float kBonusFlyTime = LevelEnd::kBonusFlyTime;
    static constexpr double kComboRewardGap = LevelEnd::kComboRewardGap;
    static constexpr int kCoinReward = LevelEnd::kCoinReward;
    static constexpr float kNextLevelDelay = LevelEnd::kNextLevelDelay;
    static constexpr int kScoreLabelZOrder = ScoreDisplay::kScoreLabelZOrder;
    static constexpr int kItemZOrder = BoosterControl::kItemZOrder;
    static constexpr int kAimedBoardZOrder = BoosterControl::kAimedBoardZOrder;
    static constexpr int kIdleZOrder = BoosterControl::kIdleZOrder;
    static constexpr int kRaisedBoosterZOrder = BoosterControl::kRaisedBoosterZOrder;
    static constexpr int kHighlightParticleTag = BoosterControl::kHighlightParticleTag;
    static constexpr const char* kHammerName = BoosterControl::kHammerName;
    static constexpr float kHammerSoundAt = BoosterControl::kHammerSoundAt;
    static constexpr float kHammerBelowStar = BoosterControl::kHammerBelowStar;
    static constexpr const char* kWandName = BoosterControl::kWandName;
    static constexpr float kWandScale = BoosterControl::kWandScale;
    static constexpr int kEndTipZOrder = BoosterControl::kEndTipZOrder;
    static constexpr const char* kGuideClippingName = FirstPlayGuide::kClippingName;
    static constexpr int kGuideClippingZOrder = FirstPlayGuide::kClippingZOrder;
    static constexpr int kGuideZOrder = FirstPlayGuide::kZOrder;
    static constexpr int kGuidePulseOpacity = FirstPlayGuide::kPulseOpacity;

    static FightLayer* create();
    // A fresh run at level 1 that neither reads nor writes the save file: the player's saved
    // run stays as it was (opening the screen alone, for a look at it).
    static FightLayer* createDetached();
    ~FightLayer() override;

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
    void hint() override;
    void stopHint() override;

    // --- level end ---
    void setOverSocre(int bonus, bool final);
    // false: a removal chain has settled and play goes on; true: the board is over.
    void callfunc(bool boardEnded) override;
    void overCongratulation();
    void nextStart() override;
    void reStart() override;
    void saveMaxSocreExit();
    void showReward();
    bool hasChestReward() const;
    bool hasComboReward() const;
    double getLastRewardTime() const;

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

    bool isUsingItem() const;
    SettingOption getUsingItem() const;
    bool isGuiding() const override;
    bool isEndTipShown() const;
    Item1Pop* getItemPop() const;
    zen::LayerColor* getDimLayer() const;
    // The cells of the group the guide points at, in grid order (empty without a guide).
    const std::vector<std::pair<int, int>>& getGuideCells() const;

    // --- keyboard ---
    // Arrows move the board cursor (the first one shows it); Enter and Space tap its cell.
    void onKeyPressed(zen::KeyCode key, zen::Event* event) override;
    const BoardCursor& getBoardCursor() const { return boardCursor_; }

    GameLogic& getGameLogic() { return *gameLogic_; }
    GameEngine& getGameEngine() { return *gameEngine_; }
    bool isTwoTapMode() const { return isCheckTouch_; }
    void setTwoTapMode(bool twoTap) { isCheckTouch_ = twoTap; }
    bool isPreSelected() const { return isPreSelected_; }
    bool isTouchLocked() const override { return isTouchLocked_; }
    bool isPassShown() const;
    bool isResumed() const override { return isResumed_; }
    int getLevelStartScore() const { return levelStartScore_; }
    // Board origin (bottom-left corner) in the layout root's space.
    zen::Vec2 getBoardOrigin() const { return boardOrigin_; }
    zen::Label* getScoreLabel() const;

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
    zen::Node* guideNode = nullptr;  // null once the guide has removed it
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
    void makeParts();
    void onTouchStar(StarData* d);
    void onTouchNothing();
    void onGroupRemoved(int count, bool hadChest);
    void stopListening();

    // --- what the parts ask of the session ---
    void setTouchLocked(bool locked) override { isTouchLocked_ = locked; }
    void clearSelection() override;
    void removeSelected() override;
    zen::Node* layoutNode(const std::string& name) const override { return getNodeByName(name); }
    void onGuideEnded() override { guideNode = nullptr; }
    void onBoardInPlay() override;

    // --- keyboard ---
    // Keys reach the board only when a finger could: the board takes taps and no popup is over it.
    bool keysReachBoard() const;
    void tapAtCursor();
    BoardCursor boardCursor_;

    // --- resume ---
    void startOver() override;
    // A restored board with no group left (saved between a shuffle or a recolour and the end
    // of its board) would wait forever for a tap; its end of board runs now.
    void endBoardIfStuck() override;

    std::unique_ptr<GameLogic> gameLogic_;
    std::unique_ptr<GameEngine> gameEngine_;
    // The parts, made with the board model once the layout is bound.
    std::unique_ptr<RunKeeper> run_;
    std::unique_ptr<ScoreDisplay> score_;
    std::unique_ptr<BoosterControl> boosters_;
    std::unique_ptr<FirstPlayGuide> guide_;
    std::unique_ptr<LevelEnd> levelEnd_;
    std::unique_ptr<LevelIntro> intro_;
    std::unique_ptr<TaskButton> task_;
    std::unique_ptr<ResumeQuestion> resume_;

    zen::Vec2 boardOrigin_;
    // Theme, gems, boosters and the program leaving, heard only while the screen is shown. Held,
    // so a listener the dispatcher has dropped meanwhile is still the one asked to be removed.
    std::array<zen::RefPtr<zen::EventListenerCustom>, 4> listeners_{};

    bool keepsSave_ = true;
    bool isCheckTouch_ = false;
    bool isPreSelected_ = false;
    bool isTouchLocked_ = false;
    bool isResumed_ = false;
    int levelStartScore_ = 0;
};
