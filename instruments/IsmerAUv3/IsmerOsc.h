// One oscillator of an Ismer voice (main or sub): a smoothed pitch inside the Lo/Hi range,
// modulated by its own IsmerLfo, and a parabolic sine, triangle, square or soft-edged saw.
// The sub oscillator takes its start pitch from the main one (its master).
#pragma once

#include <cstdint>

#include "IsmerLfo.h"
#include "IsmerSmoother.h"
#include "IsmerVoiceParameters.h"

namespace velmar::sorvik::plugin::ismer {

class IsmerOsc {
public:
    enum Wave : int32_t { kSine = 0, kTriangle, kSquare, kSaw };

    IsmerOsc(float sampleRate, const IsmerOsc* master);

    // At a trigger: restarts phase, modulation and pitch from the voice's parameters; `pitch`
    // is Pitch for the main oscillator and Sub Pitch for the sub oscillator.
    void Setup(int32_t pitch, const sp2& params) noexcept;
    // Every 64 samples of a sounding voice.
    void ControlUpdate(int32_t pitch, const sp2& params) noexcept;
    int32_t Process() noexcept;

    int32_t StartPitch(int32_t pitch) const noexcept;
    int32_t SmoothedPitch() const noexcept { return smoother_.Value(); }
    int32_t PhaseIncrement() const noexcept { return increment_; }
    int32_t DepthCoefficient() const noexcept { return depthCoefficient_; }
    int32_t IncrementScale() const noexcept { return incrementScale_; }
    uint32_t RangeBottom() const noexcept { return lo_; }
    uint32_t RangeTop() const noexcept { return hi_; }
    const IsmerLfo& Lfo() const noexcept { return lfo_; }

private:
    int32_t incrementScale_;
    int32_t depthCoefficient_ = 0;
    int32_t increment_ = 0;
    int32_t phase_ = 0;
    uint32_t lo_ = 83886, hi_ = 21473502;
    int32_t modDepth_ = 0, wave_ = 0, pitch_ = 64, initialPhase_ = 0;
    IsmerSmoother smoother_;
    IsmerLfo lfo_;
    const IsmerOsc* master_;
};

} // namespace velmar::sorvik::plugin::ismer
