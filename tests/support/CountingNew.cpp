// The replaced global operator new and delete of an allocation test program:
// every allocation is counted, then served by malloc (aligned ones too, which
// the standard's memory resources ask for).
#include "tests/support/CountingNew.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts calls to operator new in one atomic total that deletes never lower, so a test measures a
// stretch of code by the difference between two readings. Constant initialization makes the
// counter usable by allocations in other files' static constructors.
std::atomic<long> g_allocations{0};

void* countedAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so zero bytes becomes one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

long testsupport::allocationCount() { return g_allocations.load(); }

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
// Reports failure by returning null, so it can't share the throwing helper; the failed attempt is
// still counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 gives
    // 163 / 64 * 64 = 128, and 0 gives 64.
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
// Counted once, in the call it forwards to.
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// free accepts aligned_alloc blocks as well as malloc ones.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
