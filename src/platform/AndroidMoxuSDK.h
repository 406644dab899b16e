// The SDK facade over the host: requests become host calls, answers resolve pending slots.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/MoxuManager.h"

// Four slots (sdk init, rewarded video, exchange, exchange list) each keep the latest request's
// callback until the host answers; a new request drops the previous callback uncalled. The slot
// is filled before the host is called, so an answer given from inside the call still finds it.
//
// A gift-card request is paid for here, when the service accepts it: the gems are taken and the
// card's record set whether or not the asking popup is still open (its callback then only shows
// the outcome), and the host is told. Answers name no card, so while one request waits for its
// answer a second is refused at once (its callback told false).
//
// The answer entry points (on*Call) may be entered on any host thread. They touch no game state
// there: everything, the toast and analytics included, is handed to the main thread first. Of
// the SDK-initialised answers and the exchange lists only the latest counts: one that arrives
// while an earlier one still waits for a frame replaces it, so a host answering while no frame
// runs cannot fill memory.
class AndroidMoxuSDK {
public:
    using BoolCallback = MoxuManager::BoolCallback;
    using ExchangeListCallback = MoxuManager::ExchangeListCallback;
    using ToastSink = std::function<void(const std::string&)>;

    static constexpr int kVideoNotReady = 302;
    static constexpr const char* kVideoNotReadyText = "AD is loading...";

    static void init(BoolCallback callback, Orvane::CallbackOwner owner = {});
    static void showBanner();
    static void hideBanner();
    static void showAd(MoxuManager::AdType type, const std::string& placement,
                       BoolCallback callback, Orvane::CallbackOwner owner = {});
    static void exchangePP(const std::string& email, const std::string& productId,
                           BoolCallback callback, Orvane::CallbackOwner owner = {});
    static void exchangeListAll(ExchangeListCallback callback, Orvane::CallbackOwner owner = {});
    static void eventLog(const std::string& eventName, const std::string& firstKey,
                         const std::string& firstValue, const std::string& secondKey,
                         const std::string& secondValue);

    // ---- host answers, from any thread ----
    static void onMoxuSdkInitCall(bool success);
    // Code 0 means shown (a rewarded video watched to the end); 302 a rewarded video not ready;
    // anything else a failure. Resolves the rewarded slot whatever type the host names.
    static void onShowVideoCall(int adType, int code);
    static void onExchangePPCall(bool success);
    // Parses on the calling thread; the records reach the callback on the main thread.
    static void onExchangeListAllCall(std::string_view json);

    // Where short on-screen messages go; the view stack installs its toast at start-up. Until
    // then (or after an empty sink) a message becomes one log line. Main thread only.
    static void setToastSink(ToastSink sink);
};
