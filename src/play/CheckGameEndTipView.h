// The out-of-reach tip: the target cannot be reached any more; a video buys a free shuffle,
// and a ten-second ring runs out the offer.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

// Not pushed: the play screen adds it straight to the stack root above everything, so it brings
// its own shade and pop-in, and closing it only takes it off its parent.
//
// It answers exactly once: true when a video offered by it was watched, false when the ring
// fills or the player closes it. The ring and the countdown hold while a video plays; a video
// that fails or is skipped leaves the tip open, its offer usable until the ring runs out.
class CheckGameEndTipView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 22;
    // The offer lasts as long as the ring takes to fill.
    static constexpr float kOfferSeconds = 10.0f;
    static constexpr float kTickSeconds = 1.0f;
    // One turn of the light behind the shuffle.
    static constexpr float kTurnSeconds = 5.0f;
    static constexpr float kPopInSeconds = 0.3f;
    static constexpr int kShadeOpacity = 200;
    static constexpr const char* kScene = "OnScenseRefreshTool";
    static constexpr const char* kItemName = "refreshTool";
    static constexpr const char* kRingPicture = "resource/icon_countdown.png";

    static CheckGameEndTipView* create();

    std::string csbName() const override { return "GameEndTip.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // The answer: true when the player watched the video for a free shuffle.
    void set(std::function<void(bool)> answer);
    void setContent(const std::string& text);
    void setCloseBtnVB(bool visible);
    // Takes the tip off its parent (it was never pushed, so the stack is left alone).
    void closeView();

    bool hasAnswered() const { return answered_; }
    zen::ProgressTimer* getRing() const { return ring_; }

    zen::Text* countdownText = nullptr;
    zen::Text* tipText = nullptr;
    zen::Button* videoButton = nullptr;
    zen::Node* turningLight = nullptr;
    zen::Button* closeButton = nullptr;

private:
    CheckGameEndTipView();
    void addRing();
    // The ring fills over `seconds` from where it stands, then answers false.
    void runRing(float seconds);
    void startTicking();
    void appear();
    void onSecondTicked();
    void onRingFilled();
    void onCloseTapped();
    void onVideoTapped();
    void onVideoAnswered(bool watched);
    void stopCountdown();
    void resumeCountdown();
    void answer(bool result);

    std::function<void(bool)> answer_;
    zen::ProgressTimer* ring_ = nullptr;  // a child of the layout, which owns it
    float ringHeldAt_ = 0.0f;  // percent, while a video plays
    bool appeared_ = false;
    bool answered_ = false;
    bool waitingForVideo_ = false;
};
