// The simulated host's overlay: building it, keeping it above the running scene, its countdown.
#include "platform/desktop/HostOverlay.h"

#include <cmath>

#include "data/ResourcePath.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace Orvane {

namespace {

using zen::Color4B;
using zen::Size;
using zen::Vec2;

// The Director's clock steps are floats; without some slack a 3 s ad advanced by exactly 3 s
// could end one frame late.
constexpr double kTimeSlack = 1e-4;

const Color4B kTitleColour(255, 220, 90, 255);
const Color4B kOutlineColour(70, 24, 10, 255);

std::string gameFont() { return ResourcePath::makeFontPath(ResourcePath::kGameFont); }

// The middle anchor makes a later setPosition() place the centre of the text, so a label stays
// centred whatever its string is.
zen::Label* outlinedLabel(const std::string& text, float size, const Color4B& colour) {
    zen::Label* label = zen::Label::createWithTTF(text, gameFont(), size);
    label->setTextColor(colour);
    label->enableOutline(kOutlineColour, 4);
    label->enableShadow();
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return label;
}

// Claims every touch inside its rectangle, so nothing behind the overlay hears it. A widget
// (not a bare listener) because widgets listen again when the tree moves to another scene.
zen::Widget* touchShield(const std::string& name) {
    // The shield has no size yet. layout() finds it again by `name` and stretches it, so the names
    // given here and there must match.
    zen::Widget* shield = zen::Widget::create();
    shield->setName(name);
    shield->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    shield->ignoreContentAdaptWithSize(false);
    shield->setTouchEnabled(true);
    return shield;
}

}  // namespace

// Builds the root and the hidden banner but puts nothing into a scene; followRunningScene() does
// that once something is to be seen. Sizes and positions are left to layout(), which looks the
// banner's children up by the names set here.
HostOverlay::HostOverlay() {
    root_ = zen::Node::create();
    root_->setName(kRootName);

    // The banner is built once and only shown or hidden.
    zen::LayerColor* banner = zen::LayerColor::create(Color4B(36, 28, 92, 240));
    banner->setName(kBannerName);
    // The node's own visibility is the banner's state: isBannerVisible() and followRunningScene()
    // read it back, and no separate flag exists.
    banner->setVisible(false);
    banner->addChild(touchShield("HostBannerShield"));
    zen::LayerColor* edge = zen::LayerColor::create(Color4B(255, 200, 60, 255));
    edge->setName("HostBannerEdge");
    banner->addChild(edge, 1);
    zen::Label* text = outlinedLabel("Your ad here", 40, kTitleColour);
    text->setName("HostBannerText");
    banner->addChild(text, 2);
    banner_ = banner;
    root_->addChild(banner, 0);

    // Not a node's schedule: it must keep running while the tree is between scenes.
    zen::Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { update(dt); },
                                                                this, 0, false);
}

// The scheduled lambda holds `this`, so it has to be unscheduled before the members go. An ad
// still on screen is dropped without its callback being called.
HostOverlay::~HostOverlay() {
    ZINTRA_ASSERT_MAIN_THREAD("HostOverlay::~HostOverlay");
    zen::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
    root_->removeFromParent();
}

// Both refusals come before any member is changed, so a running ad keeps its clock and callback.
// When the result is false, `finished` is never called.
bool HostOverlay::showAd(int adType, const std::string& placement, AdFinished finished) {
    if (ad_) {
        zen::logWarn("host", "ad for " + placement + " refused: another ad is on screen");
        return false;
    }
    if (adType != kAdRewarded && adType != kAdInterstitial) {
        zen::logWarn("host", "ad type " + std::to_string(adType) + " is unknown; nothing shown");
        return false;
    }
    adLength_ = adType == kAdRewarded ? kRewardedSeconds : kInterstitialSeconds;
    adElapsed_ = 0;
    adFinished_ = std::move(finished);
    // buildAd() also sets countdown_, so showCountdown() has to come after it.
    ad_ = buildAd(adType, placement);
    root_->addChild(ad_.get(), 1);
    showCountdown();
    // layout() returns early when the window size is the one it last handled. Forgetting that size
    // forces a pass for the new ad, whose shield and middle node would otherwise stay unplaced.
    laidOutFor_ = Size();
    followRunningScene();
    return true;
}

zen::Node* HostOverlay::buildAd(int adType, const std::string& placement) {
    const bool rewarded = adType == kAdRewarded;
    zen::LayerColor* ad = zen::LayerColor::create(Color4B(8, 10, 34, 225));
    ad->setName(kAdName);
    ad->addChild(touchShield("HostAdShield"));

    // Everything else hangs off the middle of the screen.
    zen::Node* middle = zen::Node::create();
    middle->setName("HostAdMiddle");
    ad->addChild(middle, 1);
    // The panel is decoration: if the image gives no sprite, the ad is shown without it.
    if (zen::Sprite* panel = zen::Sprite::create("resource/ui_panel_small.png")) {
        panel->setName("HostAdPanel");
        middle->addChild(panel, 0);
    }
    zen::Label* title =
        outlinedLabel(rewarded ? "Rewarded video" : "Advertisement", 56, kTitleColour);
    title->setName("HostAdTitle");
    title->setPosition(0, 110);
    middle->addChild(title, 1);
    zen::Label* where = outlinedLabel(placement, 30, Color4B::WHITE);
    where->setName("HostAdPlacement");
    where->setPosition(0, 50);
    middle->addChild(where, 1);
    // The pointer does not own the label; the ad's tree does. It is valid only while ad_ holds
    // that tree.
    countdown_ = outlinedLabel("", 120, Color4B::WHITE);
    countdown_->setName(kCountdownName);
    countdown_->setPosition(0, -60);
    middle->addChild(countdown_, 1);

    // Only a rewarded ad gets this button, so an interstitial can end only by running out of time.
    if (rewarded) {
        zen::Button* skip = zen::Button::create("resource/ui_button_orange.png");
        skip->setName(kSkipName);
        skip->setTitleText("Skip");
        skip->setTitleFontName(gameFont());
        skip->setTitleFontSize(44);
        skip->enableTitleOutline(kOutlineColour, 3);
        skip->setPressedActionEnabled(true);
        skip->setPosition(0, -280);
        skip->addClickEventListener([this](zen::Widget*) { finishAd(AdEnd::Skipped); });
        middle->addChild(skip, 2);
    }
    return ad;
}

void HostOverlay::setBannerVisible(bool visible) {
    // A phone's host docks its banner beside the game's view instead of over its controls; the
    // window keeps the strip from the first banner on, so hiding the banner (the shop does) does
    // not resize the game under the player.
    zen::Director* director = zen::Director::getInstance();
    if (visible && director->getBottomStrip() <= 0 && !director->reserveBottomStrip(kBannerHeight))
        zen::logDebug("host", "the window keeps no strip for the banner; it is drawn over the game");
    banner_->setVisible(visible);
    followRunningScene();
}

bool HostOverlay::isBannerVisible() const { return banner_->isVisible(); }

// The time is added before the check, so one long step can end an ad at once. The overlay must
// outlive the ad's callback, because followRunningScene() still runs after finishAd() returns.
void HostOverlay::update(float dt) {
    if (ad_) {
        adElapsed_ += dt;
        if (adElapsed_ + kTimeSlack >= adLength_) {
            finishAd(AdEnd::Watched);
        } else {
            showCountdown();
        }
    }
    followRunningScene();
}

void HostOverlay::showCountdown() {
    if (!countdown_) return;
    // Seconds are rounded up: with a length of 3, elapsed 0 gives ceil(2.9999) = 3, elapsed 1
    // gives 2 and elapsed 2.5 gives 1. The slack also turns an elapsed 0.99999 into 2 instead of
    // 3.
    const double left = std::ceil(adLength_ - adElapsed_ - kTimeSlack);
    countdown_->setString(std::to_string(static_cast<int>(left > 1 ? left : 1)));
}

// Both endings, time and Skip, come through here. The check on ad_ makes a second ending do
// nothing, so the callback cannot run twice for one ad.
void HostOverlay::finishAd(AdEnd end) {
    if (!ad_) return;
    // The tree may be the caller (the Skip button's handler); removed nodes live to frame end.
    ad_->removeFromParent();
    // countdown_ points into the tree released here, so the two are cleared together.
    ad_ = nullptr;
    countdown_ = nullptr;
    followRunningScene();
    // The callback is moved out and the members are reset before it runs. It may therefore call
    // showAd() at once: ad_ is already null, and the new ad's callback is not overwritten
    // afterwards.
    AdFinished finished = std::move(adFinished_);
    adFinished_ = nullptr;
    if (finished) finished(end);
}

// Works out the parent the root should have, the running scene or none, and moves it only if that
// differs from the present one. Calling it every frame is therefore cheap, and a scene change is
// noticed on the next call.
void HostOverlay::followRunningScene() {
    const bool showing = ad_ || banner_->isVisible();
    zen::Scene* scene = showing ? zen::Director::getInstance()->getRunningScene() : nullptr;
    if (root_->getParent() != scene) {
        // Without cleanup: the widgets keep their settings and listen again in the new scene.
        root_->removeFromParentAndCleanup(false);
        if (scene) scene->addChild(root_.get(), kOverlayZ);
    }
    if (scene) layout();
}

void HostOverlay::layout() {
    const Size window = zen::Director::getInstance()->getVisibleSize();
    const float strip = zen::Director::getInstance()->getBottomStrip();
    if (window == laidOutFor_ && strip == laidOutStrip_) return;
    laidOutFor_ = window;
    laidOutStrip_ = strip;
    root_->setContentSize(window);

    // In the window's strip below the game's view (y < 0) when it keeps one, else over the
    // bottom of the view; the text keeps its proportions to the banner's height.
    const float height = strip > 0 ? strip : kBannerHeight;
    const float k = height / kBannerHeight;
    banner_->setPosition(0, strip > 0 ? -strip : 0);
    banner_->setContentSize(Size(window.width, height));
    banner_->getChildByName("HostBannerShield")->setContentSize(banner_->getContentSize());
    zen::Node* edge = banner_->getChildByName("HostBannerEdge");
    edge->setContentSize(Size(window.width, kBannerEdge * k));
    edge->setPosition(0, height - kBannerEdge * k);
    zen::Node* text = banner_->getChildByName("HostBannerText");
    text->setPosition(window.width / 2, height / 2);
    text->setScale(k);

    if (ad_) {
        // An ad takes the whole window, the strip included.
        const Size all(window.width, window.height + strip);
        ad_->setPosition(0, -strip);
        ad_->setContentSize(all);
        ad_->getChildByName("HostAdShield")->setContentSize(all);
        ad_->getChildByName("HostAdMiddle")->setPosition(all.width / 2, all.height / 2);
    }
}

}  // namespace Orvane
