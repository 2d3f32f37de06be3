/*
 * Probes the processor at run time on x86, while other targets get answers fixed at compile time.
 */
#include "plugin/ProcessorFeatures.h"

namespace velmar::ostin::core::math {

bool is_sse2_available() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

bool is_avx2_available() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

int vector_type() {
#if defined(__aarch64__) || defined(__ARM_NEON)
    return 2;
#else
    // AVX2 is tested first because processors that have it also report SSE2.
    if (is_avx2_available())
        return 4;
    if (is_sse2_available())
        return 3;
    return 0;
#endif
}

} // namespace velmar::ostin::core::math
