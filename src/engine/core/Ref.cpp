// Intrusive reference count shared by nodes, actions and event listeners.
#include "engine/core/Ref.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/core/AutoreleasePool.h"

namespace zen {

Ref::~Ref() = default;

void Ref::retain() {
    ZINTRA_ASSERT_MAIN_THREAD("Ref::retain");
    ++refs_;
}

void Ref::release() {
    ZINTRA_ASSERT_MAIN_THREAD("Ref::release");
    if (refs_ == 0) {
        // Releasing something nobody holds would free memory another owner still uses.
        logError("ref", "release of an object without references ignored");
        return;
    }
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ZINTRA_ASSERT_MAIN_THREAD("Ref::autorelease");
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace zen
