// The play screen's first-play guide: the darkened screen with a hole over one group, the pointing
// hand and the two lines of text, until the player taps that group.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakPtr.h"

class GameEngine;
class GameLogic;
struct StarData;
namespace zen {
class Node;
class Sprite;
class Text;
}  // namespace zen

// Shown once, on the first board a player ever plays: the setting that asks for it is cleared as
// it starts, so however that board ends the guide never comes back. Main thread only.
class FirstPlayGuide {
public:
    static constexpr const char* kClippingName = "GuideClipping";
    static constexpr int kClippingZOrder = 10;
    static constexpr int kZOrder = 11;
    static constexpr int kShadeOpacity = 200;
    // Where the resting fingertip is in the hand pictures: the tip, not the palm, is on the star.
    static constexpr float kFingerTipX = 0.26f;
    static constexpr float kFingerTipY = 0.83f;
    static constexpr int kFingerFrames = 7;
    static constexpr float kFingerFrameTime = 0.1f;
    static constexpr float kPulseTime = 1.0f;
    static constexpr int kPulseOpacity = 125;
    // Where a guide group may lie (rows), and where it is best placed (columns).
    static constexpr int kFirstRow = 1;
    static constexpr int kLastRow = 5;
    static constexpr int kFirstCol = 3;
    static constexpr int kLastCol = 6;

    // What the guide asks of the play session.
    class Session {
    public:
        virtual void hint() = 0;
        virtual void stopHint() = 0;
        // A restored board is in play at once; a dealt one drops in first.
        virtual bool isResumed() const = 0;
        // The layout node of that name, null when there is none (or no longer one).
        virtual zen::Node* layoutNode(const std::string& name) const = 0;
        // The guide's own node has left the layout.
        virtual void onGuideEnded() = 0;

    protected:
        ~Session() = default;
    };

    // `guideNode` is the layout's guide (its texts and hand), `root` the layout root the shade
    // goes on. `owner` is the screen: what runs later does nothing once it is gone.
    FirstPlayGuide(zen::Node* root, zen::Node* guideNode, GameEngine& engine, GameLogic& logic,
                   zen::Node& owner, zen::Vec2 boardOrigin, Session& session);

    // The screen appears: the guide starts if the player has never played, else it goes.
    void check();
    // Darkens all but the group the guide picks and points at it (once the board is in play).
    void show();
    void end();

    bool isGuiding() const { return guiding_; }
    // The cells of the group the guide points at, in grid order (empty without a guide).
    const std::vector<std::pair<int, int>>& cells() const { return cells_; }
    bool covers(int row, int col) const;

private:
    // The first cell of the guide's group, by the guide's placement rule; null when none fits.
    StarData* pickStar();

    zen::Node* root_;
    zen::Node* node_;  // owned by the layout, until the guide removes it
    GameEngine& engine_;
    GameLogic& logic_;
    zen::WeakPtr<zen::Node> owner_;
    zen::Vec2 boardOrigin_;
    Session& session_;

    bool guiding_ = false;
    zen::Text* tip_ = nullptr;       // owned by the guide node
    zen::Text* touch_ = nullptr;     // owned by the guide node
    zen::Sprite* finger_ = nullptr;  // owned by the guide node
    // Kept as cells rather than as selection marks, which the hint timer may move meanwhile.
    std::vector<std::pair<int, int>> cells_;
};
