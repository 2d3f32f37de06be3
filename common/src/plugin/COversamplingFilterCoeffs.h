#pragma once

// Low-pass taps for a zero-stuffed signal at base rate × oversampling rate. Each
// tap is scaled by the oversampling rate to restore the gain zero-stuffing loses.

#include "plugin/CFirLpfCoeffs.h"

namespace SorvikiOS::AUv3 {

class COversamplingFilterCoeffs : public CFirLpfCoeffs {
public:
    COversamplingFilterCoeffs() = default;
    ~COversamplingFilterCoeffs() override;

    double GetFilterCoeff(int index) const override;
    // Sets the base rate; the design rate becomes base rate × oversampling rate.
    void SetSampleRate(int sampleRate) override;
    void SetOversamplingRate(int rate) override;
    // Group delay counted in base-rate samples.
    unsigned int GetDelayOffsetInputSamples() const override;

    double GetOversamplingRate() const noexcept { return oversamplingRate_; }
    int GetBaseSampleRate() const noexcept { return baseSampleRate_; }

private:
    void UpdateDesignRate();

    double oversamplingRate_ = 1.0;
    int baseSampleRate_ = 44100;
};

} // namespace SorvikiOS::AUv3
