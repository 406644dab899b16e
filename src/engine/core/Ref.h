// Intrusive reference count shared by nodes, actions and event listeners.
#pragma once

namespace zen {

// Objects start with a count of zero: the first RefPtr (or retain) owns them. A freshly created
// object handed out as a raw pointer is put in the autorelease pool, which drops its hold at the
// end of the frame, so an object nobody adopted is freed then. Main thread only: debug and
// sanitizer builds abort with one log line when a count is touched from another thread.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Holds the object until the pool drains (end of the current frame). Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    unsigned refs_ = 0;
};

}  // namespace zen
