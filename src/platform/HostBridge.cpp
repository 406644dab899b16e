// The process-wide host seam and the silent host used until a real one is installed.
#include "platform/HostBridge.h"

#include <mutex>

#include "engine/base/Log.h"

namespace Orvane {

namespace {

// Nothing answers, so nothing is pending for long: requests only leave a trace in the debug log.
class SilentHost final : public HostBridge {
public:
    void moxuInit() override { note("moxuInit"); }
    void showBanner() override { note("showBanner"); }
    void hideBanner() override { note("hideBanner"); }
    void showAd(int, const std::string&) override { note("showAd"); }
    void exchangePP(const std::string&, const std::string&) override { note("exchangePP"); }
    void exchangeListAll() override { note("exchangeListAll"); }
    void eventLog(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) override {
        note("eventLog");
    }
    void showComment() override { note("showComment"); }
    void openApp(const std::string&) override { note("openApp"); }
    bool isExistApp(const std::string&) override {
        note("isExistApp");
        return false;
    }

private:
    static void note(const char* method) {
        zen::logDebug("host", std::string("no host installed; ") + method + " skipped");
    }
};

std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<HostBridge>& installed() {
    static std::shared_ptr<HostBridge> host;
    return host;
}

}  // namespace

std::shared_ptr<HostBridge> HostBridge::current() {
    static const std::shared_ptr<HostBridge> silent = std::make_shared<SilentHost>();
    std::lock_guard lock(hostMutex());
    return installed() ? installed() : silent;
}

void HostBridge::install(std::shared_ptr<HostBridge> host) {
    std::lock_guard lock(hostMutex());
    installed() = std::move(host);
}

}  // namespace Orvane
