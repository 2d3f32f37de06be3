#pragma once

// The lookup tables of the Fornel tone generator's voice modulation: pitch to phase
// increment, envelope rates and decay factors, modulation depths, velocity and level
// curves, the resonant filter's coefficients and compensation, pan pairs, LFO rates and
// shapes, portamento rates and the oscillator start delays. Built once, on first use
// (a tone generator's constructor), and read-only after.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar::sorvik::plugin::fornel {

struct FornelTables {
    // Increment of a pitch distance C: P[(C + 32768) >> 8] x (1 + F[C & 255] / 65536).
    std::array<int32_t, 256> pitchCoarse{};
    std::array<int32_t, 256> pitchFine{};
    // Envelope rise (and pitch fall) per control update, by time 0-99.
    std::array<int32_t, 100> envelopeRate{};
    // Factor (of 65536) a falling filter or amplitude segment keeps per update, by time.
    std::array<int32_t, 100> decayFactor{};
    // Pitch modulation depth in 1/256 semitone for -115..115 (index v + 115).
    std::array<int32_t, 231> pitchDepth{};
    // Velocity gain curve (of 65535) and the level correction factor (index c + 99).
    std::array<int32_t, 256> velocityCurve{};
    std::array<int32_t, 199> levelCorrection{};
    // Filter coefficient by cutoff position (513 entries, 32,666 closed to 0 open), the
    // resonance limit over the coefficient (34 points) and the gain compensation over the
    // feedback (33 points).
    std::array<int32_t, 513> filterCoefficient{};
    std::array<int32_t, 34> resonanceLimit{};
    std::array<int32_t, 33> resonanceGain{};
    // Equal-power gains (left, right) by position >> 8.
    std::array<std::array<int32_t, 2>, 128> panGains{};
    // LFO phase step by frequency 0-99 and fade-in rate by fade-in time.
    std::array<int32_t, 100> lfoStep{};
    std::array<int32_t, 100> lfoFadeRate{};
    // Portamento pitch change per update by time 0-127.
    std::array<int32_t, 128> portamentoRate{};
    // LFO shapes: quarter sine (65 points), the "Guitar" cycle (257) and the exponential
    // rise (129), each of -32767..32767 or 0..32767.
    std::array<int32_t, 65> sineQuarter{};
    std::array<int32_t, 257> guitar{};
    std::array<int32_t, 129> expo{};
    // Oscillator start delay by index 0-97 in units of 2 ms; -1 = at key release.
    std::array<int32_t, 98> delayTable{};

    static const FornelTables& Get();
};

// The pitch modulation depth of a signed depth byte (-115..115).
inline int32_t FornelPitchDepth(int v) noexcept {
    v = v < -115 ? -115 : v > 115 ? 115 : v;
    return FornelTables::Get().pitchDepth[size_t(v + 115)];
}

} // namespace velmar::sorvik::plugin::fornel
