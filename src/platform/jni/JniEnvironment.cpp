// Saving the VM, attaching host threads and clearing pending exceptions.
#include "platform/jni/JniEnvironment.h"

#include <atomic>
#include <string>

#include "engine/base/Log.h"

namespace Orvane {

namespace {

std::atomic<JavaVM*> savedVm{nullptr};

// How the host's thread dumps show a thread of ours.
constexpr const char* kAttachedThreadName = "zintra-native";

// A thread we attached is detached when it ends, so the VM can finish and collect it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

}  // namespace

void JniEnvironment::setJavaVM(JavaVM* vm) { savedVm.store(vm); }

JavaVM* JniEnvironment::javaVM() { return savedVm.load(); }

JNIEnv* JniEnvironment::current() {
    JavaVM* vm = savedVm.load();
    if (!vm) {
        zen::logWarn("jni", "no Java VM: the library was not loaded by a JVM");
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // As a daemon: a thread of ours that happened to call the host must not keep the VM from
    // ending when the host's own threads are done.
    JavaVMAttachArgs attach{};
    attach.version = JNI_VERSION_1_6;
    attach.name = const_cast<char*>(kAttachedThreadName);
    if (state == JNI_EDETACHED && vm->AttachCurrentThreadAsDaemon(&env, &attach) == JNI_OK) {
        attachedThread.vm = vm;
        return static_cast<JNIEnv*>(env);
    }
    zen::logError(
        "jni", "could not get a JNI environment for this thread (" + std::to_string(state) + ")");
    return nullptr;
}

bool JniEnvironment::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    zen::logWarn("jni", std::string(what) + " raised a Java exception; cleared");
    return true;
}

}  // namespace Orvane
