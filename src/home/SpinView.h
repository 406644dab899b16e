// The lucky spin popup: a wheel of eight gem prizes, five spins a day, each win handed to the
// reward popup where a video can double it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class SkeletonNode;
class Text;
}  // namespace zen

// The wheel is turned by a per-frame update with the frame's own time, so its motion and the
// pointer's clicks follow the real frame rate: it accelerates to a cruise, brakes over the last
// stretch before the won segment, and the pointer clicks once per segment edge it passes.
class SpinView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 20;
    static constexpr int kSegments = 8;
    static constexpr int kSpinsPerDay = 5;
    static constexpr int kSegmentWeight = 5;
    static constexpr int kMinAmount = 8;
    static constexpr int kMaxAmount = 12;

    // Segment n stops under the pointer at three full turns less n eighths of a turn.
    static constexpr float kStopTurns = 1080.0f;
    static constexpr float kDialStep = 22.5f;
    static constexpr float kAcceleration = 720.0f;  // degrees per second squared
    static constexpr float kCruiseSpeed = 360.0f;   // degrees per second
    static constexpr float kBraking = 300.0f;       // degrees per second squared
    // Braking from cruise at kBraking covers this much; the odd digits keep the stop exact.
    static constexpr double kBrakeDistance = 216.00001716613804;
    static constexpr float kStoppedSpeed = 0.5f;
    static constexpr float kClickEvery = 24.0f;  // degrees between the pins
    static constexpr float kClickAngle = -44.0f;
    static constexpr float kShortestClick = 0.05f;
    static constexpr float kSlowClick = 0.1f;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kLightPulse = 0.4f;
    static constexpr uint8_t kLightDim = 100;

    static constexpr const char* kRewardScene = "roller";
    static constexpr const char* kRewardEvents = "WatchDailySpinRewards";
    static constexpr const char* kInterstitialPlacement = "rollerDisplay";
    static constexpr const char* kUsedUpTip = "Reset tomorrow!";

    // State of the spin button.
    enum class Status { Turning = 0, Ready = 1, ReadyAgain = 2, UsedUp = 3 };

    // One wheel segment.
    struct SpinInfo {
        int id = 0;    // 1 to 8, also its place on the wheel
        int kind = 1;  // always gems
        int amount = 0;
        int weight = kSegmentWeight;
    };

    static SpinView* create() { return zen::createNode<SpinView>(); }
    SpinView();

    std::string csbName() const override { return "SpinLayer.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    void spinStart();
    void spinRotatingUpdate(float dt);
    void spinRotateEnd();
    void getReward();

    // Where the wheel stops for segment `result` (1 to 8).
    static float targetAngleFor(int result);
    // How long each half of a pointer click takes at `speed` degrees per second.
    static float pointerClickSeconds(float speed);

    // Set by the opener: pop the popup. Empty: the back button closes it through the view base.
    std::function<void()> closeCallback;

    // Whether a lucky spin popup has left the screen since the program started.
    static bool anyClosedThisRun();

    Status getStatus() const { return status_; }
    int getUsed() const { return used_; }
    int getResult() const { return result_; }
    float getTargetAngle() const { return targetAngle_; }
    float getCurrentAngle() const { return currentAngle_; }
    float getSpeed() const { return speed_; }
    const std::vector<SpinInfo>& getSegments() const { return segments_; }
    const std::vector<int>& getPrizePool() const { return prizePool_; }
    zen::SkeletonNode* getLights() const { return lights_; }

    zen::Text* gemsText = nullptr;
    zen::Text* spinText = nullptr;
    zen::Button* spinButton = nullptr;
    zen::Button* backButton = nullptr;
    zen::Node* pointer = nullptr;
    zen::Node* dial = nullptr;
    zen::Node* light = nullptr;
    zen::Node* lightsHolder = nullptr;

private:
    void onSpinTapped();
    void onBackTapped();
    void rollOverDailyCount();
    void buildSegments();
    void buildPrizePool();
    void showSpinsLeft();
    void showGems();
    void setSpinButtonUsable(bool usable);
    void clickPointer(float speed);
    int amountOf(int id) const;

    std::vector<SpinInfo> segments_;
    std::vector<int> prizePool_;
    // Labels on the wheel showing each segment's amount, when the layout has them.
    std::array<zen::Text*, kSegments> amountLabels_{};
    zen::SkeletonNode* lights_ = nullptr;
    Status status_ = Status::Ready;
    int used_ = 0;
    int result_ = 0;
    float targetAngle_ = 0.0f;
    float currentAngle_ = 0.0f;
    float speed_ = 0.0f;
    // From a spin's start until its reward popup is up: leaving then would lose the win.
    bool spinInProgress_ = false;
    bool closed_ = false;
};
