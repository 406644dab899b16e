// The cash task popup: the current task's PP, its target level, the best level, a progress bar
// and, once the target is reached, a claim for one rewarded video.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class TaskView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 23;
    static constexpr const char* kScene = "OnPPTask";
    // One turn of the light behind the reward.
    static constexpr float kTurnSeconds = 5.0f;
    // The balance counters refresh once the flying PP has had time to leave the button.
    static constexpr float kBalanceRefreshDelay = 1.0f;
    static constexpr int kFlyingPieces = 5;

    struct Task {
        float pp;
        int targetLevel;
    };
    // The ladder, climbed one claim at a time through "taskProgressIndex".
    static constexpr std::array<Task, 9> kLadder{{{2.0f, 3},
                                                  {3.0f, 6},
                                                  {4.0f, 10},
                                                  {5.0f, 15},
                                                  {6.0f, 20},
                                                  {7.0f, 30},
                                                  {8.0f, 50},
                                                  {9.0f, 70},
                                                  {10.0f, 100}}};

    static TaskView* create();

    std::string csbName() const override { return "TaskView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Run with true when the player closes the popup.
    void set(std::function<void(bool)> onClose);
    // The level being played, which may reach the target before the best level does.
    void setCurLv(int level);
    // Shows the task "taskProgressIndex" points at; a finished ladder leaves the popup as it is.
    void refresh();

    float getPPAmount() const { return ppAmount_; }
    int getCurLv() const { return curLevel_; }

    zen::Text* ppText = nullptr;
    zen::Text* targetLevelText = nullptr;
    zen::Text* bestLevelText = nullptr;
    zen::LoadingBar* progressBar = nullptr;
    zen::Button* claimButton = nullptr;
    zen::Button* closeButton = nullptr;
    zen::Node* turningLight = nullptr;

private:
    TaskView();
    void onCloseTapped();
    void onClaimTapped();
    void onClaimVideoWatched();

    std::function<void(bool)> onClose_;
    float ppAmount_ = 0.0f;
    int curLevel_ = 1;
};
