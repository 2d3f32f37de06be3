/*
 * Sweeps a short delay per channel with a smoothed triangle and mixes the result with the input.
 * SetParameter builds a complete set of targets and posts it; Process takes it at a frame start,
 * so rate, feedback and mix change together. Feedback and mix then glide, while the LFO rate
 * switches at once. Both channels share one write position and one phase.
 */
#include "effects/CadrixFxChorusFlanger.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// The right LFO runs this share of 2^32 (about 17.5 degrees) ahead of the left.
constexpr uint32_t kRightPhaseOffset = 208732160;

int32_t smoothTriangle(int32_t previous, uint32_t phase) noexcept {
    // Read as signed, the phase has a magnitude that rises and falls once per cycle. The 64-bit
    // step is needed because -2^31 has no positive int32 counterpart.
    const int64_t magnitude = std::abs(static_cast<int64_t>(static_cast<int32_t>(phase)));
    // One-pole smoothing that keeps 8160/8192 of the old value. It settles at magnitude / 65536,
    // so the triangle spans about 0 to 32768.
    const int64_t sum =
        std::clamp<int64_t>(int64_t{previous} * 8160 + (magnitude >> 11), -2147483647, 2147483647);
    return static_cast<int32_t>(sum >> 13);
}

// Feedback of Edit2: none up to 32, then rising almost linearly to 32440/32768
// at 127. The rows are the known values; the steps between them are linear.
const std::array<int32_t, 128>& feedbackTable() {
    // Built on first use, which the constructor's SetParameter calls trigger, so Process never
    // builds it.
    static const auto table = fitTableThroughRows(
        {{0, 0}, {32, 0}, {33, 341}, {80, 16224}, {127, 32440}}, [](int32_t v) { return double(v); },
        [](int32_t y) { return double(y); }, [](double y) { return y; });
    return table;
}

} // namespace

CadrixFxChorusFlanger::CadrixFxChorusFlanger() {
    SetParameter(2, 0);
    SetParameter(3, 0);
    // Fills live_ from the posted set before Reset, which settles the glides on live_.
    pending_.takeNow(live_);
    Reset();
}

int32_t CadrixFxChorusFlanger::SetParameter(uint64_t id, int32_t value) {
    if (id != 2 && id != 3)
        return 0;
    const int32_t v = Fx16Tables::index(value);
    (id == 2 ? edit1_ : edit2_) = v;
    Targets targets;
    targets.increment = Fx16Tables::lfoRate(edit1_);
    targets.feedback = feedbackTable()[edit2_];
    // 31 gives 31744, and from 32 on the mix is full.
    targets.mix = edit2_ <= 31 ? edit2_ * 1024 : 32767;
    pending_.post(targets);
    return v;
}

void CadrixFxChorusFlanger::Reset() noexcept {
    for (auto& line : lines_)
        line.fill(0);
    triangle_ = {0, 0};
    feedback_.target = live_.feedback;
    mix_.target = live_.mix;
    feedback_.settle();
    mix_.settle();
    phase_ = 0;
}

void CadrixFxChorusFlanger::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset || kind == ETriggerType::kLfoRestart)
        Reset();
}

int32_t CadrixFxChorusFlanger::tap_(const std::array<int16_t, kLineLength>& line,
                                    int32_t triangle) const noexcept {
    const int32_t scaled = triangle * 667;
    // scaled is the sweep in Q16 samples, and 0x30000 adds a minimum of 3. A triangle of 16384
    // gives 166.75, so the tap lies 169.75 samples back.
    const int32_t p = (write_ - ((scaled + 0x30000) >> 16)) & (kLineLength - 1);
    const int32_t older = line[(p - 1) & (kLineLength - 1)];
    const int32_t fraction = scaled & 0xffff;
    // The product of two 16-bit ranges can exceed int32, hence the 64-bit step.
    int32_t wet = line[p] + static_cast<int32_t>((int64_t{older - line[p]} * fraction) >> 16);
    // Three near-unity multiplications make the wet path about -d.
    for (int k = 0; k < 3; ++k)
        wet = (wet * -32766) >> 15;
    return wet;
}

void CadrixFxChorusFlanger::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (pending_.take(live_)) {
            feedback_.target = live_.feedback;
            mix_.target = live_.mix;
        }
        const int32_t feedback = feedback_.step(fast_);
        const int32_t mix = mix_.step(fast_);
        phase_ += live_.increment;
        triangle_[0] = smoothTriangle(triangle_[0], phase_);
        triangle_[1] = smoothTriangle(triangle_[1], phase_ + kRightPhaseOffset);
        for (int c = 0; c < 2; ++c) {
            auto& line = lines_[c];
            const int32_t x = io[c][i];
            const int32_t wet = tap_(line, triangle_[c]);
            // wet is already inverted, so a positive feedback value subtracts the delayed signal.
            line[write_] = static_cast<int16_t>(Fx16Tables::clampSample(x + ((wet * feedback) >> 15)));
            io[c][i] = static_cast<int16_t>(Fx16Tables::clampSample(x + ((wet * mix) >> 15)));
        }
        write_ = (write_ + 1) & (kLineLength - 1);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
