// Holds newly created objects until the end of the frame, then lets go of them.
#include "engine/core/AutoreleasePool.h"

#include "engine/base/MainThread.h"
#include "engine/core/Ref.h"

namespace zen {

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects released while the process exits may still come here.
    static AutoreleasePool* pool = [] {
        mainThread::claim();
        return new AutoreleasePool();
    }();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    ZINTRA_ASSERT_MAIN_THREAD("AutoreleasePool::add");
    if (!object) return;
    object->retain();
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    ZINTRA_ASSERT_MAIN_THREAD("AutoreleasePool::drain");
    // A destructor may autorelease new objects; they belong to the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace zen
