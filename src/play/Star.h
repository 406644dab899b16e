// One star on the play screen's board: its picture, marks and every animation the board asks for.
#pragma once

#include <string>
#include <vector>

#include "board/StarNode.h"
#include "engine/actions/Action.h"
#include "engine/core/Math.h"
#include "engine/nodes/Sprite.h"

struct StarData;

// The sprite of an occupied cell, a child of the board node. Whichever move or pop it starts next
// takes the one-shot end callback attached before it and runs it when that animation ends; the
// board chains its removal steps that way. A pop removes the node from the board by itself.
// Main thread only.
class Star : public zen::Sprite, public StarNode {
public:
    static constexpr float kCellSize = 69.0f;

    static constexpr int kSelectTag = 101;
    static constexpr int kHintTag = 102;

    // Selection bounce: up and back again, each way this long.
    static constexpr float kSelectRise = 10.0f;
    static constexpr float kSelectHalf = 0.4f;
    // Hint pulse: shrink, grow back, rest.
    static constexpr float kHintScale = 0.8f;
    static constexpr float kHintShrink = 0.35f;
    static constexpr float kHintGrow = 0.25f;
    static constexpr float kHintRest = 0.4f;

    // A group pops one star after another, this far apart in the removal order.
    static constexpr float kPopStagger = 0.05f;
    // Time between the burst and the node leaving the board.
    static constexpr float kPopLinger = 0.1f;
    static constexpr float kBonusPopLinger = 0.2f;
    static constexpr float kParticleLife = 1.0f;
    static constexpr int kParticleZOrder = 2;
    // From this place in the removal order on, every pop sounds at the top pitch.
    static constexpr int kTopPitchOrder = 10;
    static constexpr float kPitchStep = 0.1f;
    static constexpr float kTopPitch = 2.0f;

    // Fall: a hop in place, then the drop, then a short settle before the board goes on.
    static constexpr float kFallHop = 0.1f;
    static constexpr float kFallHopHeight = 10.0f;
    static constexpr float kFallPerRow = 0.15f;
    static constexpr float kFallSettle = 0.05f;
    static constexpr float kSlidePerColumn = 0.15f;
    static constexpr float kGlide = 0.2f;
    static constexpr float kGlideSettle = 0.1f;

    static constexpr float kColourBlink = 0.8f;
    static constexpr int kColourBlinks = 8;
    static constexpr float kEndBlink = 0.5f;
    static constexpr int kEndBlinks = 3;

    static constexpr const char* kPopSound = "pop_star.mp3";
    static constexpr const char* kCoinMark = "resource/mian_ui_icon_conis.png";
    static constexpr float kCoinMarkScale = 0.5f;
    static constexpr const char* kChestMark = "resource/gift_2.png";
    static constexpr float kChestMarkScale = 0.8f;

    // Linked both ways with its record and standing on the record's cell, in the current theme's
    // picture. Null (and the record left alone) for a null record or a picture that cannot be set,
    // e.g. before any theme is applied.
    static Star* create(StarData* data);

    // The centre of a cell in the board node.
    static zen::Vec2 cellPosition(int row, int col);
    // Pitch of the pop sound for a place in the removal order: a removed group sounds a rising
    // scale.
    static float popPitch(int order);

    // The gem counter that a paid coin bumps on arrival (the play screen's, while it is shown).
    // Held weakly: a counter that closes first is simply not bumped.
    static void setCoinTarget(zen::Node* target);
    static zen::Node* getCoinTarget();
    // The source number under which a popped coin's gem is reported.
    static constexpr int kCoinGemSource = 3;

    // Picture and selection frame for the record's colour in the current theme (after a theme
    // change or the colour wand). A popped node keeps the colour it showed.
    void updateColorIdx() override;
    void setIsCoin(bool coin);
    void setIsChest(bool chest);
    bool getIsCoin() const { return isCoin_; }
    bool getIsChest() const override { return isChest_; }

    void onSelect();
    void onUnSelect() override;
    void runHintAct() override;
    void stopHintAct() override;

    void onDestory(int order) override;
    void onDestory(Callback then) override;
    // Particles, sound and coin payout of a pop; order < 0 is the bonus sequence (no sound).
    void destoryEffect(int order);

    void onDataChange() override;
    void moveToDown();
    void moveToLeft();
    void moveToNewPos() override;
    int getMoveDownDistance() const override;
    void changeColor(Callback then);
    void runEndBlink(Callback then) override;

    void setActionEndCallback(Callback callback) override {
        actionEndCallback_ = std::move(callback);
    }
    bool hasActionEndCallback() const { return static_cast<bool>(actionEndCallback_); }
    void setIsEndPop(bool endPop) override { isEndPop_ = endPop; }
    // Off: a popped coin only flies to the counter, and its owner credits the gem (the play
    // screen does, together with the board it saves). On by default.
    void setPaysCoin(bool pays) { paysCoin_ = pays; }
    bool getIsEndPop() const { return isEndPop_; }
    void forgetData() override { starData_ = nullptr; }

    const StarData* getStarData() const { return starData_; }
    int getShowRow() const { return showRow_; }
    int getShowCol() const { return showCol_; }
    int getShowColor() const { return showColor_; }
    zen::Sprite* getSelectFrame() const { return selectFrame_; }
    zen::Sprite* getMarkSprite() const { return markSprite_; }

    Star() = default;

private:
    // Runs `steps`, followed by the end callback when one is attached (the node's copy is cleared).
    void runCarrying(std::vector<zen::ActionPtr> steps, float waitBeforeCallback = 0.0f);
    void takeRecordCell();
    void showMark(const char* picture, float scale);
    void hideMark(const char* picture);
    zen::Vec2 centre() const;
    void recentreChildren();

    bool isCoin_ = false;
    bool isChest_ = false;
    StarData* starData_ = nullptr;
    zen::Sprite* selectFrame_ = nullptr;  // owned as a child
    zen::Sprite* markSprite_ = nullptr;   // owned as a child
    std::string markPicture_;
    int showRow_ = 0;
    int showCol_ = 0;
    int showColor_ = 0;
    bool isEndPop_ = false;
    bool paysCoin_ = true;
    bool popping_ = false;
    Callback actionEndCallback_;
};
