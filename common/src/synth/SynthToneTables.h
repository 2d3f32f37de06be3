#pragma once

// Frequency and filter tables that every tone generator of a process reads: built once
// per sample rate, kept for the life of the process and never written again, so one
// instance changing rate never disturbs another that renders.

#include <array>

namespace velmar::sorvik::plugin::synth {

class SynthToneTables {
public:
    static constexpr int kFilterSteps = 16385; // 1/128 semitone steps around note 72

    // The tables of a rate; built on first request (not on the render thread).
    static const SynthToneTables& ForRate(int sampleRate);

    std::array<float, 123> fSemiTBL{};  // phase increment per sample of note n, 2048 = one cycle
    std::array<float, 128> fCentTBL{};  // 2^(k / 1536)
    std::array<float, kFilterSteps> fVcfLpfTBL{}; // one-pole lowpass pole
    std::array<float, kFilterSteps> fVcfApfTBL{}; // allpass matching four lowpass poles in phase

private:
    explicit SynthToneTables(int sampleRate);
};

} // namespace velmar::sorvik::plugin::synth
