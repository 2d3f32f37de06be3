// The three-band isolator of the tape lo-fi types: two fourth-order crossovers (twice the
// same second-order Butterworth section), a gain per band from a kill position up to
// +12 dB, scaled together in decibels, and the bands summed within full scale.
#pragma once

#include <array>

#include "TolvarAUv3/BiquadSection.h"
#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/EffectorCurves.h"

namespace velmar::tarnvex {

class Isolator final : public EffectorBase {
public:
    enum Parameter : unsigned {
        kInput,
        kLowCrossover,
        kHighCrossover,
        kLowGain,
        kMidGain,
        kHighGain,
        kScale,
        kParameters
    };
    using Section = BiquadCoefficients;

    explicit Isolator(float sampleRate) noexcept : sampleRate_(sampleRate) {}
    void processModulation(unsigned int index, float amount) noexcept override;
    void processSample(float* frame) noexcept override;
    void setParameter(unsigned int index, float value) noexcept override;
    void prepareToPlay() noexcept override;

    static const std::array<EffectorParameterDescriptor, kParameters>& descriptors();
    static const CurvePoints& lowCrossoverCurve() noexcept;
    static const CurvePoints& highCrossoverCurve() noexcept;
    // The band gain of position v (0..100) under a scale.
    static float bandGain(float v, float scale) noexcept;
    // The inverse of the band-gain curve for a typed text in dB.
    static float bandGainTextValue(const std::string& text);

    float crossover(int which) const noexcept { return crossoverHz_[size_t(which)]; }
    float gain(int band) const noexcept { return gains_[size_t(band)]; }
    float inputGain() const noexcept { return inputGain_; }
    float value(unsigned index) const noexcept { return values_[index]; }

private:
    void derive_(unsigned index) noexcept;
    float effective_(unsigned index) const noexcept;

    float sampleRate_;
    std::array<float, kParameters> values_{}, offsets_{};
    float inputGain_ = 0.0f;
    std::array<float, 3> gains_{};
    std::array<float, 2> crossoverHz_{};
    Section lowLowPass_{}, lowHighPass_{}, highLowPass_{}, highHighPass_{};
    float scale_ = 0.0f;
    double smoothInput_ = 0.0;
    std::array<double, 3> smoothGains_{};
    std::array<BiquadSection, 8> states_{};
};

} // namespace velmar::tarnvex
