// Pending slots, host calls and the main-thread side of every host answer.
#include "platform/AndroidMoxuSDK.h"

#include <cstdint>
#include <memory>
#include <mutex>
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

// One kind of host answer on its way to the main thread. The host may answer many times while no
// frame runs (the game in the background, a host that repeats itself); where only the latest
// answer matters it waits here as one value behind one queued task, so memory stays bounded.
template <class T>
class LatestAnswer {
public:
    using Resolve = void (*)(T&&);
    explicit LatestAnswer(Resolve resolve) : resolve_(resolve) {}

    // Any thread. Replaces a value still waiting; queues the task that takes it when none is.
    void hand(T value) {
        uint64_t ticket = 0;
        {
            std::lock_guard lock(mutex_);
            latest_ = std::move(value);
            if (queued_ != 0) return;
            queued_ = ticket = ++tickets_;
        }
        try {
            // Whether the task runs or is dropped unrun (Director::reset), the next answer must
            // find no task waiting for it.
            auto mark = std::shared_ptr<void>(nullptr, [this, ticket](void*) { release(ticket); });
            zen::MainThreadQueue::shared().post([this, ticket, mark] { take(ticket); });
        } catch (...) {
            release(ticket);  // nothing was queued; the value waits for the next answer's task
            throw;
        }
    }

private:
    void take(uint64_t ticket) {
        std::optional<T> value;
        {
            std::lock_guard lock(mutex_);
            if (queued_ == ticket) queued_ = 0;
            value.swap(latest_);
        }
        if (value) resolve_(std::move(*value));
    }
    void release(uint64_t ticket) {
        std::lock_guard lock(mutex_);
        if (queued_ == ticket) queued_ = 0;
    }

    const Resolve resolve_;
    std::mutex mutex_;
    std::optional<T> latest_;
    uint64_t queued_ = 0;  // ticket of the task waiting in the queue, 0 when none
    uint64_t tickets_ = 0;
};

LatestAnswer<bool>& initAnswers() {
    static LatestAnswer<bool> answers([](bool&& success) { slots().sdkInitCall.resolve(success); });
    return answers;
}

LatestAnswer<std::vector<ExchangeData>>& listAnswers() {
    static LatestAnswer<std::vector<ExchangeData>> answers(
        [](std::vector<ExchangeData>&& records) {
            slots().exchangeListAllCall.resolve(std::move(records));
        });
    return answers;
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

void AndroidMoxuSDK::onMoxuSdkInitCall(bool success) { initAnswers().hand(success); }

void AndroidMoxuSDK::onShowVideoCall(int adType, int code) {
    zen::MainThreadQueue::shared().post([adType, code] { answerVideo(adType, code); });
}

void AndroidMoxuSDK::onExchangePPCall(bool success) {
    zen::MainThreadQueue::shared().post([success] { answerExchange(success); });
}

void AndroidMoxuSDK::onExchangeListAllCall(std::string_view json) {
    listAnswers().hand(ExchangeData::listFromJson(json));
}

void AndroidMoxuSDK::setToastSink(ToastSink sink) { slots().toast = std::move(sink); }
