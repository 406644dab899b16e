// The one log line of a native entry that failed.
#include "platform/jni/JniEntryGuard.h"

#include <string>

#include "engine/base/Log.h"

namespace Orvane {

void JniEntryGuard::report(const char* entry, const char* what) noexcept {
    try {
        zen::logError("jni", std::string(entry) + " failed (" +
                                 (what ? what : "an exception of unknown type") +
                                 "); the host's call is ignored");
    } catch (...) {
    }
}

}  // namespace Orvane
