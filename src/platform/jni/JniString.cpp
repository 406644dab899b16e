// Converting text between Java strings and UTF-8 bytes.
#include "platform/jni/JniString.h"

#include <cstring>
#include <vector>

#include "platform/jni/JniEnvironment.h"
#include "platform/jni/JniLocalFrame.h"

// Text crosses as a byte array in both directions, and Java's String class does the encoding. This
// function opens a local frame, so none of its references outlive it. newJavaString has to hand a
// reference back, so it works in the caller's frame and deletes its helpers by hand.
extern "C" std::string jstringTostring(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    Orvane::JniLocalFrame frame(env);
    if (!frame.isOpen()) return {};
    jclass stringClass = env->FindClass("java/lang/String");
    if (Orvane::JniEnvironment::clearException(env, "FindClass(java/lang/String)")) return {};
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    if (Orvane::JniEnvironment::clearException(env, "String.getBytes lookup")) return {};
    jstring charset = env->NewStringUTF("utf-8");
    if (Orvane::JniEnvironment::clearException(env, "NewStringUTF")) return {};
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    if (Orvane::JniEnvironment::clearException(env, "String.getBytes") || !bytes) return {};
    const jsize length = env->GetArrayLength(bytes);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length));
    env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(buffer.data()));
    if (Orvane::JniEnvironment::clearException(env, "GetByteArrayRegion")) return {};
    // Native callers treat the text as a C string, so it ends where a zero byte is.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

namespace Orvane {

// On failure the references made so far stay until the caller's frame is popped. The length comes
// from size(), so zero bytes inside the text are passed on to Java.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const auto length = static_cast<jsize>(text.size());
    jbyteArray bytes = env->NewByteArray(length);
    if (JniEnvironment::clearException(env, "NewByteArray") || !bytes) return nullptr;
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.data()));
    if (JniEnvironment::clearException(env, "SetByteArrayRegion")) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    if (JniEnvironment::clearException(env, "FindClass(java/lang/String)")) return nullptr;
    // JNI names a constructor "<init>" and gives it the return type V.
    jmethodID construct = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    if (JniEnvironment::clearException(env, "String(byte[], String) lookup")) return nullptr;
    jstring charset = env->NewStringUTF("UTF-8");
    if (JniEnvironment::clearException(env, "NewStringUTF")) return nullptr;
    auto result = static_cast<jstring>(env->NewObject(stringClass, construct, bytes, charset));
    if (JniEnvironment::clearException(env, "new String(byte[], UTF-8)")) return nullptr;
    // Leaves `result` as the only new reference, so repeated calls within one frame use up little
    // of its capacity.
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(bytes);
    return result;
}

}  // namespace Orvane
