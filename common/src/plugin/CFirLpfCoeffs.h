#pragma once

// Taps of a Kaiser-windowed sinc low-pass, designed at sample rate fs with cut-off fc.

#include "plugin/CKaiserWindowCoeffs.h"

namespace SorvikiOS::AUv3 {

class CFirLpfCoeffs : public CKaiserWindowCoeffs {
public:
    CFirLpfCoeffs();
    ~CFirLpfCoeffs() override;

    // Low-pass tap `index`; 0 outside the filter.
    double GetFilterCoeff(int index) const override;
    virtual void SetSampleRate(int sampleRate);
    virtual void SetOversamplingRate(int rate) = 0;
    // Group delay of the filter in samples of the design rate.
    virtual unsigned int GetDelayOffsetInputSamples() const;

    void SetGain(double gainDb);
    void SetCutoffFreq(int cutoffHz);

    int GetSampleRate() const noexcept { return sampleRate_; }
    int GetCutoffFreq() const noexcept { return cutoffFreq_; }
    double GetGain() const noexcept { return gain_; }

protected:
    void UpdateRatios();

    int sampleRate_ = 2822400;
    double inverseSampleRate_ = 1.0 / 2822400.0;
    int cutoffFreq_ = 158000;
    double gain_ = 1.0;
    double normalisedCutoff_ = 2.0 * 158000.0 / 2822400.0;
    double angularCutoff_ = 2.0 * 3.14159265358979323846 * 158000.0 / 2822400.0;
};

} // namespace SorvikiOS::AUv3
