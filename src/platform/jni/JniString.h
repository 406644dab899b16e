// Text across the Java boundary: Java strings to UTF-8 byte strings and back.
#pragma once

#include <jni.h>

#include <string>

// The UTF-8 bytes of `text` (through String.getBytes("utf-8"), so characters outside the Basic
// Multilingual Plane come out as real UTF-8, not modified UTF-8), up to its first zero byte.
// Null text, or a failed conversion (one log line), gives "". Exported unmangled for the host's
// other native code; it is only ever called from C++.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" std::string jstringTostring(JNIEnv* env, jstring text);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace Orvane {

// A new local Java string holding the UTF-8 `text` (through new String(bytes, "UTF-8"): the
// modified-UTF-8 constructor misreads four-byte characters and chokes on bytes that are not
// UTF-8, which a typed e-mail address may hold). Null, with a cleared exception, on failure.
jstring newJavaString(JNIEnv* env, const std::string& text);

}  // namespace Orvane
