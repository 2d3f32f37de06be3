// First-order low and high shelf coefficients from a gain step (dB) and a corner step, in
// the fixed-point-like form the multi-effects use: the caller runs
// y = (r + 1) * (x + q * x1) + p * (-495/512) * y1, whose flat gain is 1/2. Stateless.
// The same routine serves the wave-sequence multi-effect and the Zoltry engine.
#pragma once

class CShelvingEQ {
public:
    // gain -12..12 (positive boosts), step 0..29 into the frequency tables.
    static void CalculateLEQCoeffs(float* p, float* q, float* r, int gain, int step) noexcept;
    static void CalculateHEQCoeffs(float* p, float* q, float* r, int gain, int step) noexcept;

    static const float sm_afGainTable[13];
    static const float sm_afFreqTable[30];
    static const float sm_afFreqDispTable[30];
};

namespace velmar::q9app {
using CShelvingEQ = ::CShelvingEQ;
} // namespace velmar::q9app
