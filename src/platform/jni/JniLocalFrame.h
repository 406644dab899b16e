// A scope that releases the local references a JNI call makes.
#pragma once

#include <jni.h>

namespace Orvane {

// Releases every local reference made while it lives, however the call ends.
class JniLocalFrame {
public:
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16);
    ~JniLocalFrame();
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;
    bool isOpen() const { return open_; }
    // Ends the frame now, handing `keep` (may be null) on as a local reference of the frame
    // around this one.
    jobject popKeeping(jobject keep);

private:
    JNIEnv* env_;
    bool open_;
};

}  // namespace Orvane
