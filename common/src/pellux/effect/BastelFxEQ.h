// The two-band shelving equaliser: its coefficients come from two 128-row tables indexed by
// the low and the high gain, are taken over at 64-frame boundaries and glide per frame.
#pragma once

#include <array>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxEQ : public BastelGlidingEffect {
public:
    using Row = std::array<int, 3>;
    using Coefficients = std::array<float, 6>; // L0, L1, L2, H0, H1, H2

    BastelFxEQ() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Low Gain", id 3 "High Gain" (value modulo 128); other ids answer 0.
    int SetParameter(int id, int value) noexcept override;
    // Ends a coefficient glide and clears the filter memories, so an effect switched in again
    // plays nothing of what it played before.
    void Reset() noexcept override;

    // A sequence start only ends a coefficient glide: the memories keep their values.
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart) value_ = target_;
    }

    // The table rows (16-bit values, read as value / 32768).
    static Row LowRow(int gain) noexcept;
    static Row HighRow(int gain) noexcept;
    int lowGain() const noexcept { return low_; }
    int highGain() const noexcept { return high_; }

private:
    int low_ = 0, high_ = 0;
    Coefficients target_{}, value_{};
    dsp::PendingHandover<Coefficients> pending_;
    float a_[2] = {}, b_[2] = {}, c_[2] = {};
};

} // namespace velmar::pellux::effect
