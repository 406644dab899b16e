// The reward popup: gems in a chest or gift, or PP under a turning light, doubled or claimed by a
// video, then collected.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "platform/sdkEventData.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class SkeletonNode;
class Sprite;
class Text;
}  // namespace zen

// Kind of reward the popup hands out; the values are the ones callers store and pass around.
enum class RewardMode : int { Gems = 1, PP = 2 };

// Callers set it up in this order, then push it: setIsOpen(false), setEventSceneName,
// setSDKEventLogData, setRewardMode, setShowCloseBtn, setIsDoubleVideo, setShowCommet,
// closeCallback, and setIsOpen(true) last when the reward is collected at once.
// The reward is credited at most once, and closeCallback is called at most once.
class OpenRewardView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 21;

    // The close button comes back this long after setShowCloseBtn asked for it, so the video
    // offer is seen before the way out.
    static constexpr float kCloseButtonDelay = 3.0f;
    // A gem reward's collect button appears (fades in) this late, for the same reason.
    static constexpr float kCollectButtonDelay = 3.0f;
    static constexpr float kCollectButtonFade = 0.2f;
    static constexpr float kPPLightTurnTime = 5.0f;
    // From collecting: the counters hear of the new balance, the gems and PP start flying, the
    // level-pass interstitial is asked for, and the popup is done.
    static constexpr float kBalanceEventDelay = 1.5f;
    static constexpr float kCoinsFlyDelay = 1.0f;
    static constexpr float kPPFlyDelay = 0.5f;
    static constexpr float kInterstitialDelay = 1.5f;
    static constexpr float kGemsDoneDelay = 3.0f;
    static constexpr float kPPDoneDelay = 2.0f;
    static constexpr int kFlyingCoins = 10;
    static constexpr int kFlyingPP = 5;
    // Collecting at once moves the collect button up to where the hidden video buttons were.
    static constexpr float kOpenAtOnceRaise = 120.0f;
    static constexpr uint8_t kCollectingOpacity = 180;
    // The gem reward is given once (source "other reward" for analytics).
    static constexpr int kGemsSource = 3;

    static constexpr const char* kLeaveQuestion =
        "Leaving will not receive any rewards, Are you sure?";
    static constexpr const char* kLevelPassCoinScene = "OnScensePassCoin";
    static constexpr const char* kLevelPassCoinInterstitial = "OnScensePassCoinInt";
    static constexpr const char* kLevelPassPPScene = "OnScensePassPP";
    static constexpr const char* kLevelPassPPInterstitial = "OnScensePassPPInt";

    static OpenRewardView* create() { return zen::createNode<OpenRewardView>(); }
    OpenRewardView();

    std::string csbName() const override { return "OpenRewardView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // true collects at once, without any choice.
    void setIsOpen(bool isOpen);
    void setEventSceneName(const std::string& scene) { sceneName_ = scene; }
    void setSDKEventLogData(const SceneEvents& events) { events_ = events; }
    // Any mode but Gems and PP changes nothing.
    void setRewardMode(RewardMode mode, float amount, bool isGift);
    // 0 hides the close button for good; any other value shows it after kCloseButtonDelay.
    void setShowCloseBtn(int show);
    // The video button: double the gems, or else claim the PP. Ignored once collecting.
    void setIsDoubleVideo(bool isDouble);
    void setShowCommet(bool showComment) { showComment_ = showComment; }
    // The normal way out: closeCallback with the show-comment flag, or the popup closes itself.
    void closeView(zen::Node* sender = nullptr);

    // Called once when the popup is done: the show-comment flag after collecting, false when the
    // player left without the reward. The opener closes the popup. When empty, the popup closes
    // itself.
    std::function<void(bool)> closeCallback;

    RewardMode getRewardMode() const { return mode_; }
    float getAmount() const { return amount_; }
    bool isDoubled() const { return doubled_; }
    bool isCollected() const { return collected_; }
    zen::SkeletonNode* getChestAnimation() const { return chest_; }

    zen::Text* amountText = nullptr;
    zen::Button* closeButton = nullptr;
    zen::Button* doubleButton = nullptr;
    zen::Button* ppButton = nullptr;
    zen::Button* collectButton = nullptr;
    zen::Sprite* bigIcon = nullptr;
    zen::Sprite* smallIcon = nullptr;
    zen::Sprite* videoMark = nullptr;
    zen::Sprite* light = nullptr;

private:
    void onCloseTapped();
    void onDoubleTapped();
    void onPPTapped();
    void onLeaveAnswered(bool leave);
    void onDoubleVideoWatched();
    void onPPVideoWatched();
    // A rewarded video for this popup's scene; `onWatched` runs only while the popup lives.
    void requestVideo(void (OpenRewardView::*onWatched)());

    void collect();
    void creditGems();
    void creditPP();
    void finish(bool result);
    void report(SceneStage stage);
    void showAmount();
    void buildChest(bool isGift);

    RewardMode mode_ = RewardMode::Gems;
    bool modeSet_ = false;
    float amount_ = 0.0f;
    bool isOpen_ = false;
    bool doubled_ = false;
    bool showComment_ = false;
    bool shownReported_ = false;
    bool collected_ = false;
    bool finished_ = false;
    std::string sceneName_;
    SceneEvents events_;
    // Owned by its parent in the layout; null until a gem reward builds it.
    zen::SkeletonNode* chest_ = nullptr;
};
