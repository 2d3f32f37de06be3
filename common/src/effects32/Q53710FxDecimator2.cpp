/*
 * Repeats held stereo samples at a reduced rate and mixes them with the live input in place.
 * Process adds an increment to a 16-bit phase and captures both channels when it overflows;
 * between captures the held pair keeps sounding. SetParameter just stores a value, and the render
 * loop turns it into the active increment and mask at a step of the parameter store.
 */
#include "effects32/Q53710FxDecimator2.h"

#include "effects32/Q53710FxTables.h"

#include <sstream>

namespace velmar::VstXEffect::Decimator2Impl {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kDescriptions[] = {
    {"Frequency", 0, 127, 64},
    {"Dry/Wet", 0, 127, 127},
    {"Bit", 0, 127, 0},
};

} // namespace

// 1486 + 17084 (i / 122)^2 up to 122, then five fixed steps to the full rate.
const std::array<uint16_t, 128> Q53710FxDecimator2::kRateTable = [] {
    std::array<uint16_t, 128> t{};
    for (int64_t i = 0; i <= 122; ++i)
        t[i] = static_cast<uint16_t>(1486 + 17084 * i * i / (122 * 122));
    t[123] = 23000;
    t[124] = 30000;
    t[125] = 39000;
    t[126] = 50000;
    t[127] = 65535;
    return t;
}();

Q53710FxDecimator2::Q53710FxDecimator2() = default;

int32_t Q53710FxDecimator2::getNumParameter() {
    return 3;
}

int32_t Q53710FxDecimator2::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxDecimator2::getValueExpression(int32_t id, int32_t value) {
    const int32_t v = value & 127;
    if (id == 1) {
        std::ostringstream text;
        // The factor is 44100 / 65535, so entry 65535 reads as 44100 and entry 1486 as about 1000.
        // The table is indexed from its end, so a higher Frequency value means a lower rate.
        text << static_cast<float>(kRateTable[127 - v]) * 0.67292285f;
        return text.str();
    }
    if (id == 3)
        return std::to_string(T::bitsKept(v));
    return std::to_string(value);
}

const ParameterDescription* Q53710FxDecimator2::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 3, id);
}

const char* Q53710FxDecimator2::getName() {
    return "Q53710FxDecimator2";
}

uint64_t Q53710FxDecimator2::getMemorySize() {
    return 0;
}

int32_t Q53710FxDecimator2::SetParameter(int32_t id, int32_t value) {
    const int32_t v = value & 127;
    return parameters_.set(id, v) ? v : 0;
}

void Q53710FxDecimator2::UpdateTimeConstants(bool) {}

void Q53710FxDecimator2::Reset() {
    heldLeft_ = 0;
    heldRight_ = 0;
    holdPhase_ = 0;
}

void Q53710FxDecimator2::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    int32_t wet = T::linear(parameters_.get(2));
    for (uint32_t i = 0; i < frames; ++i) {
        takeEvents_(i);
        if (parameters_.atStep() && parameters_.takeChange()) {
            increment_ = kRateTable[127 - T::index(parameters_.get(1))];
            // Subtracting 65536 turns a 16-bit mask with its top bit set into a negative int32:
            // 0xFFF0 becomes -16, which holds 100 as 96 and -100 as -112.
            mask_ = static_cast<int32_t>(T::bitMask(parameters_.get(3))) - 65536;
        }
        // Dry/Wet acts on the next sample, unsmoothed.
        wet = T::linear(parameters_.get(2));
        // The sum needs 32 bits to show the carry out of the 16-bit phase. The remainder stays in
        // holdPhase_, which gives fractional hold lengths on average; after Reset, increment 6041
        // first captures on the 11th frame (11 x 6041 = 66451).
        const uint32_t phase = static_cast<uint32_t>(holdPhase_) + increment_;
        holdPhase_ = static_cast<uint16_t>(phase);
        if (phase > 0xffffu) {
            // The Bit mask reduces the held samples as the mono decimator does.
            heldLeft_ = T::sat(left[i] & mask_);
            heldRight_ = T::sat(right[i] & mask_);
        }
        const int32_t dry = 32767 - wet;
        left[i] = static_cast<int16_t>(T::sat(((heldLeft_ * wet) >> 15) + ((dry * left[i]) >> 15)));
        right[i] = static_cast<int16_t>(T::sat(((heldRight_ * wet) >> 15) + ((dry * right[i]) >> 15)));
    }
}

} // namespace velmar::VstXEffect::Decimator2Impl
