#pragma once

// Processor-feature probes that select the engines' vector kernels.

namespace velmar::ostin::core::math {

bool is_sse2_available();
bool is_avx2_available();

// Vector-instruction family: 2 NEON, 3 SSE2, 4 AVX2, 0 none. Engines that
// have no kernel for the reported family use their portable kernels.
int vector_type();

} // namespace velmar::ostin::core::math
