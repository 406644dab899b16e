// What the simulated host draws above the game: the ad overlay and the banner strip.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"

namespace zen {
class Label;
class Node;
}  // namespace zen

namespace Orvane {

// One node tree kept above whatever scene is running: while it shows something it follows scene
// changes (a new scene gets it at kOverlayZ on its first frame) and leaves the scene when it
// shows nothing. Its clock is the Director's, so tests advance time instead of waiting. Main
// thread only.
class HostOverlay {
public:
    enum class AdEnd { Watched, Skipped };
    using AdFinished = std::function<void(AdEnd)>;

    static constexpr int kAdInterstitial = 0;
    static constexpr int kAdRewarded = 1;
    static constexpr double kRewardedSeconds = 3.0;
    static constexpr double kInterstitialSeconds = 2.0;
    static constexpr int kOverlayZ = 1 << 30;
    // A phone banner's height for the design width; a window strip may scale it.
    static constexpr float kBannerHeight = 100;
    static constexpr float kBannerEdge = 4;

    // Node names, for the program's scripts and for tests.
    static constexpr const char* kRootName = "HostOverlay";
    static constexpr const char* kBannerName = "HostBanner";
    static constexpr const char* kAdName = "HostAd";
    static constexpr const char* kCountdownName = "HostAdCountdown";
    static constexpr const char* kSkipName = "HostAdSkip";

    HostOverlay();
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    // A rewarded video (kAdRewarded) counts down with a Skip button; an interstitial closes
    // itself. `finished` hears once how it ended. False, with nothing shown, while another ad
    // is on screen or for an unknown type.
    bool showAd(int adType, const std::string& placement, AdFinished finished);
    bool isShowingAd() const { return ad_ != nullptr; }

    // The first banner asks the window for a strip below the game's view to show it in (see
    // zen::Director::reserveBottomStrip); without one it is drawn over the view's bottom.
    void setBannerVisible(bool visible);
    bool isBannerVisible() const;

    // The tree, whether or not it is in a scene now.
    zen::Node* root() const { return root_.get(); }

private:
    void update(float dt);
    void followRunningScene();
    void layout();
    void showCountdown();
    void finishAd(AdEnd end);
    zen::Node* buildAd(int adType, const std::string& placement);

    zen::RefPtr<zen::Node> root_;
    zen::RefPtr<zen::Node> banner_;
    zen::RefPtr<zen::Node> ad_;
    zen::Label* countdown_ = nullptr;  // inside ad_
    zen::Size laidOutFor_;
    float laidOutStrip_ = -1;
    double adLength_ = 0;
    double adElapsed_ = 0;
    AdFinished adFinished_;
};

}  // namespace Orvane
