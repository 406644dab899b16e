// What the host activity calls into: library load, and its four answers to earlier requests.
#include <jni.h>

#include <memory>

#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniClassLookup.h"
#include "platform/jni/JniEntryGuard.h"
#include "platform/jni/JniEnvironment.h"
#include "platform/jni/JniHostBridge.h"
#include "platform/jni/JniString.h"

using Orvane::JniEntryGuard;

// The host may call these on any of its threads; each only hands its answer on, and the SDK
// facade moves it to the main thread before any game state is touched. A call from the host is
// also where its class loader is in reach, so the host class is kept then if the load hook could
// not find it.
extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Refusing the load (System.load throws) is the host's one clear sign that nothing works.
    return JniEntryGuard::run("JNI_OnLoad", jint{JNI_ERR}, [vm] {
        Orvane::JniEnvironment::setJavaVM(vm);
        void* env = nullptr;
        if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
            Orvane::JniClassLookup::rememberHostClass(static_cast<JNIEnv*>(env));
        }
        Orvane::HostBridge::install(std::make_shared<Orvane::JniHostBridge>());
        return jint{JNI_VERSION_1_6};
    });
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* /*reserved*/) {
    JniEntryGuard::run("JNI_OnUnload", [vm] {
        Orvane::HostBridge::install(nullptr);
        void* env = nullptr;
        if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
            Orvane::JniClassLookup::forgetHostClass(static_cast<JNIEnv*>(env));
        }
        Orvane::JniEnvironment::setJavaVM(nullptr);
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(moxuSdkInitCall)(JNIEnv* env, jobject /*host*/,
                                                          jboolean success) {
    JniEntryGuard::run("moxuSdkInitCall", [&] {
        Orvane::JniClassLookup::rememberHostClass(env);
        AndroidMoxuSDK::onMoxuSdkInitCall(success != JNI_FALSE);
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(showVideoCall)(JNIEnv* env, jobject /*host*/,
                                                        jint adType, jint code) {
    JniEntryGuard::run("showVideoCall", [&] {
        Orvane::JniClassLookup::rememberHostClass(env);
        AndroidMoxuSDK::onShowVideoCall(adType, code);
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(exchangePPCall)(JNIEnv* env, jobject /*host*/,
                                                         jboolean success) {
    JniEntryGuard::run("exchangePPCall", [&] {
        Orvane::JniClassLookup::rememberHostClass(env);
        AndroidMoxuSDK::onExchangePPCall(success != JNI_FALSE);
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(exchangeListAllCall)(JNIEnv* env, jobject /*host*/,
                                                              jstring json) {
    JniEntryGuard::run("exchangeListAllCall", [&] {
        Orvane::JniClassLookup::rememberHostClass(env);
        AndroidMoxuSDK::onExchangeListAllCall(jstringTostring(env, json));
    });
}

}  // extern "C"
