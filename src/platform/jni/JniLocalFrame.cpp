// Local reference frames around JNI calls.
#include "platform/jni/JniLocalFrame.h"

#include "platform/jni/JniEnvironment.h"

namespace Orvane {

// Pairs each PushLocalFrame that worked with exactly one PopLocalFrame: popKeeping clears open_,
// so the destructor does not pop the frame around this one.
JniLocalFrame::JniLocalFrame(JNIEnv* env, jint capacity)
    : env_(env), open_(env->PushLocalFrame(capacity) == 0) {
    if (!open_) JniEnvironment::clearException(env_, "PushLocalFrame");
}

jobject JniLocalFrame::popKeeping(jobject keep) {
    if (!open_) return keep;
    open_ = false;
    return env_->PopLocalFrame(keep);
}

JniLocalFrame::~JniLocalFrame() {
    if (open_) env_->PopLocalFrame(nullptr);
}

}  // namespace Orvane
