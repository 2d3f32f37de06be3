// The interface of the lo-fi chain's effect units: each processes one stereo frame in place
// at the rate given to its constructor and takes its parameters as plain floats in their
// own units, one index at a time. NoEffect, the pass-through unit, lives here too.
#pragma once

#include <utility>

namespace velmar::tarnvex {

class EffectorBase {
public:
    virtual ~EffectorBase() = default;
    // A modulation offset of a parameter; only units with an offset vector use it.
    virtual void processModulation(unsigned int, float) noexcept {}
    // The unit's own LFO output for left and right; false for units without one.
    virtual bool getLocalLFOValue(std::pair<float, float>&) noexcept { return false; }
    virtual void preProcessSamples() noexcept {}
    // frame[0] left and frame[1] right, in place.
    virtual void processSample(float* frame) noexcept = 0;
    // Copies values for readers on other threads; no-op by default.
    virtual void postProcessSamples() noexcept {}
    virtual void setParameter(unsigned int index, float value) noexcept = 0;
    virtual void setTempo(float) noexcept {}
    virtual void trigger(unsigned int, bool) noexcept {}
    // Clears the signal state; parameters and derived coefficients stay.
    virtual void prepareToPlay() noexcept = 0;
};

// The pass-through unit: no parameters, the frame passes bit for bit.
class NoEffect final : public EffectorBase {
public:
    explicit NoEffect(float sampleRate) noexcept : sampleRate_(sampleRate) {}
    void processSample(float*) noexcept override {}
    void setParameter(unsigned int, float) noexcept override {}
    void prepareToPlay() noexcept override {}
    float sampleRate() const noexcept { return sampleRate_; }

private:
    float sampleRate_ = 0.0f;
};

} // namespace velmar::tarnvex
