// The simulated host of the desktop build: answers every host call the way a device's host does.
#pragma once

#include <memory>
#include <string>

#include "platform/HostBridge.h"
#include "platform/desktop/DesktopHostOptions.h"
#include "platform/desktop/ExchangeService.h"
#include "platform/desktop/HostOverlay.h"
#include "platform/desktop/HostThread.h"

namespace Orvane {

// Calls arrive on the main thread. Answers go back from the host's own thread through the
// facade's entry points, which hand them to the main thread, so the desktop build crosses
// threads exactly where a device does. Ads and the banner are drawn by the overlay on the main
// thread; the exchange service lives on the host thread.
class DesktopHost final : public HostBridge {
public:
    static constexpr double kInitDelay = 0.5;
    // A request to the exchange service takes a moment, as over a network, so the game's
    // spinners show.
    static constexpr double kExchangeDelay = 0.3;
    static constexpr int kCodeShown = 0;
    static constexpr int kCodeSkipped = 1;
    static constexpr int kCodeNotReady = 302;
    static constexpr int kCodeFailed = 500;

    // Settles the exchange service's pending requests (they were decided while the game was
    // away) and installs the host. Main thread, after the writable folder is chosen and before
    // the game's start-up calls the host. `clock` drives the host thread (tests move it by hand).
    static std::shared_ptr<DesktopHost> installFromOptions(
        const DesktopHostOptions& options, HostThread::Clock clock = HostThread::steadySeconds);

    DesktopHost(const DesktopHostOptions& options, HostThread::Clock clock);
    ~DesktopHost() override;

    void moxuInit() override;
    void showBanner() override;
    void hideBanner() override;
    void showAd(int adType, const std::string& placement) override;
    void exchangePP(const std::string& email, const std::string& productId) override;
    void exchangeCharged(const std::string& productId, bool charged) override;
    void exchangeListAll() override;
    void eventLog(const std::string& eventName, const std::string& firstKey,
                  const std::string& firstValue, const std::string& secondKey,
                  const std::string& secondValue) override;
    void showComment() override;
    void openApp(const std::string& packageName) override;
    bool isExistApp(const std::string& packageName) override;

    HostThread& hostThread() { return *thread_; }
    HostOverlay& overlay() { return *overlay_; }

private:
    void answerAd(int adType, int code);
    void startAd(int adType, const std::string& placement);

    DesktopHostOptions options_;
    // Destroyed in reverse: the overlay first (no more answers start), then the thread (joined,
    // so no task still uses the service), then the service.
    std::unique_ptr<ExchangeService> exchange_;
    std::unique_ptr<HostThread> thread_;
    std::shared_ptr<HostOverlay> overlay_;
};

}  // namespace Orvane
