// Host method calls through JNI: look-up, argument conversion and exception clearing.
#include "platform/jni/JniManager.h"

#include <jni.h>

#include <array>
#include <optional>

#include "engine/base/Log.h"
#include "platform/jni/JniClassLookup.h"
#include "platform/jni/JniEnvironment.h"
#include "platform/jni/JniLocalFrame.h"
#include "platform/jni/JniString.h"

namespace Orvane {

namespace {

// Turns C++ calls into Java method calls on the object that the host class's static getInstance
// returns. Each public method passes its arguments and one of the signatures below to callHost,
// which opens a local frame, finds class, instance and method in that order, converts the
// arguments and makes the call. A step that fails ends the call early with an empty result. A
// signature must agree with the argument types passed beside it, since the compiler cannot check
// one against the other.
constexpr const char* kVoid = "()V";
constexpr const char* kIntString = "(ILjava/lang/String;)V";
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFiveStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kStringToBool = "(Ljava/lang/String;)Z";
constexpr const char* kStringBool = "(Ljava/lang/String;Z)V";
constexpr const char* kBool = "(Z)V";

// Chooses between CallVoidMethodA and CallBooleanMethodA; it must match the return type at the end
// of the signature.
enum class Returns { Nothing, Boolean };

bool toJava(JNIEnv*, int number, jvalue& out) {
    out.i = number;
    return true;
}

// The exact bool overload keeps a flag from being promoted to int and written to the wrong jvalue
// member.
bool toJava(JNIEnv*, bool flag, jvalue& out) {
    out.z = flag ? JNI_TRUE : JNI_FALSE;
    return true;
}

bool toJava(JNIEnv* env, const std::string& text, jvalue& out) {
    // This local reference belongs to the frame callHost opened and goes when that frame closes.
    out.l = newJavaString(env, text);
    return out.l != nullptr;
}

// Calls `method` on the host's current instance. Empty when nothing was called or the call
// raised; otherwise whether the (boolean) method answered true.
template <class... Args>
std::optional<bool> callHost(const std::string& classPath, const std::string& method,
                             const char* signature, Returns returns, const Args&... args) {
    JNIEnv* env = JniEnvironment::current();
    if (!env) return std::nullopt;
    // Eight references plus four per argument: eventLog with five strings asks for 28, showBanner
    // for 8.
    JniLocalFrame frame(env, 8 + static_cast<jint>(sizeof...(Args)) * 4);
    if (!frame.isOpen()) return std::nullopt;

    const std::string where = classPath + "." + method;
    jclass hostClass = JniClassLookup::find(env, classPath);
    if (!hostClass) return std::nullopt;
    jmethodID getInstance =
        env->GetStaticMethodID(hostClass, "getInstance", "()Ljava/lang/Object;");
    if (JniEnvironment::clearException(env, (classPath + ".getInstance lookup").c_str()) ||
        !getInstance) {
        return std::nullopt;
    }
    jobject instance = env->CallStaticObjectMethod(hostClass, getInstance);
    if (JniEnvironment::clearException(env, (classPath + ".getInstance").c_str())) {
        return std::nullopt;
    }
    if (!instance) {
        zen::logWarn("jni", classPath + ".getInstance gave no instance; " + method + " skipped");
        return std::nullopt;
    }
    // Its result is only declared as an Object; a method called on an object of another class
    // would crash the VM.
    if (!env->IsInstanceOf(instance, hostClass)) {
        zen::logWarn("jni", classPath + ".getInstance gave an object of another class; " + method +
                                " skipped");
        return std::nullopt;
    }
    // A host without a method of this name and signature raises here; the exception is cleared and
    // the call skipped.
    jmethodID target = env->GetMethodID(hostClass, method.c_str(), signature);
    if (JniEnvironment::clearException(env, (where + signature + " lookup").c_str()) || !target) {
        return std::nullopt;
    }

    // The extra element keeps the array from being empty when there are no arguments.
    std::array<jvalue, sizeof...(Args) + 1> values{};
    size_t next = 0;
    // The fold runs left to right and stops at the first failed conversion, so slots fill in
    // argument order: showAd puts adType in values[0].i and placement in values[1].l. With no
    // arguments it is true.
    if (!(toJava(env, args, values[next++]) && ...)) return std::nullopt;

    if (returns == Returns::Boolean) {
        const jboolean answer = env->CallBooleanMethodA(instance, target, values.data());
        if (JniEnvironment::clearException(env, where.c_str())) return std::nullopt;
        return answer != JNI_FALSE;
    }
    env->CallVoidMethodA(instance, target, values.data());
    if (JniEnvironment::clearException(env, where.c_str())) return std::nullopt;
    // A void method has no answer; true here only means it returned without raising.
    return true;
}

}  // namespace

void JniManager::callFunc(const std::string& classPath, const std::string& method) {
    callHost(classPath, method, kVoid, Returns::Nothing);
}

void JniManager::callFunc(const std::string& classPath, const std::string& method, int number,
                          const std::string& text) {
    callHost(classPath, method, kIntString, Returns::Nothing, number, text);
}

void JniManager::callFunc(const std::string& classPath, const std::string& method,
                          const std::string& text) {
    callHost(classPath, method, kString, Returns::Nothing, text);
}

void JniManager::callFunc(const std::string& classPath, const std::string& method,
                          const std::string& first, const std::string& second) {
    callHost(classPath, method, kTwoStrings, Returns::Nothing, first, second);
}

void JniManager::callFunc(const std::string& classPath, const std::string& method,
                          const std::string& a, const std::string& b, const std::string& c,
                          const std::string& d, const std::string& e) {
    callHost(classPath, method, kFiveStrings, Returns::Nothing, a, b, c, d, e);
}

void JniManager::callFuncWithFlag(const std::string& classPath, const std::string& method,
                                  const std::string& text, bool flag) {
    callHost(classPath, method, kStringBool, Returns::Nothing, text, flag);
}

// Under the name callFunc, a string literal passed as the text would pick this overload, since
// pointer to bool ranks above the conversion to std::string.
void JniManager::callFuncWithFlag(const std::string& classPath, const std::string& method,
                                  bool flag) {
    callHost(classPath, method, kBool, Returns::Nothing, flag);
}

bool JniManager::callFuncReturnBool(const std::string& classPath, const std::string& method,
                                    const std::string& text) {
    // Empty, meaning not called or raised, becomes false, the same as a Java answer of false.
    return callHost(classPath, method, kStringToBool, Returns::Boolean, text).value_or(false);
}

}  // namespace Orvane
