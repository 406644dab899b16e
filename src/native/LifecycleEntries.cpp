// The host activity's life-cycle natives: start, surface size, frames, touches, keys, typed text,
// background and foreground, shut-down.
#include <jni.h>

#include <string>

#include "native/NativeGame.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniClassLookup.h"
#include "platform/jni/JniEntryGuard.h"
#include "platform/jni/JniString.h"

using Orvane::JniEntryGuard;

// Each entry only turns its Java arguments into C++ ones; NativeGame checks the thread and the
// state. Nothing thrown inside reaches the VM: the guard logs one line and answers false (or
// nothing).
extern "C" {

// Forwards the host activity's native calls to the one NativeGame, each as a lambda run inside
// JniEntryGuard::run under the entry's own name. Strings and the frame buffer are unpacked here,
// so NativeGame receives plain C++ values. The thread that makes a successful gameStart call owns
// the game: until gameShutdown, the other entries take effect only on that thread, and before a
// start they do nothing. After gameShutdown, gameStart may be called again.
JNIEXPORT jboolean JNICALL ZINTRA_HOST_ENTRY(gameStart)(JNIEnv* env, jobject /*host*/,
                                                        jstring writableFolder,
                                                        jstring assetFolder, jint width,
                                                        jint height) {
    return JniEntryGuard::run("gameStart", jboolean{JNI_FALSE}, [&] {
        // The host's own thread: its class loader holds the host class, should the load hook
        // not have found it.
        Orvane::JniClassLookup::rememberHostClass(env);
        // False also covers a second start while the game runs, which leaves the running game as
        // it was. If the launch throws, start() first undoes what it had built and then rethrows
        // to the guard.
        const bool started = NativeGame::shared().start(jstringTostring(env, writableFolder),
                                                        jstringTostring(env, assetFolder), width,
                                                        height);
        return started ? jboolean{JNI_TRUE} : jboolean{JNI_FALSE};
    });
}

// A side below 1 or above the surface's limit is dropped and the old size stays, so the next
// frame's buffer is still measured against that old size.
JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameSurfaceChanged)(JNIEnv*, jobject, jint width,
                                                             jint height) {
    JniEntryGuard::run("gameSurfaceChanged",
                       [&] { NativeGame::shared().surfaceChanged(width, height); });
}

JNIEXPORT jboolean JNICALL ZINTRA_HOST_ENTRY(gameFrame)(JNIEnv* env, jobject, jobject rgba) {
    return JniEntryGuard::run("gameFrame", jboolean{JNI_FALSE}, [&] {
        // Not direct (a heap buffer) or null: no address, and the capacity says -1.
        void* pixels = rgba ? env->GetDirectBufferAddress(rgba) : nullptr;
        // JNI counts capacity in the buffer's own elements, while frame() compares it with bytes,
        // so the host has to pass a ByteBuffer: an IntBuffer over the same memory would report a
        // quarter of the size and be refused.
        const jlong capacity = pixels ? env->GetDirectBufferCapacity(rgba) : -1;
        // The buffer must hold width × height × 4 bytes: a 1080 × 1920 surface needs 8,294,400.
        return NativeGame::shared().frame(pixels, capacity) ? jboolean{JNI_TRUE}
                                                            : jboolean{JNI_FALSE};
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchBegan)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchBegan", [&] { NativeGame::shared().touchBegan(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchMoved)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchMoved", [&] { NativeGame::shared().touchMoved(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchEnded)(JNIEnv*, jobject, jint pointerId,
                                                         jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchEnded", [&] { NativeGame::shared().touchEnded(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTouchCancelled)(JNIEnv*, jobject, jint pointerId,
                                                             jfloat x, jfloat y) {
    JniEntryGuard::run("gameTouchCancelled",
                       [&] { NativeGame::shared().touchCancelled(pointerId, x, y); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameBackKey)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameBackKey", [] { NativeGame::shared().backKey(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextInput)(JNIEnv* env, jobject, jstring text) {
    JniEntryGuard::run("gameTextInput",
                       [&] { NativeGame::shared().textInput(jstringTostring(env, text)); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextDelete)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameTextDelete", [] { NativeGame::shared().textDelete(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameTextDone)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameTextDone", [] { NativeGame::shared().textDone(); });
}

// More than a query: a recorded request that was never charged has its price taken during this
// call. One already pending is answered as taken before, without a second charge.
JNIEXPORT jint JNICALL ZINTRA_HOST_ENTRY(gameChargeExchange)(JNIEnv* env, jobject,
                                                             jstring productId) {
    // Serves both as the guard's fallback and as the answer for an empty result, so a failure is
    // never mistaken for a refusal. No ChargeWord may have this value.
    constexpr jint kCannotTell = -1;
    return JniEntryGuard::run("gameChargeExchange", kCannotTell, [&] {
        const auto word = NativeGame::shared().chargeExchange(jstringTostring(env, productId));
        return word ? static_cast<jint>(*word) : kCannotTell;
    });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gamePause)(JNIEnv*, jobject) {
    JniEntryGuard::run("gamePause", [] { NativeGame::shared().pause(); });
}

JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameResume)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameResume", [] { NativeGame::shared().resume(); });
}

// From a wrong thread this releases nothing, and the game still counts as running, so a later
// gameStart is refused.
JNIEXPORT void JNICALL ZINTRA_HOST_ENTRY(gameShutdown)(JNIEnv*, jobject) {
    JniEntryGuard::run("gameShutdown", [] { NativeGame::shared().shutdown(); });
}

}  // extern "C"
