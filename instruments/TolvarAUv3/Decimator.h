// The sample-rate and bit-depth reducer of the lo-fi chain: samples and holds the signal at
// a target rate, keeps the top bits of its 24-bit value, smooths the steps with optional
// three-pole filters before and after the hold and mixes the result with the dry input.
// Its six values are used without limits, except the bit depth (1 to 24).
#pragma once

#include <array>

#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/EffectorCurves.h"

namespace velmar::tarnvex {

class Decimator final : public EffectorBase {
public:
    enum Parameter : unsigned {
        kDryWet,
        kPreFilter,
        kSampleRate,
        kPostFilter,
        kBitDepth,
        kLevel,
        kParameters
    };

    explicit Decimator(float sampleRate) noexcept : sampleRate_(sampleRate) {}
    void processSample(float* frame) noexcept override;
    void setParameter(unsigned int index, float value) noexcept override;
    void prepareToPlay() noexcept override;

    // The target rates of knob positions 0, 0.25, ..., 1: 80 Hz to 48 kHz.
    static const CurvePoints& sampleRateTable() noexcept;
    // The mask that keeps the top `bits` of a 24-bit value.
    static int32_t bitMask(int bits) noexcept;

    float targetRate() const noexcept { return targetRate_; }
    float preFilterCoefficient() const noexcept { return preCoefficient_; }
    int bitDepth() const noexcept { return bitDepth_; }

private:
    float sampleRate_;
    std::array<float, kParameters> values_{};
    float wet_ = 0.0f, dry_ = 0.0f;
    float holdIncrement_ = 0.0f;
    float preCoefficient_ = 0.0f, postCoefficient_ = 0.0f;
    float level_ = 0.0f;
    float input_ = 1.0f;
    int8_t bitDepth_ = 0;
    double smoothWet_ = 0.0, smoothDry_ = 0.0, smoothInput_ = 1.0, smoothLevel_ = 0.0;
    float phase_ = 0.0f;
    std::array<float, 2> held_{};
    std::array<std::array<float, 2>, 3> pre_{}, post_{};
    float targetRate_ = 12000.0f;
};

} // namespace velmar::tarnvex
