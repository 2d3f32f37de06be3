#pragma once

// Constant tables of the skeleton's state-variable filter types: the cutoff coefficient
// by control step, the resonance coefficient and the input trim by resonance step.

#include <array>

namespace velmar::sorvik::plugin::components {

class FilterTable {
public:
    // sin(pi fc / 44100) with fc rising exponentially from 16.4 Hz (step 0) to 19.7 kHz
    // (step 127): 0.001167173 .. 0.98639; entry 128 is 0 and is never weighted.
    static const std::array<float, 129> Fc;
    // 0 at step 0 rising to 0.99603 at step 127, each step closing the distance to 1 by
    // the same factor.
    static const std::array<float, 128> Resonance;
    // 1 at step 0 falling to 0.24998 at step 127, in proportion to the resonance.
    static const std::array<float, 128> Trim;
};

} // namespace velmar::sorvik::plugin::components
