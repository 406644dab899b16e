// The host activity as game code sees it: one call per host method, whatever carries it.
#pragma once

#include <memory>
#include <string>

namespace Orvane {

// The Android build answers through JNI; a desktop build can install a simulated host. Calls are
// made on the main thread; the host answers later through the native entry points.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void moxuInit() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showAd(int adType, const std::string& placement) = 0;
    virtual void exchangePP(const std::string& email, const std::string& productId) = 0;
    virtual void exchangeListAll() = 0;
    // The game's word on the newest request for `productId` the service accepted and has not yet
    // heard about: its price was taken (charged), or the gems were no longer there and the
    // request is withdrawn. A service that keeps no such mark ignores it.
    virtual void exchangeCharged(const std::string& productId, bool charged) {
        (void)productId;
        (void)charged;
    }
    virtual void eventLog(const std::string& eventName, const std::string& firstKey,
                          const std::string& firstValue, const std::string& secondKey,
                          const std::string& secondValue) = 0;
    virtual void showComment() = 0;
    virtual void openApp(const std::string& packageName) = 0;
    virtual bool isExistApp(const std::string& packageName) = 0;

    // The installed host; until one is installed, a host that does nothing and answers false.
    // Safe from any thread: the library may be loaded on a host thread while the game runs.
    static std::shared_ptr<HostBridge> current();
    // Installs `host` (null goes back to the silent host).
    static void install(std::shared_ptr<HostBridge> host);
};

}  // namespace Orvane
