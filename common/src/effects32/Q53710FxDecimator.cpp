/*
 * Reduces the sample rate and bit depth of the mono sum by holding a masked sample until a 16-bit
 * phase wraps. A peak follower with a smoothed level drives a gate that fades the input of the
 * hold, so quiet noise is not turned into steps. Output Level and Dry/Wet act afterwards, and the
 * dry part bypasses the gate. Reset clears the detector, gate and hold, and stored parameters take
 * effect there or on a step in Process.
 */
#include "effects32/Q53710FxDecimator.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect::DecimatorImpl {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kDescriptions[] = {
    {"Frequency", 0, 127, 64},
    {"Bit", 0, 127, 0},
    {"Output Level", 0, 127, 127},
    {"Dry/Wet", 0, 127, 127},
};

} // namespace

Q53710FxDecimator::Q53710FxDecimator() = default;

int32_t Q53710FxDecimator::getNumParameter() {
    return 4;
}

int32_t Q53710FxDecimator::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxDecimator::getValueExpression(int32_t id, int32_t value) {
    return id >= 1 && id <= 4 ? std::to_string(value) : std::string();
}

const ParameterDescription* Q53710FxDecimator::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 4, id);
}

const char* Q53710FxDecimator::getName() {
    return "Decimator";
}

uint64_t Q53710FxDecimator::getMemorySize() {
    return 0;
}

uint16_t Q53710FxDecimator::holdIncrement(int32_t frequency) noexcept {
    const uint32_t square = T::unsignedSquare(127 - T::index(frequency));
    // A higher Frequency gives a smaller increment and so longer holds. Even a square of 65535
    // yields 64048 + 1486 = 65534, which still fits in 16 bits.
    return static_cast<uint16_t>(square * 64049u / 65536u + 1486u);
}

int32_t Q53710FxDecimator::SetParameter(int32_t id, int32_t value) {
    const int32_t v = value & 127;
    return parameters_.set(id, v) ? v : 0;
}

void Q53710FxDecimator::applyParameters_() noexcept {
    holdIncrement_ = holdIncrement(parameters_.get(1));
    // Subtracting 65536 sets the upper bits, so the mask keeps the sign of negative samples. A
    // table value of 0xFF00 becomes -256, which turns 1000 into 768 and -1000 into -1024.
    bitMask_ = static_cast<int32_t>(T::bitMask(parameters_.get(2))) - 65536;
    outputLevel_.target = T::linear(parameters_.get(3));
    dryWet_.target = T::linear(parameters_.get(4));
}

void Q53710FxDecimator::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxDecimator::Reset() {
    if (parameters_.takeChange())
        applyParameters_();
    held_ = 0;
    holdPhase_ = 0;
    peak_ = 0;
    level_ = 0;
    gate_ = 0;
    gateGain_ = 0;
    outputLevel_.settle();
    dryWet_.settle();
}

void Q53710FxDecimator::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        takeEvents_(i);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        const int32_t x = (left[i] + right[i]) >> 1;

        peak_ = std::max((peak_ * 32744) >> 15, std::abs(x));
        // Moves 255/32768 of the way to the peak each frame, so a single click hardly moves the
        // gate's level.
        level_ += static_cast<int64_t>(peak_ - static_cast<int32_t>(level_ >> 15)) * 255;
        const int32_t output = outputLevel_.step(immediate_);
        const int32_t mix = dryWet_.step(immediate_);

        // Gate with hysteresis: opens above 48, stays open above 32.
        const int32_t level = static_cast<int32_t>(level_ >> 15);
        gate_ = (gate_ == 0 ? level > 48 : level > 32) ? 32767 : 0;
        // Opening covers about 13 percent of the remaining distance per frame; closing loses only
        // 1/128 of the gain, which gives a soft release.
        if (gate_ != 0)
            gateGain_ = gateGain_ + 4391 - ((4392 * gateGain_) >> 15);
        else
            gateGain_ = gateGain_ - ((256 * gateGain_) >> 15);
        gateGain_ = T::sat(gateGain_);

        const int16_t previous = holdPhase_;
        holdPhase_ = static_cast<int16_t>(static_cast<uint16_t>(holdPhase_) + holdIncrement_);
        // A drop in the signed phase marks a new sample, which happens in about holdIncrement_ of
        // every 65536 frames: 1486 refreshes the hold roughly every 44 frames, 65534 on nearly
        // every one.
        if (holdPhase_ < previous)
            held_ = T::sat(((gateGain_ * x) >> 15) & bitMask_);

        const int32_t y = T::sat((held_ * output) >> 15);
        // x is taken here without gate, mask or output level, so those shape only the wet part.
        left[i] = static_cast<int16_t>(T::sat(((y * mix) >> 15) + (((32767 - mix) * x) >> 15)));
    }
    for (uint32_t i = 0; i < frames; ++i)
        right[i] = left[i];
}

} // namespace velmar::VstXEffect::DecimatorImpl
