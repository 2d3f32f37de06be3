#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local bool tCounting = false;
thread_local bool tFailingNothrow = false;
std::atomic<int> gAllocations{0};

void* allocate(std::size_t size) noexcept {
    if (tCounting)
        gAllocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}

void* allocateOrThrow(std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* allocateNothrow(std::size_t size) noexcept {
    return tFailingNothrow ? nullptr : allocate(size);
}

} // namespace

namespace sorvik_test {

void countAllocations(bool on) noexcept {
    if (on)
        gAllocations = 0;
    tCounting = on;
}

int countedAllocations() noexcept {
    return gAllocations.load();
}

void failNothrowAllocations(bool on) noexcept {
    tFailingNothrow = on;
}

void allocateOnce() {
    // The replaceable operators called by name are never elided; the volatile keeps the
    // pointer from being folded away between them.
    void* volatile p = ::operator new(1);
    ::operator delete(p);
}

} // namespace sorvik_test

// The replaced operators pair malloc with free; GCC cannot see that and warns on inlined deletes.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateNothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateNothrow(size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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
