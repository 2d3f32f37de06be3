// A peaking equaliser of the keyboard effects: centre 440 x 2^((Freq - 61) / 12) Hz, gain
// -15..+15 dB, q 0.1..5; the output is limited to +-10 while the memories keep the unclamped value.
#pragma once

#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class PeakingEQ {
public:
    PeakingEQ() noexcept;
    // 0 "Freq" (61), 1 "Gain" (70), 2 "Q" (64); returns the stored value, 0 for another index.
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

    struct Coefficients {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    const Coefficients& coefficients() const noexcept { return c_; }

private:
    void updateShape_() noexcept;
    void updateCoefficients_() noexcept;

    int params_[3] = {};
    double w0_ = 0, alpha_ = 0, a_ = 0;
    Coefficients c_;
    float x1_[2] = {}, x2_[2] = {}, y1_[2] = {}, y2_[2] = {};
    bool immediate_ = false;
};

} // namespace velmar::pellux::effect
