#pragma once

// The resonant state-variable filter core shared by the Obelin filter types:
// cutoff and resonance tables, the coefficient computation with its 64-sample
// linear ramps, and the per-sample recursion in 24-bit fixed point.

#include <array>
#include <cstdint>

namespace velmar::VstXEffect {

class Q53710FxObelinCore {
public:
    // 2^31 sin(2 pi f / 44100): semitones from 6.94 Hz to entry 120 (7106.6 Hz), then quarter semitones to 150.
    static const std::array<int32_t, 151> cutoffTable_;
    // floor(2147314568.11 (1 - (1 - i/127)^2)).
    static const std::array<int32_t, 128> resonanceTable_;

    struct Ramp {
        int32_t target = 0;
        int32_t current = 0;
        int32_t step = 0;
    };
    struct Channel {
        int32_t band = 0;
        int32_t low = 0;
    };

    // Input gain (Q15) of a resonance table value: 32767 up to Reso 111, 16466 at 127.
    static int32_t inputGain(int32_t r) noexcept;
    // New damping and frequency targets from a cutoff and resonance table value;
    // both coefficients then move linearly to them over 64 samples.
    void start(int32_t a, int32_t r) noexcept;
    void advance() noexcept {
        frequency.current += frequency.step;
        damping.current += damping.step;
    }
    // One sample of one channel; mode 0 low-pass, 1 high-pass, 2 band-pass. Never -32768.
    int32_t filter(Channel& channel, int32_t x, int32_t gain, int32_t mode) const noexcept;

    Ramp frequency;
    Ramp damping;
};

} // namespace velmar::VstXEffect
