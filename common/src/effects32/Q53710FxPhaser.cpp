/*
 * Sweeps a four-stage filter chain over the mono sum of a stereo block and writes both channels
 * back in place. SetParameter stores a clamped value; Process picks up a pending change at a store
 * step and has applyParameters_ turn the values into Q15 targets, which four glides then approach
 * sample by sample. The two lanes share those gains and one phase accumulator, and differ in a
 * fixed phase offset and their own filter state.
 */
#include "effects32/Q53710FxPhaser.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kDescriptions[] = {
    {"Manual", 0, 127, 120},    {"Mod.Freq.", 0, 127, 30}, {"Mod.Depth", 0, 127, 63},
    {"Resonance", -127, 127, 40}, {"Dry/Wet", -127, 127, 64},
};

// A stored state decays slightly on each use: two Q15 products with -32766.
inline int32_t decayed(int32_t z) noexcept {
    // The two negative factors cancel in sign and the shifts round down, so 32767 becomes 32764
    // while 1 and -1 both become 0. Quiet tails therefore die out instead of sticking at a small
    // value.
    return (((z * -32766) >> 15) * -32766) >> 15;
}

} // namespace

Q53710FxPhaser::Q53710FxPhaser() {
    SetParameter(5, 0);
    applyParameters_();
}

int32_t Q53710FxPhaser::getNumParameter() {
    return 5;
}

int32_t Q53710FxPhaser::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxPhaser::getValueExpression(int32_t id, int32_t value) {
    return id >= 1 && id <= 5 ? std::to_string(value) : std::string();
}

const ParameterDescription* Q53710FxPhaser::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 5, id);
}

const char* Q53710FxPhaser::getName() {
    return "Phaser";
}

uint64_t Q53710FxPhaser::getMemorySize() {
    return 0;
}

int32_t Q53710FxPhaser::SetParameter(int32_t id, int32_t value) {
    return T::setDescribed(parameters_, kDescriptions, id, value);
}

void Q53710FxPhaser::applyParameters_() noexcept {
    const int32_t a = (T::linear(parameters_.get(1)) * 32767) >> 15;
    manual_.target = (a * a) >> 15;
    lfoIncrement_ = T::lfoIncrement(parameters_.get(2));
    depth_.target = (T::linear(parameters_.get(3)) * 16102) >> 15;
    const int32_t resonance = parameters_.get(4);
    // The factor 32440 limits the feedback gain to 32439 of 32768, about 0.99, which keeps the
    // loop below unity. The curve is read by magnitude, so the sign is put back afterwards.
    const int32_t curve = (T::inverseSquare(std::abs(resonance)) * 32440) >> 15;
    resonance_.target = resonance < 0 ? -curve : curve;
    const int32_t mix = parameters_.get(5);
    dryWet_.target = mix < 0 ? -T::linear(-mix) : T::linear(mix);
}

void Q53710FxPhaser::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxPhaser::Reset() {
    // Pending values are applied first so that the glides settle on the new targets, not on the
    // old ones.
    if (parameters_.takeChange())
        applyParameters_();
    lanes_ = {};
    lfoPhase_ = 0;
    for (Glide* g : {&dryWet_, &resonance_, &depth_, &manual_})
        g->settle();
}

void Q53710FxPhaser::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* out[2] = {io[0], io[1]};
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        const int32_t manual = manual_.step(immediate_);
        const int32_t depth = depth_.step(immediate_);
        const int32_t resonance = static_cast<int32_t>(-resonance_.step(immediate_));
        const int32_t m = dryWet_.step(immediate_);
        lfoPhase_ += lfoIncrement_;

        // Both input channels are read here, before lane 0 overwrites its channel in place.
        const int32_t x = (out[0][n] + out[1][n]) >> 1;
        const int32_t dry = ((32767 - std::abs(m)) * x) >> 15;
        for (size_t lane = 0; lane < 2; ++lane) {
            const uint32_t phase = lfoPhase_ + (lane == 0 ? 0u : kRightLaneOffset);
            // Widened to 64 bits because the magnitude of the most negative phase does not fit in
            // int32. It shifts down to 32768, hence the cap at 32767.
            const int64_t magnitude = std::abs(static_cast<int64_t>(static_cast<int32_t>(phase))) >> 16;
            const int32_t tri = static_cast<int32_t>(std::min<int64_t>(magnitude, 32767));
            // The triangle is never negative, so Manual is the upper end of the sweep and depth
            // only lowers the coefficient from there.
            const int32_t a = manual - ((tri * depth) >> 15);

            std::array<int32_t, 5>& z = lanes_[lane].state;
            // The stages overwrite z in order, yet each also needs its input and output of the
            // previous sample, so those are kept in a copy. Feedback likewise uses the old second
            // stage, one sample late.
            const std::array<int32_t, 5> old = z;
            z[0] = T::sat(x + ((old[2] * resonance) >> 15));
            for (size_t stage = 1; stage <= 4; ++stage) {
                const int64_t value = decayed(old[stage - 1]) + ((static_cast<int64_t>(a) * decayed(old[stage])) >> 15) -
                                      ((static_cast<int64_t>(a) * z[stage - 1]) >> 15);
                z[stage] = T::sat(value);
            }
            out[lane][n] = static_cast<int16_t>(T::sat(dry + ((z[4] * m) >> 15)));
        }
    }
}

} // namespace velmar::VstXEffect
