/*
 * Replaces the program's global operator new and delete with malloc and free, adding one to a
 * shared atomic counter for each request. The throwing and nothrow forms go through one helper
 * each, and Count reads the counter. Releases leave it alone, so a reading is a running total, not
 * the number of live blocks.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
    // Counted before malloc, so a failed request counts too; relaxed order is enough, as the
    // counter guards no other data.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // Size 0 asks for 1 byte, since malloc(0) may return null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateNoThrow(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

namespace dusk::test {
long AllocationCounter::Count() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace dusk::test

// g++ sees malloc behind operator new once inlined and warns about the free
// below, although new and delete are replaced as a pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
