#pragma once

// Base of the FIR filters: owns the tap designer and forwards its window settings.

#include "plugin/CFirLpfCoeffs.h"

#include <memory>

namespace SorvikiOS::AUv3 {

class CFirLpfBase {
public:
    CFirLpfBase() = default;
    virtual ~CFirLpfBase();

    CFirLpfBase(const CFirLpfBase&) = delete;
    CFirLpfBase& operator=(const CFirLpfBase&) = delete;

    virtual void Reset() noexcept = 0;
    // Filters `frames` input frames per channel; returns the output frames written per channel.
    virtual unsigned int Process(float** inputs, float** outputs, unsigned int frames) noexcept = 0;
    // Designs the filter. The base version passes length, rate, cut-off and gain to the designer.
    virtual void SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq,
                                 int oversamplingRate, unsigned int outputStep, double gainDb);

    void SetSideLobeAttenuation(double attenuationDb);
    void SetBesselFunctionLength(unsigned int length);

    const CFirLpfCoeffs* GetCoeffs() const noexcept { return coeffs_.get(); }

protected:
    std::unique_ptr<CFirLpfCoeffs> coeffs_;
};

} // namespace SorvikiOS::AUv3
