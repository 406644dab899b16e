// Shared by the bridge tests: a JVM started in the test process, what it prints, and calls of
// static methods of a Java test class.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/jni/JniString.h"

namespace jvmtest {

using Lines = std::vector<std::string>;

inline JavaVM* gVm = nullptr;
inline JNIEnv* gEnv = nullptr;  // the main thread's: it created the VM
inline std::mutex gJvmTextMutex;
inline std::string gJvmText;  // everything the VM printed, -Xcheck:jni warnings included

extern "C" inline jint captureJvmText(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(gJvmTextMutex);
    gJvmText += buffer;
    return n;
}

inline std::string jvmText() {
    std::lock_guard lock(gJvmTextMutex);
    return gJvmText;
}

// One VM per process, on the calling (main) thread, with -Xcheck:jni and the given class path.
inline bool startJvm(const std::string& classPath) {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[3] = {};
    options[0].optionString = classPathOption.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureJvmText);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&gVm, &env, &args) != JNI_OK) return false;
    gEnv = static_cast<JNIEnv*>(env);
    return true;
}

// Fails the test (with the Java stack) when the last call threw.
inline bool noJavaException(const char* what) {
    if (!gEnv->ExceptionCheck()) return true;
    gEnv->ExceptionDescribe();
    ADD_FAILURE() << what << " threw";
    return false;
}

template <class... A>
void callStatic(jclass cls, const char* name, const char* signature, A... args) {
    ASSERT_NE(cls, nullptr);
    jmethodID method = gEnv->GetStaticMethodID(cls, name, signature);
    ASSERT_TRUE(noJavaException(name));
    gEnv->CallStaticVoidMethod(cls, method, args...);
    noJavaException(name);
}

inline bool callStaticBool(jclass cls, const char* name) {
    jmethodID method = gEnv->GetStaticMethodID(cls, name, "()Z");
    if (!noJavaException(name)) return false;
    const bool answer = gEnv->CallStaticBooleanMethod(cls, method) != JNI_FALSE;
    return noJavaException(name) && answer;
}

// A URLClassLoader over the directories of `classPath` ("a:b"), below the system loader.
inline jobject newUrlClassLoader(const std::string& classPath) {
    jclass fileClass = gEnv->FindClass("java/io/File");
    jclass uriClass = gEnv->FindClass("java/net/URI");
    jclass urlClass = gEnv->FindClass("java/net/URL");
    jclass loaderClass = gEnv->FindClass("java/net/URLClassLoader");
    jmethodID newFile = gEnv->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
    jmethodID toUri = gEnv->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
    jmethodID toUrl = gEnv->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
    jmethodID newLoader = gEnv->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V");
    std::vector<std::string> dirs;
    std::istringstream in(classPath);
    for (std::string dir; std::getline(in, dir, ':');) dirs.push_back(dir);
    jobjectArray urls = gEnv->NewObjectArray(jsize(dirs.size()), urlClass, nullptr);
    for (size_t i = 0; i < dirs.size(); ++i) {
        jobject file = gEnv->NewObject(fileClass, newFile, gEnv->NewStringUTF(dirs[i].c_str()));
        jobject uri = noJavaException("new File") ? gEnv->CallObjectMethod(file, toUri) : nullptr;
        jobject url =
            noJavaException("File.toURI") && uri ? gEnv->CallObjectMethod(uri, toUrl) : nullptr;
        if (!noJavaException("URI.toURL") || !url) return nullptr;
        gEnv->SetObjectArrayElement(urls, jsize(i), url);
    }
    jobject loader = gEnv->NewObject(loaderClass, newLoader, urls);
    return noJavaException("new URLClassLoader") ? loader : nullptr;
}

// The class `dottedName` as `loader` defines it, as a global reference; null when it has none.
inline jclass loadClass(jobject loader, const char* dottedName) {
    jclass loaderClass = gEnv->GetObjectClass(loader);
    jmethodID load =
        gEnv->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(
        gEnv->CallObjectMethod(loader, load, gEnv->NewStringUTF(dottedName)));
    if (!noJavaException("loadClass")) return nullptr;
    return static_cast<jclass>(gEnv->NewGlobalRef(cls));
}

// The static `name` of `cls` answering a String, as UTF-8 lines.
inline Lines callStaticLines(jclass cls, const char* name) {
    jmethodID method = gEnv->GetStaticMethodID(cls, name, "()Ljava/lang/String;");
    if (!noJavaException(name)) return {};
    auto text = static_cast<jstring>(gEnv->CallStaticObjectMethod(cls, method));
    if (!noJavaException(name)) return {};
    const std::string all = jstringTostring(gEnv, text);
    gEnv->DeleteLocalRef(text);
    Lines lines;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace jvmtest
