// What the two pitch shifters share: the sawtooth LFO read as the ramp and triangle waves of
// the LFO table (128 steps of 8192 phase units), and the interpolated read of a stereo
// delay line counted back from the write position.
#pragma once

#include "BrenikFxLfoTables.h"

#include <cmath>
#include <cstdint>

struct BrenikFxPitchTaps {
    static constexpr int kTriangleWave = 258;
    static constexpr int kRampWave = 387;

    struct Phase {
        int i, j; // the step and the step half a cycle on
        float frac;
    };
    static Phase At(uint32_t phase, float fracScale) noexcept {
        const int i = int((phase >> 13) & 127u);
        return {i, (i + 64) & 127, float(phase & 0x1FFFu) * fracScale};
    }
    // The wave starting at `wave` in the LFO table, interpolated at step i.
    static float Wave(const float* lfo, int wave, int i, float frac) noexcept {
        const float a = lfo[wave + i], b = lfo[wave + i + 1];
        return a + frac * (b - a);
    }
    // Lane ch of the frame `delay` samples behind position p (the line counts down), the
    // whole part masked and the fraction interpolated towards the next older frame.
    static float Read(const float* line, uint32_t p, int whole, float frac, uint32_t mask, int ch) noexcept {
        const uint32_t at = (p + uint32_t(whole)) & mask;
        const float a = line[2 * at + uint32_t(ch)], b = line[2 * ((at + 1) & mask) + uint32_t(ch)];
        return a + frac * (b - a);
    }
    static float Read(const float* line, uint32_t p, float delay, uint32_t mask, int ch) noexcept {
        const float whole = std::floor(delay);
        return Read(line, p, int(whole), delay - whole, mask, ch);
    }
};
