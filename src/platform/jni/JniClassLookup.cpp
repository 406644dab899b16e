// The kept host class and class look-up through the host's own loader.
#include "platform/jni/JniClassLookup.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "platform/jni/HostActivity.h"
#include "platform/jni/JniEnvironment.h"
#include "platform/jni/JniLocalFrame.h"

namespace Orvane {

namespace {

// A global reference, written once (first finder wins) and read from any thread.
std::atomic<jclass> keptHostClass{nullptr};

// FindClass on this thread's loader; null with the exception cleared, quietly.
jclass findHere(JNIEnv* env, const std::string& classPath) {
    jclass found = env->FindClass(classPath.c_str());
    // A class that is not found leaves an exception pending, and JNI allows hardly any call in
    // that state; the caller goes on to try the host's loader.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return found;
}

// Class.forName(name, false, hostClass.getClassLoader()), as a local reference; null, quietly.
jclass findThroughHostLoader(JNIEnv* env, const std::string& classPath) {
    jclass host = keptHostClass.load();
    if (!host) return nullptr;
    JniLocalFrame frame(env);
    if (!frame.isOpen()) return nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                   : nullptr;
    // Each look-up runs only if the one before gave a result, so none is made with an exception
    // pending and one check below covers all three.
    jmethodID forName =
        getLoader ? env->GetStaticMethodID(
                        classClass, "forName",
                        "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;")
                  : nullptr;
    if (env->ExceptionCheck() || !forName) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject loader = env->CallObjectMethod(host, getLoader);
    std::string dotted = classPath;
    // FindClass takes slashes but Class.forName takes dots: org/zintra/game/ZintraActivity becomes
    // org.zintra.game.ZintraActivity.
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = env->ExceptionCheck() ? nullptr : env->NewStringUTF(dotted.c_str());
    // JNI_FALSE finds the class without running its static initialisers. If getClassLoader raised,
    // name is null and this call is skipped.
    jobject found =
        name ? env->CallStaticObjectMethod(classClass, forName, name, JNI_FALSE, loader) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    // The frame frees its local references on the way out, so the class has to be moved to the
    // caller's frame.
    return static_cast<jclass>(frame.popKeeping(found));
}

}  // namespace

void JniClassLookup::rememberHostClass(JNIEnv* env) {
    if (!env || keptHostClass.load()) return;
    jclass local = findHere(env, kHostActivityClass);
    if (!local) return;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        JniEnvironment::clearException(env, "NewGlobalRef(host class)");
        return;
    }
    jclass expected = nullptr;
    // Two threads can both get past the null check above; the one that loses the exchange deletes
    // its own global reference and the first stays kept.
    if (!keptHostClass.compare_exchange_strong(expected, global)) env->DeleteGlobalRef(global);
}

void JniClassLookup::forgetHostClass(JNIEnv* env) {
    // Emptying the slot first means a second call finds null and cannot delete the same reference
    // twice.
    jclass kept = keptHostClass.exchange(nullptr);
    if (kept && env) env->DeleteGlobalRef(kept);
}

jclass JniClassLookup::find(JNIEnv* env, const std::string& classPath) {
    const bool isHost = classPath == kHostActivityClass;
    if (isHost) {
        // A fresh local reference, so a caller's frame may release it without touching the kept
        // global one.
        if (jclass kept = keptHostClass.load()) return static_cast<jclass>(env->NewLocalRef(kept));
    }
    jclass found = findHere(env, classPath);
    if (found && isHost) rememberHostClass(env);
    if (!found) found = findThroughHostLoader(env, classPath);
    if (!found) {
        zen::logWarn("jni", "class " + classPath + " not found" +
                                (keptHostClass.load() ? "" : " (the host class was never seen)"));
    }
    return found;
}

}  // namespace Orvane
