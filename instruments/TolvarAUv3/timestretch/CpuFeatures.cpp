#include "CpuFeatures.h"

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

} // namespace

bool HasAvx2() noexcept {
    return kAvx2;
}

} // namespace verrickProTSM
