// The simulated host: each host call, its answer and the thread it comes back on.
#include "platform/desktop/DesktopHost.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Clock.h"
#include "engine/services/FileUtils.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/MobClickCpp.h"

namespace Orvane {

// Simulates the host by turning each call into a delayed or queued answer. Drawing work is posted
// to the main thread's queue and reaches the overlay through a weak pointer, while answers to the
// game are posted to the host thread, which calls the AndroidMoxuSDK entry points. An ad crosses
// both: showAd queues startAd, the overlay reports how the ad ended, and answerAd sends the code
// back. Event logging, the store calls and the installed-app check finish inside the call itself.
std::shared_ptr<DesktopHost> DesktopHost::installFromOptions(const DesktopHostOptions& options,
                                                             HostThread::Clock clock) {
    auto host = std::make_shared<DesktopHost>(options, std::move(clock));
    HostBridge::install(host);
    return host;
}

namespace {

// A request the last run recorded but never charged is charged now, while nothing else runs; with
// a settings store that cannot be read the balance is unknown, so the requests wait for a start
// that can.
std::optional<MYGAMESAPCE::ExchangeCharge> chargeAtStart(const std::string& productId) {
    if (!MYGAMESAPCE::isProfileReadable()) {
        zen::logWarn("host", "the settings cannot be read; " + productId +
                                 " stays uncharged until a later start");
        return std::nullopt;
    }
    return MYGAMESAPCE::chargeExchange(productId);
}

}  // namespace

DesktopHost::DesktopHost(const DesktopHostOptions& options, HostThread::Clock clock)
    : options_(options),
      exchange_(std::make_unique<ExchangeService>(zen::FileUtils::getInstance()->getWritablePath(),
                                                  options.exchange, chargeAtStart)),
      thread_(std::make_unique<HostThread>(std::move(clock))),
      overlay_(std::make_shared<HostOverlay>()) {}

DesktopHost::~DesktopHost() {
    ZINTRA_ASSERT_MAIN_THREAD("DesktopHost::~DesktopHost");
    // The order matters. An ad that ends calls answerAd, which posts to thread_, so the thread
    // must outlive the overlay. Releasing the overlay also expires the weak pointers in queued
    // main-thread tasks, which then do nothing.
    overlay_.reset();
    thread_.reset();
}

void DesktopHost::moxuInit() {
    // Copied into a local so that the delayed task doesn't reach back into the host.
    const bool enabled = options_.ppEnabled;
    thread_->postAfter(kInitDelay, [enabled] { AndroidMoxuSDK::onMoxuSdkInitCall(enabled); });
}

// The banner and the ads are scene-graph work; the game may call from inside a touch dispatch,
// so they start on the next frame rather than under the caller's feet.
void DesktopHost::showBanner() {
    // A weak pointer lets the queued task run harmlessly after the host is gone, without keeping
    // the overlay alive until then.
    std::weak_ptr<HostOverlay> overlay = overlay_;
    zen::MainThreadQueue::shared().post([overlay] {
        if (auto o = overlay.lock()) o->setBannerVisible(true);
    });
}

void DesktopHost::hideBanner() {
    std::weak_ptr<HostOverlay> overlay = overlay_;
    zen::MainThreadQueue::shared().post([overlay] {
        if (auto o = overlay.lock()) o->setBannerVisible(false);
    });
}

void DesktopHost::showAd(int adType, const std::string& placement) {
    // NotReady and Fail are answered without touching the overlay, but still through the host
    // thread, so the game meets a refusal on the same path as a finished ad.
    switch (options_.ads) {
        case DesktopHostOptions::Ads::NotReady:
            answerAd(adType, kCodeNotReady);
            return;
        case DesktopHostOptions::Ads::Fail:
            answerAd(adType, kCodeFailed);
            return;
        case DesktopHostOptions::Ads::Ok:
            break;
    }
    std::weak_ptr<HostOverlay> overlay = overlay_;
    zen::MainThreadQueue::shared().post([this, overlay, adType, placement] {
        // The overlay dies first with the host, so a live overlay means a live host.
        if (overlay.lock()) startAd(adType, placement);
    });
}

void DesktopHost::startAd(int adType, const std::string& placement) {
    // The code depends on how the ad ended: Watched answers 0, any other end answers 1.
    const bool shown = overlay_->showAd(adType, placement, [this, adType](HostOverlay::AdEnd end) {
        answerAd(adType, end == HostOverlay::AdEnd::Watched ? kCodeShown : kCodeSkipped);
    });
    // An ad the overlay did not show is answered with 500, so the request isn't left open.
    if (!shown) answerAd(adType, kCodeFailed);
}

void DesktopHost::answerAd(int adType, int code) {
    thread_->post([adType, code] { AndroidMoxuSDK::onShowVideoCall(adType, code); });
}

void DesktopHost::exchangePP(const std::string& email, const std::string& productId) {
    // The address is named in no log line: it belongs to the player and stays in the service.
    zen::logInfo("host", "exchange requested for " + productId);
    // The raw pointer is enough because the destructor ends the thread before the service is
    // destroyed.
    ExchangeService* service = exchange_.get();
    // Read now rather than in the task, so the stored time is when the player asked, not 0.3
    // seconds later.
    const double now = zen::Clock::now();
    thread_->postAfter(kExchangeDelay, [service, email, productId, now] {
        AndroidMoxuSDK::onExchangePPCall(service->request(email, productId, now));
    });
}

void DesktopHost::exchangeCharged(const std::string& productId, bool charged) {
    ExchangeService* service = exchange_.get();
    thread_->post([service, productId, charged] { service->confirmCharge(productId, charged); });
}

void DesktopHost::exchangeListAll() {
    ExchangeService* service = exchange_.get();
    thread_->postAfter(kExchangeDelay,
                       [service] { AndroidMoxuSDK::onExchangeListAllCall(service->listJson()); });
}

void DesktopHost::eventLog(const std::string& eventName, const std::string& firstKey,
                           const std::string& firstValue, const std::string& secondKey,
                           const std::string& secondValue) {
    umeng::MobClickCpp::eventLog(eventName.c_str(), firstKey.c_str(), firstValue.c_str(),
                                 secondKey.c_str(), secondValue.c_str());
}

void DesktopHost::showComment() {
    zen::logInfo("host", "showComment: the store's rating page of this app would open");
}

void DesktopHost::openApp(const std::string& packageName) {
    zen::logInfo("host", "openApp: the store page of " + packageName + " would open");
}

bool DesktopHost::isExistApp(const std::string& packageName) {
    // Matches the whole package name; without --installed the set is empty and every app counts as
    // missing.
    return options_.installedApps.count(packageName) != 0;
}

}  // namespace Orvane
