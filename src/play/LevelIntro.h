// The opening of each board on the play screen: the level's banner with its target, then the
// stars dropping in row by row and the rest of the layout fading back in.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/WeakPtr.h"

class GameLogic;
namespace zen {
class Node;
}

// The board takes no taps from the banner's start until the stars have landed. Main thread only.
class LevelIntro {
public:
    static constexpr float kDropHeight = 1200.0f;
    static constexpr float kDropTime = 0.7f;
    static constexpr float kRowDelay = 0.07f;
    static constexpr float kLandingGap = 0.119f;
    static constexpr float kFadeInTime = 0.2f;

    // What the opening asks of the play session.
    class Session {
    public:
        virtual void setTouchLocked(bool locked) = 0;
        // The stars have landed and the layout is back: the board is in play.
        virtual void onBoardInPlay() = 0;

    protected:
        ~Session() = default;
    };

    // The layout's controls it hides and shows; any but `root` may be missing. `owner` is the
    // screen, which shows the banner at `bannerZOrder`; what runs later does nothing once it is
    // gone. The layout's opacities are read now, as the layout shows them in play.
    LevelIntro(zen::Node* root, zen::Node* blockNode, zen::Node* progressParticle,
               zen::Node* ambientParticle, GameLogic& logic, zen::Node& owner, int bannerZOrder,
               Session& session);

    // The banner over a hidden layout; the stars drop in once it has gone.
    void showBanner();
    void dropStars();

private:
    void hideLayout();
    void fadeInLayout();

    zen::Node* blockNode_;
    zen::Node* progressParticle_;
    zen::Node* ambientParticle_;
    GameLogic& logic_;
    zen::WeakPtr<zen::Node> owner_;
    int bannerZOrder_;
    Session& session_;
    // Root children as the layout shows them in play; the banner hides them and they come back
    // to these, so a node the layout keeps transparent (the completion light) stays so.
    std::vector<std::pair<zen::WeakPtr<zen::Node>, std::uint8_t>> playOpacity_;
};
