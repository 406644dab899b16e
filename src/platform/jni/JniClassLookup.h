// Finding a Java class from any thread, the host activity's class kept once it has been seen.
#pragma once

#include <jni.h>

#include <string>

namespace Orvane {

// FindClass searches the loader of the Java code that called into the library; on a thread the
// library attached itself (or the one that created the VM) that is the system loader, which on a
// phone, or for a host in a loader of its own, does not hold the host's classes. So the host
// class is resolved where its loader is in reach (the load hook, a native entry the host called)
// and kept as a global reference; other classes are also looked for through that loader.
class JniClassLookup {
public:
    // Keeps the host activity's class if this thread's loader finds it and none is kept yet.
    // Quiet when it does not: a later native entry tries again.
    static void rememberHostClass(JNIEnv* env);
    // Releases the kept class (the library is being unloaded).
    static void forgetHostClass(JNIEnv* env);

    // A new local reference to the class at `classPath` ("org/zintra/game/ZintraActivity"): the
    // kept host class, else this thread's loader, else the host class's loader. Null, with one
    // log line and no exception left pending, when none has it.
    static jclass find(JNIEnv* env, const std::string& classPath);
};

}  // namespace Orvane
