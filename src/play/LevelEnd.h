// The end of a board on the play screen and the rewards on the way: the bonus count, the
// achievement reward, the chest, the reward popup, the pass and fail paths, continuing, giving up.
#pragma once

#include <functional>
#include <limits>

#include "engine/core/WeakPtr.h"

class GameLogic;
class OpenRewardView;
class RunKeeper;
class ScoreDisplay;
namespace zen {
class LoadingBar;
class Node;
class Text;
}  // namespace zen

// A passed board is saved as the next level's start before any popup, so a kill on the way
// loses nothing; a failed one is removed at once, so quitting on the game-over popup does not
// bring it back. Main thread only.
class LevelEnd {
public:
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
    static constexpr const char* kResurrectionWord = "resource/main_ui_word_resurrection.png";
    static constexpr float kResurrectionHeight = 0.55f;
    static constexpr float kResurrectionFadeIn = 0.3f;
    static constexpr float kResurrectionHold = 0.8f;
    static constexpr float kResurrectionRise = 50.0f;
    static constexpr float kResurrectionOut = 0.4f;
    static constexpr const char* kFailureAdScene = "levelFailureDisplay";

    // What the level end asks of the play session.
    class Session {
    public:
        // A removal chain has settled (false), or the board is over (true).
        virtual void callfunc(bool boardEnded) = 0;
        // The failed level again, continued from a little higher.
        virtual void reStart() = 0;
        // The next level's board.
        virtual void nextStart() = 0;

    protected:
        ~Session() = default;
    };

    // `overAddText` shows the bonus, which flies to `progressBar`'s panel; either may be missing.
    // `owner` is the screen: answers that come later do nothing once it is gone.
    LevelEnd(zen::Text* overAddText, zen::LoadingBar* progressBar, GameLogic& logic, RunKeeper& run,
             ScoreDisplay& score, zen::Node& owner, Session& session);

    // A removal starts: what the last one earned is spent.
    void startMove();
    // A group has gone: a chest among it, and a large group (effect level 3 or 4) earns the
    // achievement reward unless the last one closed less than kComboRewardGap ago.
    void noteGroup(int effectLevel, bool hadChest);
    // The bonus countdown's step; the final one ends the board.
    void showBonus(int bonus, bool final);
    // After a settled move that leaves the board in play: the achievement reward or the chest.
    void afterMove();
    // The board is over: the pass path (save, chest, reward popup, next level) or the fail path.
    void endBoard();

    void overCongratulation();
    void showAchievementReward();
    // The random chest above every view; `onClose` runs when it is done with or given up.
    void showChest(std::function<void()> onClose);
    void showGameOver();
    void showResurrectionWord();
    // Giving up: the failure counted, the best score kept, and home.
    void saveMaxSocreExit();
    void showReward();

    bool hasChestReward() const { return hasChestReward_; }
    bool hasComboReward() const { return hasComboReward_; }
    double getLastRewardTime() const { return lastRewardTime_; }

private:
    // The reward popup of a passed level or of an achievement, PP or coins by weight.
    OpenRewardView* makeRewardPopup(const char* ppScene, const char* coinScene);
    void onAchievementClosed(bool rate);

    zen::Text* overAddText_;
    zen::LoadingBar* progressBar_;
    GameLogic& logic_;
    RunKeeper& run_;
    ScoreDisplay& score_;
    zen::WeakPtr<zen::Node> owner_;
    Session& session_;

    bool hasChestReward_ = false;
    bool hasComboReward_ = false;
    // Never, at first: the clock is the Director's, which starts at 0 with the program, and
    // the first achievement must not wait for it to pass the gap.
    double lastRewardTime_ = -std::numeric_limits<double>::infinity();
};
