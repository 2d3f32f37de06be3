/*
 * Levels the mono sum by feeding a smoothed peak measurement into a gain that is recharged by a
 * fixed amount each frame and drained in proportion to the envelope. Each frame passes through the
 * high-pass, the peak follower, the envelope and the gain in that order, each stage using the
 * value just computed by the one before. The signal and both detector stages carry 15 extra
 * fraction bits, hence the 64-bit state. Both channels receive the same result.
 */
#include "effects32/Q53710FxCompressor.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

constexpr ParameterDescription kDescriptions[] = {
    {"Sensitivity", 0, 127, 0},
    {"Attack", 0, 127, 0},
    {"Output Level", 0, 127, 100},
};
constexpr int64_t kHighPassLimit = (int64_t{1} << 30) - 1;

// floor division by 2^n, as an arithmetic shift.
inline int64_t floorShift(int64_t v, int n) noexcept {
    return v >> n;
}

// A further loss of about 2^-13 on the high-pass feedback.
inline int64_t leak(int64_t v) noexcept {
    // Two negated passes, each losing about 2^-14: 16384 turns into -16383 and then 16382.
    const int64_t w = -v + floorShift(v, 14);
    return -w + floorShift(w, 14);
}

} // namespace

Q53710FxCompressor::Q53710FxCompressor() = default;

int32_t Q53710FxCompressor::getNumParameter() {
    return 3;
}

int32_t Q53710FxCompressor::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxCompressor::getValueExpression(int32_t id, int32_t value) {
    return id >= 1 && id <= 3 ? std::to_string(value) : std::string();
}

const ParameterDescription* Q53710FxCompressor::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 3, id);
}

const char* Q53710FxCompressor::getName() {
    return "Compressor";
}

uint64_t Q53710FxCompressor::getMemorySize() {
    return 0;
}

int32_t Q53710FxCompressor::sensitivity(int32_t value) noexcept {
    // Never zero for a non-negative square: a square of 32767 gives 958 + 64 = 1022.
    return ((Fx16Tables::square(value) * 959) >> 15) + 64;
}

int32_t Q53710FxCompressor::attack(int32_t value) noexcept {
    return ((Fx16Tables::square(value) * 3268) >> 15) + 8;
}

int32_t Q53710FxCompressor::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 3)
        return 0;
    const int32_t v = T::clamp(value, 0, 127);
    parameters_.set(id, v);
    return v;
}

void Q53710FxCompressor::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxCompressor::Reset() {
    if (parameters_.takeChange()) {
        sensitivityTarget_ = sensitivity(parameters_.get(1));
        attack_ = attack(parameters_.get(2));
        outputTarget_ = Fx16Tables::outputGain(parameters_.get(3));
    }
    previousInput_ = 0;
    highPass_ = 0;
    peak_ = 0;
    envelope_ = 0;
    gain_ = 0;
    // Starts the smoothers on their targets, so only gain_ has to build up from zero.
    sensitivityState_ = static_cast<int64_t>(sensitivityTarget_) * 32768;
    outputState_ = static_cast<int64_t>(outputTarget_) * 32768;
}

void Q53710FxCompressor::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    // Share of the remaining distance covered per frame, out of 32768: 102 is about 0.3 percent,
    // 32767 nearly all of it.
    const int64_t k = immediate_ ? 32767 : 102;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.takeChange()) {
            sensitivityTarget_ = sensitivity(parameters_.get(1));
            attack_ = attack(parameters_.get(2));
            outputTarget_ = Fx16Tables::outputGain(parameters_.get(3));
        }
        sensitivityState_ += (sensitivityTarget_ - (sensitivityState_ >> 15)) * k;
        outputState_ += (outputTarget_ - (outputState_ >> 15)) * k;
        const int64_t s = sensitivityState_ >> 15;
        const int64_t o = outputState_ >> 15;

        const int64_t x = static_cast<int64_t>(left[n] + right[n]) * 32768;
        const int64_t feedback = leak((127 * highPass_) >> 7);
        // With a constant input the difference is zero and only the shrinking feedback remains, so
        // DC fades away.
        const int64_t p = std::clamp<int64_t>((x - previousInput_) + feedback, -kHighPassLimit, kHighPassLimit);
        previousInput_ = x;
        highPass_ = p;
        // Jumps up to a new peak at once and otherwise falls by 94/32768 per frame, halving in
        // about 240 frames.
        peak_ = std::max<int64_t>(std::abs(p), (peak_ >> 15) * 32674);
        // attack_ / 32768 is the smoothing factor for both rise and fall, so a higher Attack value
        // makes the envelope follow faster.
        envelope_ = envelope_ - attack_ * (envelope_ >> 15) + attack_ * (peak_ >> 15);
        // The recharge shrinks as s grows, which keeps gain times s roughly level. With s = 64 it
        // adds 8192 per frame; an envelope >> 16 of 16383 drains half the gain, so it balances at
        // 16384 and a peak of 2^30 - 1 comes out as 8191.
        gain_ = T::sat(((static_cast<int64_t>(gain_) * (32767 - (envelope_ >> 16))) >> 15) + (s > 0 ? 16 * (32768 / s) : 0));
        const int64_t y = T::sat((p * ((gain_ * s) >> 13)) >> 24);
        // An output gain of 65534 nearly doubles y, so the result must be saturated again.
        left[n] = static_cast<int16_t>(T::sat((y * o) >> 15));
    }
    for (uint32_t n = 0; n < frames; ++n)
        right[n] = left[n];
}

} // namespace velmar::VstXEffect
