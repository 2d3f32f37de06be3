// A resonant state-variable filter: low-pass, high-pass or band-pass by its mode. Cutoff and
// resonance reach the audio at 64-frame boundaries and ramp linearly across each 64 frames.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxObelinFilter : public BastelEffect {
public:
    explicit BastelFxObelinFilter(int mode) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 the cutoff index, id 3 the resonance index (value AND 127); other ids answer 0.
    int SetParameter(int id, int value) noexcept override;
    // Takes the settings over again at the next boundary and clears the filter states.
    void Reset() noexcept override;
    void SetImmediate(bool) noexcept override {}
    // Code 5 clears the filter states only.
    void Notify(int code) noexcept override;

    // The cutoff coefficient (index 0..128) and the resonance (0..127), scaled by 2^-31.
    static int32_t CutoffEntry(int index) noexcept;
    static int32_t ResonanceEntry(int index) noexcept;
    // The damping and frequency targets of a cutoff coefficient and resonance.
    static void Targets(float cutoff, float resonance, float& damping, float& frequency) noexcept;

    float damping() const noexcept { return q_; }
    float frequency() const noexcept { return f_; }

private:
    struct Values {
        float cutoff = 0, resonance = 0, inputGain = 0;
    };

    int mode_;
    int cutoffIndex_ = 0, resonanceIndex_ = 0;
    dsp::PendingHandover<Values> pending_;
    Values current_;
    float f_ = 0, fStep_ = 0, q_ = 0, qStep_ = 0, fTarget_ = 0, qTarget_ = 0;
    float band_[2] = {}, low_[2] = {};
    unsigned frame_ = 0;
};

} // namespace velmar::pellux::effect
