#pragma once

// Counts what a thread does that a render thread must not do in steady state:
// heap allocations and frees, locks of non-recursive mutexes (the kernel's own
// mutexes are recursive and allowed), and files opened. Counting is armed per
// thread, so only the calls of the rendering thread between arm() and disarm()
// are seen.
//
// The counters come from an interposer linked into the test program, which must
// export its symbols (ENABLE_EXPORTS) so that a loaded extension's calls reach it:
// global operator new and delete, malloc and its relatives (through the
// sanitizer's allocation hooks when AddressSanitizer or ThreadSanitizer owns the heap),
// pthread_mutex_lock and trylock, and open, openat and fopen.

#include <cstdint>
#include <string>

namespace validation {

struct RenderThreadCounts {
    uint64_t allocations = 0;
    uint64_t frees = 0;
    uint64_t locks = 0;
    uint64_t fileOpens = 0;

    bool clean() const noexcept { return allocations == 0 && frees == 0 && locks == 0 && fileOpens == 0; }
    std::string describe() const;
};

class RenderThreadMonitor {
public:
    // Resets this thread's counters and starts counting.
    static void arm() noexcept;
    // Stops counting and returns what was counted since arm().
    static RenderThreadCounts disarm() noexcept;
    // True when the interposer sees an allocation, a plain lock and a file opened on
    // this thread, and leaves a recursive lock alone.
    static bool installed() noexcept;
};

} // namespace validation
