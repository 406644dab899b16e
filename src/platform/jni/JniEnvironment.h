// The Java VM the library was loaded into, and the interface environment of the calling thread.
#pragma once

#include <jni.h>

namespace Orvane {

class JniEnvironment {
public:
    // Saved once when the library is loaded (null when it is unloaded).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();

    // The calling thread's environment, asked for afresh on every call; a thread the VM does not
    // know is attached as a daemon (and detached again when it ends). Null, with one log line,
    // when there is no VM or attaching fails.
    static JNIEnv* current();

    // True when a Java exception is pending: it is cleared and `what` goes to the log in one line,
    // so the next JNI call starts clean.
    static bool clearException(JNIEnv* env, const char* what);
};

}  // namespace Orvane
