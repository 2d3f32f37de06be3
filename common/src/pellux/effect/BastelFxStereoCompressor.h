// A linked stereo compressor: a power envelope on the sum of both channels, a threshold of
// 0 to -40 dB with a fixed 10:1 slope above it, and a make-up gain of -20 to +12 dB.
#pragma once

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::StereoCompressorImpl {

class BastelFxStereoCompressor : public BastelGlidingEffect {
public:
    BastelFxStereoCompressor() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Threshold", id 3 "Gain" (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    // The gain reduction in dB at an envelope power; none for silence (no logarithm of 0).
    static float Reduction(float power, float thresholdDb) noexcept;
    float envelope() const noexcept { return envelope_; }

private:
    enum { kTrim, kMakeUp, kThreshold, kCount };
    void update_() noexcept;

    int params_[7] = {127, 0, 0, 127, 0, 85, 64};
    float target_[kCount] = {}, value_[kCount] = {};
    float envelope_ = 0;
};

} // namespace velmar::pellux::effect::StereoCompressorImpl
