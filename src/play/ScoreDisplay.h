// The score as the player watches it on the play screen: the count over the tapped group, the
// group's points and size, the praise word, the bar toward the target and the level-complete burst.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/Label.h"

class GameEngine;
class GameLogic;
struct StarData;
namespace zen {
class LoadingBar;
class Node;
class Sprite;
class Text;
class TextAtlas;
class Timeline;
}  // namespace zen

// Shows what the scoring object says; it never changes the score. Main thread only.
class ScoreDisplay {
public:
    // The layout's animation that puts the passed badge on the board.
    static constexpr const char* kPassAnimation = "pass";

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

    // The layout's controls it shows the score on; any may be missing.
    struct Controls {
        zen::Node* root = nullptr;  // the layout root, where the count label goes
        zen::Node* effectNode = nullptr;
        zen::Node* comboNode = nullptr;
        zen::TextAtlas* comboNum = nullptr;
        zen::Sprite* comboWord = nullptr;
        zen::Node* ptsNode = nullptr;
        zen::TextAtlas* ptsNum = nullptr;
        zen::Sprite* ptsWord = nullptr;
        zen::LoadingBar* progressBar = nullptr;
        zen::Text* progressText = nullptr;
        zen::Sprite* progressLight = nullptr;
        zen::Sprite* effectLight = nullptr;
        zen::Timeline* timeline = nullptr;
    };

    // `owner` is the screen: answers that come later do nothing once it is gone. `boardOrigin`
    // is the board's corner in the layout root's space.
    ScoreDisplay(const Controls& controls, GameEngine& engine, GameLogic& logic, zen::Node& owner,
                 zen::Vec2 boardOrigin);

    // The points the selected group is worth, counted up over the tapped star (or the group's
    // first one), then rising and fading.
    void showCount(const StarData* tapped);
    // The points and the size of a group of n stars, shown at once (hidden for none).
    void setGroupInfo(int n);
    // The points just scored grow and fade; the group's info fades.
    void fadeGroupInfo();
    // The praise word and its sound for an effect level 1 to 4.
    void showPraise(int level);
    // The bar and its text at the score: at once, or in the view base's steps.
    void setProgress(bool instant);
    // The level-complete burst, light and badge, once per board and only once the target is met.
    void showPassEffect();
    // A restored board: no burst for a level passed before the break, but the passed badge.
    void restorePassBadge();
    // A new board: its pass is still to come.
    void resetPass() { passShown_ = false; }
    bool isPassShown() const { return passShown_; }
    zen::Label* scoreLabel() const { return scoreLabel_.get(); }

private:
    void placeProgressLight(float percent);

    Controls c_;
    GameEngine& engine_;
    GameLogic& logic_;
    zen::WeakPtr<zen::Node> owner_;
    zen::Vec2 boardOrigin_;
    zen::WeakPtr<zen::Label> scoreLabel_;
    bool passShown_ = false;
};
