// The test program's own operator new and delete, with a limit a test can set for its thread.
// The library is loaded into this process, so its allocations come here too.
#include "AllocationLimit.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A plain thread_local: set up without code, so it works from the first allocation on.
thread_local std::size_t failFrom = SIZE_MAX;

void* allocate(std::size_t size) {
    if (size >= failFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace jvmtest {

AllocationLimit::AllocationLimit(std::size_t fromBytes) : previous_(failFrom) {
    failFrom = fromBytes;
}

AllocationLimit::~AllocationLimit() { failFrom = previous_; }

}  // namespace jvmtest
