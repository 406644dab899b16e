// The item reward: a booster's icon and count under two turning lights, and "tap to continue".
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Sprite;
class Text;
}  // namespace zen

// It never closes itself: once ready, every tap anywhere calls the opener's callback, which
// closes it.
class RewardItem : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 17;
    // Taps count only after this long, so the tap that opened the chest does not skip the reward.
    static constexpr float kReadyDelay = 1.5f;
    static constexpr float kOuterLightTurnTime = 5.0f;
    static constexpr float kInnerLightTurnTime = 2.7f;
    static constexpr float kBlinkHalfTime = 1.0f;
    static constexpr uint8_t kBlinkOpacity = 125;
    static constexpr const char* kTapTextKey = "guidetouch";
    static constexpr const char* kSound = "reward.mp3";

    static RewardItem* create() { return zen::createNode<RewardItem>(); }
    RewardItem();

    std::string csbName() const override { return "RewardItem.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    // The stack asks this on every touch end: taken as the tap. Always null, so the stack
    // itself never closes the popup.
    zen::Node* getTouchCloseNode() override;

    // Shows `count` of the item drawn by sprite frame `iconFrame`; `onTap` runs for each tap
    // once ready.
    void set(int count, const std::string& iconFrame, std::function<void()> onTap);
    bool isReady() const { return ready_; }

    zen::Text* tapText = nullptr;
    zen::Text* countText = nullptr;
    zen::Sprite* itemIcon = nullptr;

private:
    std::function<void()> onTap_;
    bool ready_ = false;
};
