// Pending slots, host calls and the main-thread side of every host answer.
#include "platform/AndroidMoxuSDK.h"

#include <optional>
#include <vector>

#include "data/Economy.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "platform/HostBridge.h"
#include "platform/MobClickCpp.h"
#include "platform/PendingCallback.h"

namespace {

struct Slots {
    Orvane::PendingCallback<bool> sdkInitCall{"sdkInitCall"};
    Orvane::PendingCallback<bool> showVideoCall{"showVideoCall"};
    Orvane::PendingCallback<bool> exchangePPCall{"exchangePPCall"};
    Orvane::PendingCallback<std::vector<ExchangeData>> exchangeListAllCall{"exchangeListAllCall"};
    // The card of the one gift-card request waiting for its answer.
    std::optional<std::string> exchangeOutstanding;
    AndroidMoxuSDK::ToastSink toast;
};

// Touched on the main thread only, like every other piece of game state.
Slots& slots() {
    static Slots s;
    static const bool hooked = [] {
        zen::ResetHooks::add("AndroidMoxuSDK", [] { slots() = Slots{}; });
        return true;
    }();
    (void)hooked;
    return s;
}

void showToast(const std::string& text) {
    if (slots().toast) {
        slots().toast(text);
    } else {
        zen::logInfo("toast", text);
    }
}

void resolveVideo(bool watched) { slots().showVideoCall.resolve(watched); }

// The rewarded callback usually opens or changes a view, so it runs as a one-step action of the
// running scene: after the frame's queue drain, inside the scene's own update. A slot refilled in
// between gives the result to the new callback.
void deferVideoResolution(bool watched) {
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::logInfo("moxu", "no running scene for the video answer; resolving next frame");
        zen::MainThreadQueue::shared().post([watched] { resolveVideo(watched); });
        return;
    }
    scene->runAction(zen::seq(zen::call([watched] { resolveVideo(watched); })));
}

void answerVideo(int adType, int code) {
    const bool watched = code == 0;
    if (watched) {
        if (adType == MoxuManager::RewardVideo) umeng::MobClickCpp::event("rewardVideoAds");
        if (adType == MoxuManager::Interstitial) umeng::MobClickCpp::event("interstitialAds");
    } else if (adType == MoxuManager::RewardVideo && code == AndroidMoxuSDK::kVideoNotReady) {
        showToast(AndroidMoxuSDK::kVideoNotReadyText);
    }
    if (slots().showVideoCall.isEmpty()) return;
    zen::logDebug("moxu", "视频回调");
    deferVideoResolution(watched);
}

// The host's yes means the service holds the request; it is paid for here, whoever asked and
// whether or not they are still there, so a card is never had for free. Gems that went meanwhile
// withdraw the request instead.
bool chargeAcceptedExchange(const std::string& productId) {
    const MYGAMESAPCE::ExchangeCharge charge = MYGAMESAPCE::chargeExchange(productId);
    const bool charged = charge == MYGAMESAPCE::ExchangeCharge::Charged;
    if (charged) {
        zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
            MYGAMESAPCE::kUpdateGemsEvent);
    } else {
        zen::logWarn("moxu", "accepted request for " + productId +
                                 (charge == MYGAMESAPCE::ExchangeCharge::AlreadyPending
                                      ? " duplicates one already paid for"
                                      : " cannot be paid for") +
                                 "; withdrawn");
    }
    Orvane::HostBridge::current()->exchangeCharged(productId, charged);
    return charged;
}

void answerExchange(bool accepted) {
    if (!slots().exchangeOutstanding) {
        zen::logInfo("moxu", "exchange answer with no request waiting for one; dropped");
        return;
    }
    const std::string productId = std::move(*slots().exchangeOutstanding);
    slots().exchangeOutstanding.reset();
    const bool paid = accepted && chargeAcceptedExchange(productId);
    slots().exchangePPCall.resolve(paid);
}

}  // namespace

void AndroidMoxuSDK::init(BoolCallback callback, Orvane::CallbackOwner owner) {
    slots().sdkInitCall.fill(std::move(callback), std::move(owner));
    Orvane::HostBridge::current()->moxuInit();
}

void AndroidMoxuSDK::showBanner() { Orvane::HostBridge::current()->showBanner(); }

void AndroidMoxuSDK::hideBanner() { Orvane::HostBridge::current()->hideBanner(); }

void AndroidMoxuSDK::showAd(MoxuManager::AdType type, const std::string& placement,
                            BoolCallback callback, Orvane::CallbackOwner owner) {
    switch (type) {
        case MoxuManager::RewardVideo:
            slots().showVideoCall.fill(std::move(callback), std::move(owner));
            Orvane::HostBridge::current()->showAd(MoxuManager::RewardVideo, placement);
            return;
        case MoxuManager::Interstitial:
            Orvane::HostBridge::current()->showAd(MoxuManager::Interstitial, placement);
            return;
    }
    zen::logWarn("moxu", "ad type " + std::to_string(static_cast<int>(type)) +
                             " is unknown; nothing shown for " + placement);
}

void AndroidMoxuSDK::exchangePP(const std::string& email, const std::string& productId,
                                BoolCallback callback, Orvane::CallbackOwner owner) {
    if (slots().exchangeOutstanding) {
        // Answers name no card: a second request in flight could be paid for as the first.
        zen::logWarn("moxu", "request for " + productId + " refused: the one for " +
                                 *slots().exchangeOutstanding + " has had no answer yet");
        zen::MainThreadQueue::shared().post(
            [callback = std::move(callback), owner = std::move(owner)] {
                if (callback && !owner.isGone()) callback(false);
            });
        return;
    }
    slots().exchangeOutstanding = productId;
    slots().exchangePPCall.fill(std::move(callback), std::move(owner));
    Orvane::HostBridge::current()->exchangePP(email, productId);
}

void AndroidMoxuSDK::exchangeListAll(ExchangeListCallback callback, Orvane::CallbackOwner owner) {
    slots().exchangeListAllCall.fill(std::move(callback), std::move(owner));
    Orvane::HostBridge::current()->exchangeListAll();
}

void AndroidMoxuSDK::eventLog(const std::string& eventName, const std::string& firstKey,
                              const std::string& firstValue, const std::string& secondKey,
                              const std::string& secondValue) {
    Orvane::HostBridge::current()->eventLog(eventName, firstKey, firstValue, secondKey,
                                            secondValue);
}

void AndroidMoxuSDK::onMoxuSdkInitCall(bool success) {
    zen::MainThreadQueue::shared().post([success] { slots().sdkInitCall.resolve(success); });
}

void AndroidMoxuSDK::onShowVideoCall(int adType, int code) {
    zen::MainThreadQueue::shared().post([adType, code] { answerVideo(adType, code); });
}

void AndroidMoxuSDK::onExchangePPCall(bool success) {
    zen::MainThreadQueue::shared().post([success] { answerExchange(success); });
}

void AndroidMoxuSDK::onExchangeListAllCall(std::string_view json) {
    std::vector<ExchangeData> records = ExchangeData::listFromJson(json);
    zen::MainThreadQueue::shared().post([records = std::move(records)]() mutable {
        slots().exchangeListAllCall.resolve(std::move(records));
    });
}

void AndroidMoxuSDK::setToastSink(ToastSink sink) { slots().toast = std::move(sink); }
