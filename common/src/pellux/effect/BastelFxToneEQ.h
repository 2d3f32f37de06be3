// The piano tone equaliser: a first-order high shelf, a bell of variable frequency and a
// first-order low shelf per channel, flat at the centre values.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::ToneEQImpl {

class BastelFxToneEQ : public BastelGlidingEffect {
public:
    BastelFxToneEQ() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Ids 2..5 low gain, mid gain, high gain, mid frequency (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    // The mid frequency of a value, 100 Hz to 10 kHz.
    static float MidFrequency(int value) noexcept;

    struct Shelf {
        float b0 = 1, b1 = 0, c1 = 0;
    };
    const Shelf& highTarget() const noexcept { return target_.high; }
    const Shelf& lowTarget() const noexcept { return target_.low; }
    const dsp::Biquad& bellTarget() const noexcept { return target_.bell; }

private:
    struct Coefficients {
        Shelf high;
        dsp::Biquad bell;
        Shelf low;
    };
    void update_() noexcept;

    int params_[4] = {64, 64, 64, 64};
    Coefficients target_, value_;
    float hx_[2] = {}, hy_[2] = {}, lx_[2] = {}, ly_[2] = {};
    dsp::BiquadState bell_[2];
};

} // namespace velmar::pellux::effect::ToneEQImpl
