#include "tests/engine/physics/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
bool hooked = false;

void* countedMalloc(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void countedFree(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = countedMalloc(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }

namespace eng::test {

void startCountingAllocations() {
    if (!hooked) {
        // Bullet's default aligned allocator goes through these two, so blocks
        // it made before the hook are still freed the same way.
        btAlignedAllocSetCustom(countedMalloc, countedFree);
        hooked = true;
    }
    allocations = 0;
    counting = true;
}

long stopCountingAllocations() {
    counting = false;
    return allocations.load();
}

}  // namespace eng::test
