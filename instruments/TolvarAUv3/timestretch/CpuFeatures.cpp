#include "CpuFeatures.h"

#include <atomic>

namespace verrickProTSM {

namespace {

#if defined(__x86_64__)
const bool kAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
constexpr bool kAvx2 = false;
#endif

// A plain load on the render thread; only tests store into it.
std::atomic<bool> useAvx2{kAvx2};

} // namespace

bool HasAvx2() noexcept {
    return useAvx2.load(std::memory_order_relaxed);
}

void UseAvx2ForTesting(bool use) noexcept {
    useAvx2.store(use && kAvx2, std::memory_order_relaxed);
}

} // namespace verrickProTSM
