// The stereo compressor of the warm lo-fi types: a linked detector (power or held peak of
// the summed channels, through an optional trigger EQ), a one-pole envelope with its own
// attack and release, a soft-knee gain computer, input trim, output level and an optional
// automatic make-up gain, mixed with the dry input. The per-channel gain reduction is kept
// as a meter pair that postProcessSamples publishes for other threads.
#pragma once

#include <array>
#include <atomic>

#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/EffectorCurves.h"

namespace velmar::tarnvex {

class Compressor final : public EffectorBase {
public:
    enum Parameter : unsigned {
        kDryWet,
        kInput,
        kMode,
        kTriggerOn,
        kTriggerType,
        kTriggerFrequency,
        kTriggerQ,
        kRatio,
        kThreshold,
        kKnee,
        kAttack,
        kRelease,
        kOutput,
        kAutoGain,
        kParameters
    };

    explicit Compressor(float sampleRate) noexcept : sampleRate_(sampleRate) {}
    Compressor& operator=(const Compressor& other) noexcept;
    Compressor(const Compressor& other) noexcept { *this = other; }

    void processSample(float* frame) noexcept override;
    void postProcessSamples() noexcept override;
    void setParameter(unsigned int index, float value) noexcept override;
    void prepareToPlay() noexcept override;

    static const std::array<EffectorParameterDescriptor, kParameters>& descriptors();
    static const CurvePoints& attackCurve() noexcept;
    static const CurvePoints& triggerFrequencyCurve() noexcept;
    // 1 - 10^(-1 / (s fs)) for the time less the detector's delay; 1 when nothing is left.
    static float timeCoefficient(float milliseconds, float sampleRate) noexcept;
    static float releaseMs(float position) noexcept;
    // The reduction (dB) of a level (dB) under a threshold, knee and slope.
    static float gainReduction(float level, float threshold, float knee, float slope) noexcept;

    float ratio() const noexcept { return ratio_; }
    float slope() const noexcept { return slope_; }
    float makeUpGain() const noexcept { return makeUp_; }
    float outputGain() const noexcept { return outputGain_; }
    float attackCoefficient() const noexcept { return attack_; }
    float releaseCoefficient() const noexcept { return release_; }
    std::array<float, 2> meters() const noexcept { return meters_; }
    std::array<float, 2> publishedMeters() const noexcept {
        return {published_[0].load(std::memory_order_acquire), published_[1].load(std::memory_order_acquire)};
    }

private:
    void derive_(unsigned index) noexcept;
    void updateMakeUp_() noexcept;
    float effective_(unsigned index) const noexcept;

    float sampleRate_;
    std::array<float, kParameters> values_{}, offsets_{};
    float wet_ = 0.0f, trim_ = 0.0f, outputGain_ = 0.0f;
    float weight_ = 0.70710677f;
    float attack_ = 0.0f, release_ = 0.0f;
    int mode_ = 0;
    float threshold_ = 0.0f, ratio_ = 0.0f, slope_ = 0.0f, knee_ = 0.0f;
    std::array<float, 5> trigger_{};
    float makeUp_ = 0.0f;
    bool autoMakeUp_ = false;
    double smoothWet_ = 0.0, smoothLevel_ = 0.0;
    uint32_t written_ = 0;
    std::array<std::array<float, 2>, 2> triggerIn_{}, triggerOut_{};
    std::array<float, 2> holds_{};
    std::array<double, 2> envelope_{};
    std::array<float, 2> meters_{1.0f, 1.0f};
    std::array<std::atomic<float>, 2> published_{1.0f, 1.0f};
};

} // namespace velmar::tarnvex
