// What the host activity calls into: library load, and its four answers to earlier requests.
#include <jni.h>

#include <memory>

#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniEnvironment.h"
#include "platform/jni/JniHostBridge.h"
#include "platform/jni/JniString.h"

// The host may call these on any of its threads; each only hands its answer on, and the SDK
// facade moves it to the main thread before any game state is touched.
extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    Orvane::JniEnvironment::setJavaVM(vm);
    Orvane::HostBridge::install(std::make_shared<Orvane::JniHostBridge>());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    Orvane::HostBridge::install(nullptr);
    Orvane::JniEnvironment::setJavaVM(nullptr);
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(moxuSdkInitCall)(JNIEnv* /*env*/, jobject /*host*/,
                                                          jboolean success) {
    AndroidMoxuSDK::onMoxuSdkInitCall(success != JNI_FALSE);
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(showVideoCall)(JNIEnv* /*env*/, jobject /*host*/,
                                                        jint adType, jint code) {
    AndroidMoxuSDK::onShowVideoCall(adType, code);
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(exchangePPCall)(JNIEnv* /*env*/, jobject /*host*/,
                                                         jboolean success) {
    AndroidMoxuSDK::onExchangePPCall(success != JNI_FALSE);
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(exchangeListAllCall)(JNIEnv* env, jobject /*host*/,
                                                              jstring json) {
    AndroidMoxuSDK::onExchangeListAllCall(jstringTostring(env, json));
}

}  // extern "C"
