#pragma once

// A tempo clock of the tone generators: the phase grows by the tempo in BPM every
// sample and fires when it reaches a period of sample rate x 2.5 x base note x times,
// i.e. after base note / 24 x times quarter notes. The 16-bit shift register beside it
// gives the sample-and-hold values of the modulation generators.

#include <cstdint>

namespace velmar::sorvik::plugin::synth {

struct SynthTempoClock {
    double phase = 0.0;
    double period = 1.0;
    bool restart = false;

    void SetPeriod(float sampleRate, float baseNote, float times) noexcept;
    // Arms the clock so that it fires on the next sample.
    void FireNext() noexcept { phase = period; }
    // One sample; true when the clock fired. A pending restart starts the count from 0.
    bool Tick(float tempo) noexcept;
};

struct SynthLfsr {
    // One step of the 16-bit register.
    static uint16_t Step(uint16_t s) noexcept {
        const uint32_t x = uint32_t(s);
        const uint32_t feedback = (((x << 4) ^ (x << 12) ^ x ^ (x << 1)) >> 15) & 1u;
        return uint16_t(((x << 1) & 0xFFFEu) | feedback);
    }
    // The signed 8-bit output of a state: its bits 14..7.
    static int8_t Sample(uint16_t s) noexcept { return int8_t(uint8_t((s >> 7) & 0xFF)); }
};

// The noise of a voice lane: a 32-bit register that gives +0.5 or -0.5 per sample.
struct SynthVoiceNoise {
    static float Step(uint32_t& state) noexcept {
        const bool bit = (state & 0x40000000u) != 0;
        state <<= 1;
        if (!bit)
            state ^= 0x20C9u;
        return bit ? -0.5f : 0.5f;
    }
};

} // namespace velmar::sorvik::plugin::synth
