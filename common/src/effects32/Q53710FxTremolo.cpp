/*
 * Modulates the loudness of the mono sum with two smoothed LFO values, one per output channel, and
 * writes the result in place. Two phases run in opposite directions so that rising and falling
 * shapes can share lfoValue, and the right channel reads them with an added spread. Parameter and
 * tempo changes wait until Process reaches a store step; restarts are passed through an atomic
 * flag, so that only Process moves the phases.
 */
#include "effects32/Q53710FxTremolo.h"

#include "effects32/Q53710FxTables.h"

#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kDescriptions[] = {
    {"LFO Type", 0, 4, 1},
    {"Freq", 0, 127, 72},
    {"Depth", 0, 127, 63},
    {"Spread", 0, 127, 127},
};
constexpr const char* kTypeNames[] = {"Saw", "Tri", "Square", "SawDown", "Square2"};

constexpr int64_t kHalfRange = (int64_t{1} << 30) - 1;
constexpr int64_t kFullRange = (int64_t{1} << 31) - 1;

int64_t lfoValue(int32_t type, int32_t a, int32_t b) noexcept {
    // The shapes span roughly 0 to 2^31. The saws halve the signed phase and lift it by half the
    // range; the triangle widens to 64 bits because the magnitude of the most negative phase does
    // not fit in int32.
    switch (type) {
    case 0:
        return kHalfRange + (a >> 1);
    case 1:
        return std::abs(static_cast<int64_t>(a));
    case 2:
        return a > 0 ? kFullRange : 0;
    case 3:
        return kHalfRange + (b >> 1);
    case 4:
        return b > 0 ? kFullRange : 0;
    default:
        return 0;
    }
}

// Cube of the smoothed LFO (0..65535) combined with the depth: depth 0 is unity.
int64_t gainOf(int64_t s, int64_t dd) noexcept {
    // Full scale gives about 65536, a gain of 2.0, and half scale gives 8192, or 0.25. With Depth
    // 63, dd is 8321, so the gain swings between about 0.25 and 1.75.
    const int64_t c = ((((s * s) >> 31) * s) >> 46);
    return c + dd - ((c * dd) >> 15);
}

} // namespace

Q53710FxTremolo::Q53710FxTremolo() {
    applyParameters_();
}

int32_t Q53710FxTremolo::getNumParameter() {
    return 4;
}

int32_t Q53710FxTremolo::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxTremolo::getValueExpression(int32_t id, int32_t value) {
    if (id == 1)
        return kTypeNames[T::clamp(value, 0, 4)];
    if (id == 2)
        return T::noteName(T::noteIndex(value));
    return std::to_string(value);
}

const ParameterDescription* Q53710FxTremolo::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 4, id);
}

const char* Q53710FxTremolo::getName() {
    return "Tremolo";
}

uint64_t Q53710FxTremolo::getMemorySize() {
    return 0;
}

uint32_t Q53710FxTremolo::increment(int32_t tempo, int32_t freq) noexcept {
    const float divisor = static_cast<float>(T::noteDivisor(T::noteIndex(freq)));
    // The phase step is 2^32 divided by the note length in samples, with the 10 removing the tempo
    // scale. A one-beat note at 120 BPM lasts 2,646,000 / 120 = 22050 samples, giving a step of
    // about 194783.
    return static_cast<uint32_t>(static_cast<float>(T::clampTempo(tempo)) * (4294967296.0f / 10.0f) / divisor);
}

int32_t Q53710FxTremolo::SetParameter(int32_t id, int32_t value) {
    return T::setDescribed(parameters_, kDescriptions, id, value);
}

void Q53710FxTremolo::SetTempo(int32_t tempo) {
    tempo_.store(T::clampTempo(tempo), std::memory_order_relaxed);
    // The phase step depends on the tempo, so a change is raised to have it recomputed.
    parameters_.touch();
}

void Q53710FxTremolo::applyParameters_() noexcept {
    type_ = parameters_.get(1);
    increment_ = increment(tempo_.load(std::memory_order_relaxed), parameters_.get(2));
    // Stored inverted: Depth 127 becomes 0, which leaves the LFO alone in control of the gain.
    depth_ = 32767 - T::linear(parameters_.get(3));
    // Spread 127 gives 32767 * 65536, almost half a cycle, so the channels move in opposition.
    spread_ = static_cast<uint32_t>(T::linear(parameters_.get(4))) * 65536u;
}

void Q53710FxTremolo::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxTremolo::Triger(ETrigerType type) {
    // Retrigger restarts the phases but keeps the smoothed levels, while a reset clears them too.
    // Other trigger types are ignored.
    if (type == kTrigerReset)
        Reset();
    else if (type == kTrigerRetrigger)
        restart_.store(true, std::memory_order_release);
}

void Q53710FxTremolo::Reset() {
    if (parameters_.takeChange())
        applyParameters_();
    restart_.store(true, std::memory_order_release);
    smoothLeft_ = 0;
    smoothRight_ = 0;
}

void Q53710FxTremolo::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        // The exchange clears the request as it reads it, so one trigger restarts the phases once.
        if (restart_.exchange(false, std::memory_order_acq_rel)) {
            phaseA_ = kPhaseStart;
            phaseB_ = kPhaseStart;
        }
        // Added as unsigned because the phase is meant to wrap, and signed overflow would be
        // undefined.
        phaseA_ = static_cast<int32_t>(static_cast<uint32_t>(phaseA_) + increment_);
        phaseB_ = static_cast<int32_t>(static_cast<uint32_t>(phaseB_) - increment_);
        const int64_t valueLeft = lfoValue(type_, phaseA_, phaseB_);
        const int64_t valueRight = lfoValue(type_, static_cast<int32_t>(static_cast<uint32_t>(phaseA_) + spread_),
                                            static_cast<int32_t>(static_cast<uint32_t>(phaseB_) + spread_));
        // A one-pole smoother that closes 2165 / 32768, about 6.6 percent, of the gap per sample.
        // It rounds off the jumps of the saw and square shapes, which would otherwise click.
        smoothLeft_ += (valueLeft >> 15) * 2165 - (smoothLeft_ >> 15) * 2165;
        smoothRight_ += (valueRight >> 15) * 2165 - (smoothRight_ >> 15) * 2165;

        const int64_t dd = (static_cast<int64_t>(depth_) * depth_) >> 15;
        // Taken before either channel is overwritten. Both outputs come from this average, so the
        // stereo image is lost even at Depth 0.
        const int64_t x = (left[n] + right[n]) >> 1;
        left[n] = static_cast<int16_t>(T::sat((x * gainOf(smoothLeft_, dd)) >> 15));
        right[n] = static_cast<int16_t>(T::sat((x * gainOf(smoothRight_, dd)) >> 15));
    }
}

} // namespace velmar::VstXEffect
