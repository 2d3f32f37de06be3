/*
 * Replaces the global operator new and delete so that heap use can be measured. An allocation
 * bumps the process-wide and per-thread call counts first, then track adds the block's size to the
 * held bytes and raises the peak. Every delete form ends in release, which subtracts that size and
 * frees the block. Relaxed atomics are enough because the counters are plain figures that order no
 * other memory.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include <sys/resource.h>

namespace {

std::atomic<uint64_t> allocations{0};
thread_local uint64_t threadAllocations = 0;
std::atomic<uint64_t> held{0};
std::atomic<uint64_t> peak{0};

void* track(void* p) noexcept {
    if (p) {
        // The usable size may exceed the request, but release can read it back from the pointer
        // alone, so additions and subtractions cancel.
        const uint64_t now = held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
        uint64_t top = peak.load(std::memory_order_relaxed);
        // A failed exchange reloads top, so the loop ends once this value is stored or another
        // thread's is at least as high.
        while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
        }
    }
    return p;
}

// Out of line, so the compiler does not pair an inlined free with operator new's malloc.
[[gnu::noinline]] void release(void* p) noexcept {
    if (p) held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

uint64_t benchAllocations() noexcept {
    return allocations.load(std::memory_order_relaxed);
}

uint64_t benchThreadAllocations() noexcept {
    return threadAllocations;
}

double benchPeakResidentBytes() noexcept {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return double(usage.ru_maxrss) * 1024.0;
}

uint64_t benchHeldBytes() noexcept {
    return held.load(std::memory_order_relaxed);
}

uint64_t benchPeakBytes() noexcept {
    return peak.load(std::memory_order_relaxed);
}

void benchResetPeak() noexcept {
    peak.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    // malloc(0) may return null, which would be taken for failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return track(p);
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return track(p);
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// The non-throwing forms count too, and pair with the deletes below.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    // On failure the null goes through track untouched, though the attempt has already been
    // counted.
    return track(std::malloc(size ? size : 1));
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
