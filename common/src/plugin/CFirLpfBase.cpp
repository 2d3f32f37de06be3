/*
 * Hands filter settings on to the designer in coeffs_, which a derived class has to create first.
 */
#include "plugin/CFirLpfBase.h"

namespace SorvikiOS::AUv3 {

CFirLpfBase::~CFirLpfBase() = default;

void CFirLpfBase::SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq,
                                  int /*oversamplingRate*/, unsigned int /*outputStep*/, double gainDb) {
    // Settings that arrive without a designer are dropped, not kept for later. The oversampling
    // rate and output step are ignored in this version.
    if (!coeffs_)
        return;
    coeffs_->SetFilterLength(filterLength);
    coeffs_->SetSampleRate(sampleRate);
    coeffs_->SetCutoffFreq(cutoffFreq);
    coeffs_->SetGain(gainDb);
}

void CFirLpfBase::SetSideLobeAttenuation(double attenuationDb) {
    if (coeffs_)
        coeffs_->SetSideLobeAttenuation(attenuationDb);
}

void CFirLpfBase::SetBesselFunctionLength(unsigned int length) {
    if (coeffs_)
        coeffs_->SetBesselFunctionLength(length);
}

} // namespace SorvikiOS::AUv3
