/*
 * Computes each tap on request as gain times cut-off ratio times Kaiser window times sin(x)/x,
 * from ratios that the rate and cut-off setters keep current.
 */
#include "plugin/CFirLpfCoeffs.h"

#include <cmath>
#include <numbers>

namespace SorvikiOS::AUv3 {

CFirLpfCoeffs::CFirLpfCoeffs() {
    CKaiserWindowCoeffs::SetFilterLength(48);
    UpdateRatios();
}

CFirLpfCoeffs::~CFirLpfCoeffs() = default;

double CFirLpfCoeffs::GetFilterCoeff(int index) const {
    if (index < 0 || static_cast<unsigned int>(index) >= filterLength_)
        return 0.0;
    const double x = static_cast<double>(index) - centre_;
    const double phase = angularCutoff_ * x;
    // Avoids 0/0: sin(x)/x tends to 1 at the centre. A cut-off of 0 also lands here and gives 0,
    // since normalisedCutoff_ is then 0.
    if (phase == 0.0)
        return gain_ * normalisedCutoff_;
    return gain_ * normalisedCutoff_ * CKaiserWindowCoeffs::GetFilterCoeff(index) * std::sin(phase) / phase;
}

void CFirLpfCoeffs::SetSampleRate(int sampleRate) {
    sampleRate_ = sampleRate;
    UpdateRatios();
}

unsigned int CFirLpfCoeffs::GetDelayOffsetInputSamples() const {
    return filterLength_ / 2;
}

void CFirLpfCoeffs::SetGain(double gainDb) {
    // 0.05 is 1/20, the amplitude scale: -20 dB gives 0.1. Taps read gain_ directly, so no ratio
    // needs updating.
    gain_ = std::pow(10.0, gainDb * 0.05);
}

void CFirLpfCoeffs::SetCutoffFreq(int cutoffHz) {
    cutoffFreq_ = cutoffHz;
    UpdateRatios();
}

// A design rate of zero or below has no meaningful filter: all taps become 0 instead of dividing by zero.
void CFirLpfCoeffs::UpdateRatios() {
    inverseSampleRate_ = sampleRate_ > 0 ? 1.0 / static_cast<double>(sampleRate_) : 0.0;
    // Relative to half the sample rate: 158000 Hz at 2822400 Hz gives about 0.112.
    normalisedCutoff_ = 2.0 * static_cast<double>(cutoffFreq_) * inverseSampleRate_;
    angularCutoff_ = std::numbers::pi * normalisedCutoff_;
}

} // namespace SorvikiOS::AUv3
