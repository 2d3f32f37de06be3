// Vowel-like formants: each channel runs through four resonant band-pass filters whose centres
// follow a vowel table ("Formant") scaled together by "Offset"; the output is the sum of the
// bands. Coefficients are taken over at 64-frame boundaries.
#pragma once

#include <array>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxTalkingModulator : public BastelGlidingEffect {
public:
    static constexpr int kBands = 4;
    static constexpr float kBandGlide = 0.030822754f;
    using Bands = std::array<float, kBands>;

    BastelFxTalkingModulator() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Formant", id 3 "Offset" (value modulo 128); other ids answer 0.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    // Vowel table 0 (A), 1 (B) or 2 (C) at a Formant value, as a 16-bit value.
    static int VowelTable(int table, int formant) noexcept;
    static Bands CoefficientsFor(int formant, int offset) noexcept;
    float smoothed(int channel, int band) const noexcept { return value_[channel][band]; }

private:
    int formant_ = 0, offset_ = 0;
    Bands target_{};
    dsp::PendingHandover<Bands> pending_;
    float value_[2][kBands] = {}, bp_[2][kBands] = {}, lp_[2][kBands] = {};
};

} // namespace velmar::pellux::effect
