// Each host request as a call of the host activity's method of the same name.
#include "platform/jni/JniHostBridge.h"

#include "platform/jni/HostActivity.h"
#include "platform/jni/JniManager.h"

namespace Orvane {

// Forwards each request to JniManager, which finds the host's instance and method afresh for every
// call. The argument types pick the JniManager overload and with it the Java signature, so
// changing a parameter here changes which Java method is looked for. A request that cannot be
// delivered is dropped and the caller gets no error.
void JniHostBridge::moxuInit() { JniManager::callFunc(kHostActivityClass, "moxuInit"); }

void JniHostBridge::showBanner() { JniManager::callFunc(kHostActivityClass, "showBanner"); }

void JniHostBridge::hideBanner() { JniManager::callFunc(kHostActivityClass, "hideBanner"); }

void JniHostBridge::showAd(int adType, const std::string& placement) {
    JniManager::callFunc(kHostActivityClass, "showAd", adType, placement);
}

void JniHostBridge::exchangePP(const std::string& email, const std::string& productId) {
    JniManager::callFunc(kHostActivityClass, "exchangePP", email, productId);
}

void JniHostBridge::exchangeListAll() {
    JniManager::callFunc(kHostActivityClass, "exchangeListAll");
}

// A bool needs callFuncWithFlag, which looks for a method taking a String and a boolean.
void JniHostBridge::exchangeCharged(const std::string& productId, bool charged) {
    JniManager::callFuncWithFlag(kHostActivityClass, "exchangeCharged", productId, charged);
}

void JniHostBridge::eventLog(const std::string& eventName, const std::string& firstKey,
                             const std::string& firstValue, const std::string& secondKey,
                             const std::string& secondValue) {
    JniManager::callFunc(kHostActivityClass, "eventLog", eventName, firstKey, firstValue, secondKey,
                         secondValue);
}

void JniHostBridge::showComment() { JniManager::callFunc(kHostActivityClass, "showComment"); }

void JniHostBridge::openApp(const std::string& packageName) {
    JniManager::callFunc(kHostActivityClass, "openApp", packageName);
}

// False can also mean that the host could not be asked: no class, instance or method, or an
// exception raised there.
bool JniHostBridge::isExistApp(const std::string& packageName) {
    return JniManager::callFuncReturnBool(kHostActivityClass, "isExistApp", packageName);
}

}  // namespace Orvane
