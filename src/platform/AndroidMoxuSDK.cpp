// Pending slots, host calls and the main-thread side of every host answer.
#include "platform/AndroidMoxuSDK.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/HostBridge.h"
#include "platform/MobClickCpp.h"
#include "platform/PendingCallback.h"

namespace {

// Turns ad, cash-out and event-log requests into host calls and brings the host's answers back to
// the waiting callbacks. A request that expects an answer parks its callback in the shared Slots
// object and then calls the host; the matching on*Call entry point later posts a task to the
// main-thread queue that resolves that slot. Video answers take a longer path: answerVideo does
// the counting and the toast first, then hands the result to the running scene as an action.
struct Slots {
    Orvane::PendingCallback<bool> sdkInitCall{"sdkInitCall"};
    Orvane::PendingCallback<bool> showVideoCall{"showVideoCall"};
    Orvane::PendingCallback<bool> exchangePPCall{"exchangePPCall"};
    Orvane::PendingCallback<std::vector<ExchangeData>> exchangeListAllCall{"exchangeListAllCall"};
    // Not a pending slot: it stays in place from one message to the next, until setToastSink or a
    // reset replaces it.
    AndroidMoxuSDK::ToastSink toast;
};

// Touched on the main thread only, like every other piece of game state.
Slots& slots() {
    static Slots s;
    // A function-local static is initialised once, so the reset hook is added on the first use of
    // slots() and not on later ones. The hook assigns a fresh Slots, which clears the toast sink
    // along with the pending callbacks, so the sink has to be set again after a reset.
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
        // There is no scene to carry an action, so the answer goes back through the queue. That
        // second task resolves directly and does not look for a scene again.
        zen::MainThreadQueue::shared().post([watched] { resolveVideo(watched); });
        return;
    }
    scene->runAction(zen::seq(zen::call([watched] { resolveVideo(watched); })));
}

void answerVideo(int adType, int code) {
    const bool watched = code == 0;
    // Counting and the toast come before the slot check below, so they happen even when no
    // callback is waiting. With adType RewardVideo and code 302, watched is false, nothing is
    // counted, the toast appears and a waiting callback then gets false.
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

}  // namespace

void AndroidMoxuSDK::init(BoolCallback callback, Orvane::CallbackOwner owner) {
    slots().sdkInitCall.fill(std::move(callback), std::move(owner));
    // current() returns a shared_ptr, and that temporary keeps the host alive until the call ends,
    // even if another host is installed meanwhile.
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
            // The video slot is not touched here, so a rewarded callback that is still pending
            // survives an interstitial request.
            Orvane::HostBridge::current()->showAd(MoxuManager::Interstitial, placement);
            return;
    }
    // Reached only with a value outside the enum, since both cases return. The callback is neither
    // stored nor called.
    zen::logWarn("moxu", "ad type " + std::to_string(static_cast<int>(type)) +
                             " is unknown; nothing shown for " + placement);
}

void AndroidMoxuSDK::exchangePP(const std::string& email, const std::string& productId,
                                BoolCallback callback, Orvane::CallbackOwner owner) {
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
    zen::MainThreadQueue::shared().post([success] { slots().exchangePPCall.resolve(success); });
}

void AndroidMoxuSDK::onExchangeListAllCall(std::string_view json) {
    // The text is only a view of the caller's memory, so it is parsed before this call returns;
    // the posted task owns finished records and no longer needs the text.
    std::vector<ExchangeData> records = ExchangeData::listFromJson(json);
    // Without mutable the captured vector would be const inside the lambda, and the move into
    // resolve would become a copy.
    zen::MainThreadQueue::shared().post([records = std::move(records)]() mutable {
        slots().exchangeListAllCall.resolve(std::move(records));
    });
}

void AndroidMoxuSDK::setToastSink(ToastSink sink) { slots().toast = std::move(sink); }
