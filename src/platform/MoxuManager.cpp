// The facade forwards to the one SDK implementation this build has.
#include "platform/MoxuManager.h"

#include "platform/AndroidMoxuSDK.h"

// Passes each request straight to AndroidMoxuSDK, holding no state and checking no arguments.
// Callbacks and owners arrive by value and are moved on, so the SDK's pending slots receive them
// without a further copy in this layer.
void MoxuManager::init(BoolCallback callback, Orvane::CallbackOwner owner) {
    AndroidMoxuSDK::init(std::move(callback), std::move(owner));
}

void MoxuManager::showBanner() { AndroidMoxuSDK::showBanner(); }

void MoxuManager::hideBanner() { AndroidMoxuSDK::hideBanner(); }

void MoxuManager::showAd(AdType type, const std::string& placement, BoolCallback callback,
                         Orvane::CallbackOwner owner) {
    // The type is not checked here; AndroidMoxuSDK::showAd logs an unknown one and drops its
    // callback.
    AndroidMoxuSDK::showAd(type, placement, std::move(callback), std::move(owner));
}

void MoxuManager::exchangePP(const std::string& email, const std::string& productId,
                             BoolCallback callback, Orvane::CallbackOwner owner) {
    AndroidMoxuSDK::exchangePP(email, productId, std::move(callback), std::move(owner));
}

void MoxuManager::exchangeListAll(ExchangeListCallback callback, Orvane::CallbackOwner owner) {
    // The callback gets an empty list both when there are no records and when the answer was
    // refused or unreadable, so it cannot tell these cases apart.
    AndroidMoxuSDK::exchangeListAll(std::move(callback), std::move(owner));
}

void MoxuManager::eventLog(const std::string& eventName, const std::string& firstKey,
                           const std::string& firstValue, const std::string& secondKey,
                           const std::string& secondValue) {
    AndroidMoxuSDK::eventLog(eventName, firstKey, firstValue, secondKey, secondValue);
}
