/*
 * Drives a mono sum of both channels through a feedback stage and a clipper, then writes the
 * result to left and right. Process takes due events before it calls processSample, so a reset at
 * a frame already affects that frame. processSample carries the boosted input and the clipped
 * output over to the next sample, so it must run once per sample and in order.
 */
#include "effects32/Q53710FxDrive.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

// The defaults must equal the initial values of parameters_ in the class, which the constructor
// applies without reading this table.
constexpr ParameterDescription driveParamDesc[] = {
    {"Drive", 0, 127, 63},
    {"Output Level", 0, 127, 100},
};

} // namespace

Q53710FxDrive::Q53710FxDrive() {
    applyParameters_();
}

int32_t Q53710FxDrive::getNumParameter() {
    return 2;
}

int32_t Q53710FxDrive::getParameter(int32_t id) {
    return parameters_.get(id);
}

const ParameterDescription* Q53710FxDrive::getParameterDescription(int32_t id) {
    return describe_(driveParamDesc, 2, id);
}

const char* Q53710FxDrive::getName() {
    return "Drive";
}

uint64_t Q53710FxDrive::getMemorySize() {
    return 0;
}

int32_t Q53710FxDrive::outputGain(int32_t level) noexcept {
    return ((Fx16Tables::square(level) * 31489) >> 15) + 1279;
}

int32_t Q53710FxDrive::shape(int32_t s, int32_t bias) noexcept {
    // Only the part of |s| above bias is squared and subtracted, at about 0.8. With bias 19660, s
    // = 30000 has m = 10340 and returns 30000 - 2609 = 27391, while values up to 19660 pass
    // unchanged.
    const int32_t m = std::max(std::abs(s) - bias, 0);
    const int32_t c = s > 0 ? 26213 : (s < 0 ? -26213 : 0);
    return s - ((c * ((m * m) >> 15)) >> 15);
}

int32_t Q53710FxDrive::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 2)
        return 0;
    const int32_t v = T::clamp(value, 0, 127);
    parameters_.set(id, v);
    return v;
}

void Q53710FxDrive::applyParameters_() noexcept {
    drive_.target = T::linear(parameters_.get(1));
    output_.target = outputGain(parameters_.get(2));
}

void Q53710FxDrive::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxDrive::Reset() {
    if (parameters_.takeChange())
        applyParameters_();
    drive_.settle();
    output_.settle();
    bias_.target = std::max(19660 - drive_.target, 0);
    bias_.settle();
    // Overrides the bias just settled, so after Reset the clip threshold starts at zero and moves
    // to its target.
    bias_.state = 0;
    previousProduct_ = 0;
    previousOutput_ = 0;
}

int32_t Q53710FxDrive::processSample(int32_t x) noexcept {
    if (parameters_.atStep() && parameters_.takeChange())
        applyParameters_();
    bias_.target = std::max(19660 - drive_.target, 0);
    const int32_t bias = bias_.step(immediate_);
    const int32_t g = drive_.step(immediate_);
    const int32_t o = output_.step(immediate_);

    const int32_t e = (-32766 * ((-32766 * previousOutput_) >> 15)) >> 15;
    // Feedback is scaled by g x 0.73, so it stays below 1. Saturating s keeps m * m in shape
    // within 32 bits.
    const int32_t s = T::sat(static_cast<int64_t>(x) + previousProduct_ + ((e * ((g * 23919) >> 15)) >> 15));
    previousProduct_ = (x * g) >> 13;
    const int32_t y = shape(s, bias);
    // Stored before the output gain, so Output Level does not alter the feedback.
    previousOutput_ = y;
    return (y * o) >> 15;
}

void Q53710FxDrive::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        const int32_t out = processSample((left[n] + right[n]) >> 1);
        left[n] = right[n] = static_cast<int16_t>(T::sat(out));
    }
}

} // namespace velmar::VstXEffect
