/*
 * Lowers the sample rate and bit depth by holding a pair of input samples and blending it with the
 * live input. The setter turns 0..127 values into table figures: step and mask travel together
 * through pending_, which process() polls on every frame, while the mix is a separate atomic that
 * the loop reads directly. The constructor fills live_ itself, so the loop has a usable rate
 * before anything is posted.
 */
#include "effects/CadrixFxDecimator.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// Geometric between the known rows, so the hold rate falls evenly in pitch.
const std::array<int32_t, 128> kStepTable = fitTableThroughRows(
    {{0, 1486}, {63, 6041}, {122, 18570}, {123, 23000}, {124, 30000}, {125, 39000}, {126, 50000}, {127, 65535}},
    [](int32_t v) { return static_cast<double>(v); }, [](int32_t y) { return std::log(static_cast<double>(y)); },
    [](double y) { return std::exp(y); });

} // namespace

CadrixFxDecimator::CadrixFxDecimator() : Fx16Kernel<CadrixFxDecimator>({64, 127, 0}) {
    live_ = {stepAt(127 - parameters_[0]), maskOf(parameters_[2])};
    mix_ = Fx16Tables::linear(parameters_[1]);
    reset();
}

uint16_t CadrixFxDecimator::stepAt(int index) noexcept {
    return static_cast<uint16_t>(kStepTable[std::clamp(index, 0, 127)]);
}

uint16_t CadrixFxDecimator::maskOf(int value) noexcept {
    const int v = std::clamp(value, 0, 127);
    // Example: 3 clears nothing, 4 clears one bit, 13 clears two and 111 clears twelve.
    const int clearedBits = v < 4 ? 0 : (v >= 112 ? 13 : 1 + (v - 4) / 9);
    return static_cast<uint16_t>(0xffff << clearedBits);
}

int CadrixFxDecimator::setParameter(unsigned long index, int value) {
    const int v = value & 0x7f;
    if (!storeParameter_(index, v))
        return 0;
    if (index == 1)
        mix_.store(Fx16Tables::linear(v), std::memory_order_relaxed);
    else
        pending_.post({stepAt(127 - parameters_[0]), maskOf(parameters_[2])});
    return v;
}

void CadrixFxDecimator::reset() noexcept {
    // The rate stays: a reset event must not silence the wet path until the next change.
    accumulator_ = 0;
    hold_.fill(0);
}

void CadrixFxDecimator::process(short** io, unsigned int frames) noexcept {
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        pending_.take(live_);
        accumulator_ += live_.step;
        // With step 1486 a carry comes about every 44 frames (65536 / 1486). Keeping the remainder
        // lets the fraction even out over time.
        if (accumulator_ > 0xffff) {
            accumulator_ &= 0xffff;
            // The mask is unsigned, so a masked negative sample becomes 32768 or more until the
            // cast to int16_t restores its sign: -5 gives 65531, then -5 again.
            for (int ch = 0; ch < 2; ++ch)
                hold_[ch] = static_cast<int16_t>(std::max<int32_t>(io[ch][i], -32767) & live_.mask);
        }
        const int32_t mix = mix_.load(std::memory_order_relaxed);
        for (int ch = 0; ch < 2; ++ch)
            io[ch][i] = static_cast<short>(
                Fx16Tables::clampSample(((hold_[ch] * mix) >> 15) + (((32767 - mix) * io[ch][i]) >> 15)));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
