// The question a restored run opens with on the play screen: go on with the saved board, or
// start the run over for a video.
#pragma once

#include "engine/core/WeakPtr.h"

namespace zen {
class Node;
}

// Whatever the ad answers, and however late, the saved board is in play meanwhile. Main thread
// only.
class ResumeQuestion {
public:
    static constexpr const char* kQuestion = "Do you want to continue?";
    static constexpr const char* kScene = "OnScenseResume";

    // What the question asks of the play session.
    class Session {
    public:
        virtual void hint() = 0;
        // A restored board with no group left would wait forever for a tap; it ends now.
        virtual void endBoardIfStuck() = 0;
        // The saved run dropped and a new one dealt at the first level.
        virtual void startOver() = 0;

    protected:
        ~Session() = default;
    };

    // `owner` is the screen: answers that come after it has gone do nothing.
    ResumeQuestion(zen::Node& owner, Session& session);

    void ask();

private:
    void onAnswered(bool keep);

    zen::WeakPtr<zen::Node> owner_;
    Session& session_;
};
