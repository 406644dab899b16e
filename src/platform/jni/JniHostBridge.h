// The host seam answered by the Java host activity through JNI.
#pragma once

#include "platform/HostBridge.h"

namespace Orvane {

class JniHostBridge final : public HostBridge {
public:
    void moxuInit() override;
    void showBanner() override;
    void hideBanner() override;
    void showAd(int adType, const std::string& placement) override;
    void exchangePP(const std::string& email, const std::string& productId) override;
    void exchangeListAll() override;
    // Not one of the host's original requests: a host build without it skips the call, as for
    // any missing method.
    void exchangeCharged(const std::string& productId, bool charged) override;
    void eventLog(const std::string& eventName, const std::string& firstKey,
                  const std::string& firstValue, const std::string& secondKey,
                  const std::string& secondValue) override;
    void showComment() override;
    void openApp(const std::string& packageName) override;
    bool isExistApp(const std::string& packageName) override;
};

}  // namespace Orvane
