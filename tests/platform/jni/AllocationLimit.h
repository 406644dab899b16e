// Running out of memory on purpose: this test program's operator new fails on request.
#pragma once

#include <cstddef>

namespace jvmtest {

// While one lives, every operator new on the creating thread asking for `fromBytes` or more
// throws std::bad_alloc, in the library as in the test (0: every allocation fails). Other
// threads, and the Java heap, are not affected.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t fromBytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    std::size_t previous_;
};

}  // namespace jvmtest
