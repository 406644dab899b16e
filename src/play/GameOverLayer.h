// The game-over popup: the score, a continue for one rewarded video, and a late "give up".
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class GameOverLayer : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 7;
    // The give-up text shows (and takes taps) only after this long, so a player who meant to
    // watch the video does not give the level away with a hasty tap.
    static constexpr float kGiveUpDelay = 3.0f;
    static constexpr const char* kRetryScene = "OnScenseRetry";
    static constexpr const char* kGiveUpAdScene = "levelFailureDisplay";

    static GameOverLayer* create();

    std::string csbName() const override { return "GameOverView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // What to do once a continue video was watched, and when the player gives up.
    void set(std::function<void()> onContinue, std::function<void()> onGiveUp);
    void setScore(const std::string& score);

    zen::Text* scoreText = nullptr;
    zen::Text* giveUpText = nullptr;
    zen::Button* continueButton = nullptr;

private:
    GameOverLayer();
    void onContinueTapped();
    void onGiveUpTapped();
    void onContinueVideoWatched();

    std::function<void()> onContinue_;
    std::function<void()> onGiveUp_;
};
