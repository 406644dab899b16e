// The play screen: the board of stars, the score toward the level's target, balances and boosters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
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
#include "play/Star.h"
#include "ui/BaseView.h"

struct StarData;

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
    static constexpr float kDimScale = 2.0f;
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

    // --- end of board and level transitions (built elsewhere; these say where they hook in) ---
    void setOverSocre(int bonus, bool final);
    void callfunc(bool boardEnded);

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
    // Theme, gems and boosters, heard only while the screen is shown. Held, so a listener the
    // dispatcher has dropped meanwhile is still the one asked to be removed.
    std::array<zen::RefPtr<zen::EventListenerCustom>, 3> listeners_{};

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
    double lastRewardTime_ = 0;
    int levelStartScore_ = 0;
};
