// Game code's door to advertising, the cash-out service and the host's event log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CallbackOwner.h"
#include "platform/ExchangeData.h"

// Every operation forwards to AndroidMoxuSDK unchanged. Main thread only. A callback runs on the
// main thread when the host answers; pass its view's lifetime as `owner` so that an answer
// arriving after the view closed is dropped.
class MoxuManager {
public:
    enum AdType { Interstitial = 0, RewardVideo = 1 };

    using BoolCallback = std::function<void(bool)>;
    using ExchangeListCallback = std::function<void(std::vector<ExchangeData>)>;

    // The answer (later, once) says whether the cash features are switched on for this run.
    static void init(BoolCallback callback, Orvane::CallbackOwner owner = {});
    static void showBanner();
    static void hideBanner();
    // A rewarded video's callback learns whether it was watched to the end; an interstitial's
    // callback is never called.
    static void showAd(AdType type, const std::string& placement, BoolCallback callback,
                       Orvane::CallbackOwner owner = {});
    static void exchangePP(const std::string& email, const std::string& productId,
                           BoolCallback callback, Orvane::CallbackOwner owner = {});
    static void exchangeListAll(ExchangeListCallback callback, Orvane::CallbackOwner owner = {});
    static void eventLog(const std::string& eventName, const std::string& firstKey,
                         const std::string& firstValue, const std::string& secondKey,
                         const std::string& secondValue);
};
