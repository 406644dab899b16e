// The host activity's life-cycle natives: start, surface size, frames, touches, keys, typed text,
// background and foreground, shut-down.
#include <jni.h>

#include <stdexcept>
#include <string>

#include "platform/jni/GameLifecycle.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniClassLookup.h"
#include "platform/jni/JniEntryGuard.h"
#include "platform/jni/JniString.h"

using Orvane::GameLifecycle;
using Orvane::JniEntryGuard;

namespace {

// The installed game; in a library without one (a build that left the shell out) every entry
// logs one line through its guard and answers false or nothing.
GameLifecycle* game() {
    GameLifecycle* installed = GameLifecycle::installed();
    if (!installed) throw std::runtime_error("no game is installed in this library");
    return installed;
}

}  // namespace

// Each entry only turns its Java arguments into C++ ones; the game checks the thread and the
// state. Nothing thrown inside reaches the VM: the guard logs one line and answers false (or
// nothing).
extern "C" {

JNIEXPORT jboolean JNICALL ZINTRA_HOST_ENTRY(gameStart)(JNIEnv* env, jobject /*host*/,
                                                        jstring writableFolder,
                                                        jstring assetFolder, jint width,
                                                        jint height) {
    return JniEntryGuard::run("gameStart", jboolean{JNI_FALSE}, [&] {
        // The host's own thread: its class loader holds the host class, should the load hook
        // not have found it.
        Orvane::JniClassLookup::rememberHostClass(env);
        const bool started = game()->start(jstringTostring(env, writableFolder),
                                                        jstringTostring(env, assetFolder), width,
                                                        height);
        return started ? jboolean{JNI_TRUE} : jboolean{JNI_FALSE};
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameSurfaceChanged)(JNIEnv*, jobject, jint width,
                                                             jint height) {
    JniEntryGuard::run("gameSurfaceChanged",
                       [&] { game()->surfaceChanged(width, height); });
}

JNIEXPORT jboolean JNICALL ZINTRA_HOST_ENTRY(gameFrame)(JNIEnv* env, jobject, jobject rgba) {
    return JniEntryGuard::run("gameFrame", jboolean{JNI_FALSE}, [&] {
        // Not direct (a heap buffer) or null: no address, and the capacity says -1.
        void* pixels = rgba ? env->GetDirectBufferAddress(rgba) : nullptr;
        const jlong capacity = pixels ? env->GetDirectBufferCapacity(rgba) : -1;
        return game()->frame(pixels, capacity) ? jboolean{JNI_TRUE}
                                                            : jboolean{JNI_FALSE};
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchBegan)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchBegan", [&] { game()->touchBegan(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchMoved)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchMoved", [&] { game()->touchMoved(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchEnded)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchEnded", [&] { game()->touchEnded(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchCancelled)(JNIEnv*, jobject, jint pointerId,
                                                             jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchCancelled",
                       [&] { game()->touchCancelled(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameBackKey)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameBackKey", [] { game()->backKey(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextInput)(JNIEnv* env, jobject, jstring text) {
    JniEntryGuard::run("gameTextInput",
                       [&] { game()->textInput(jstringTostring(env, text)); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextDelete)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameTextDelete", [] { game()->textDelete(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextDone)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameTextDone", [] { game()->textDone(); });
}

JNIEXPORT jint JNICALL ZINTRA_HOST_ENTRY(gameChargeExchange)(JNIEnv* env, jobject,
                                                             jstring productId) {
    constexpr jint kCannotTell = -1;
    return JniEntryGuard::run("gameChargeExchange", kCannotTell, [&] {
        const auto word = game()->chargeExchange(jstringTostring(env, productId));
        return word ? static_cast<jint>(*word) : kCannotTell;
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gamePause)(JNIEnv*, jobject) {
    JniEntryGuard::run("gamePause", [] { game()->pause(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameResume)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameResume", [] { game()->resume(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameShutdown)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameShutdown", [] { game()->shutdown(); });
}

}  // extern "C"
