// The interface of the lo-fi chain's effect units: each processes one stereo frame in place
// at the rate given to its constructor and takes its parameters as plain floats in their
// own units, one index at a time. NoEffect, the pass-through unit, lives here too.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace velmar::tarnvex {

// One parameter of a table unit: its bounds (the only fields the units read), the text
// conversion and the presentation data.
struct EffectorParameterDescriptor {
    uint8_t flagA = 0;
    float (*textToValue)(const std::string& text) = nullptr;
    float min = 0.0f, max = 0.0f, defaultValue = 0.0f, step = 0.0f;
    std::string displayName;
    std::string identifier;
    uint8_t flagB = 0, flagC = 1, flagD = 1;
    int32_t group = 0;
};

// clamp(value + offset, min, max), the lower bound tested first.
inline float effectiveValue(const EffectorParameterDescriptor& record, float value, float offset) noexcept {
    const float sum = value + offset;
    return sum < record.min ? record.min : (sum < record.max ? sum : record.max);
}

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
