/*
 * Mixes both channels to mono and sums four state-variable band-passes that run on that mix.
 * SetParameter computes a full set of four coefficients and posts it, so Process never sees a
 * half-updated set. Process takes it at a frame boundary, moves the current coefficients towards
 * it, and writes the clamped sum to both outputs.
 */
#include "effects/CadrixFxTalkingModulator.h"

#include "effects/Fx16Tables.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr int32_t kFixedResonator = 1331;
constexpr int32_t kStateLimit = 1073741823;
constexpr int64_t kDamping = 1241; // 1/Q, in 1/32768
constexpr int kControlPointCount = 5;
constexpr int32_t kControlPoints[kControlPointCount] = {0, 32, 64, 96, 127};
constexpr int32_t kFormantPoints[3][kControlPointCount] = {
    {4558, 3227, 3227, 1926, 1926},
    {9185, 11171, 8192, 6454, 16384},
    {17128, 17128, 16880, 16632, 21100},
};

constexpr int64_t clampState(int64_t x) noexcept {
    return std::clamp<int64_t>(x, -kStateLimit, kStateLimit);
}

// Slight leak (0.99988) keeps the resonators from ringing forever on silence.
constexpr int64_t leak(int64_t x) noexcept {
    // Two negative factors restore the sign and let both 1 and -1 fall to 0. A single positive
    // factor would leave -1 stuck there, because the shift rounds down.
    return (((x * -32766) >> 15) * -32766) >> 15;
}

} // namespace

CadrixFxTalkingModulator::CadrixFxTalkingModulator() : targets_(ComputeTargets(0, 0)) {}

CadrixFxTalkingModulator::~CadrixFxTalkingModulator() = default;

int32_t CadrixFxTalkingModulator::Formant(int formant, int32_t edit1) noexcept {
    const int32_t v = std::clamp(edit1, 0, 127);
    const int32_t* row = kFormantPoints[std::clamp(formant, 1, 3) - 1];
    int segment = 0;
    // Stops at the last segment, so 127 is handled as the end of 96..127 and gives the last point
    // exactly. That segment is 31 wide, not 32, hence the division by x1 - x0.
    while (segment < kControlPointCount - 2 && v >= kControlPoints[segment + 1])
        ++segment;
    const int32_t x0 = kControlPoints[segment];
    const int32_t x1 = kControlPoints[segment + 1];
    // Weighted sum of the two points, truncated (31 gives 3268 for formant 1).
    return (row[segment] * (x1 - v) + row[segment + 1] * (v - x0)) / (x1 - x0);
}

CadrixFxTalkingModulator::Coefficients CadrixFxTalkingModulator::ComputeTargets(int32_t edit1,
                                                                                int32_t edit2) noexcept {
    // Scale 0.25..1.5 in Q14.
    const int32_t s = ((Fx16Tables::linear(edit2 & 0x7f) * 5) >> 3) + 4096;
    // Edit1 does not move the first resonator, but the scale does: at 0.25 it is 332. The largest
    // table value, 21100, becomes 31650 at scale 1.5 and still fits Q15.
    return {(s * kFixedResonator) >> 14, (s * Formant(1, edit1 & 0x7f)) >> 14,
            (s * Formant(2, edit1 & 0x7f)) >> 14, (s * Formant(3, edit1 & 0x7f)) >> 14};
}

int32_t CadrixFxTalkingModulator::SetParameter(uint64_t id, int32_t value) {
    if (id == 2)
        edit1_.store(value & 0x7f, std::memory_order_relaxed);
    else if (id == 3)
        edit2_.store(value & 0x7f, std::memory_order_relaxed);
    else
        return 0;
    // The whole set is posted even for a change of one value, since the scale affects all four
    // coefficients.
    pending_.post(ComputeTargets(edit1_.load(std::memory_order_relaxed), edit2_.load(std::memory_order_relaxed)));
    return value & 0x7f;
}

// Clears the coefficients in use but not the targets, so after a reset the formants glide up again
// from 0.
void CadrixFxTalkingModulator::Reset() noexcept {
    current_.fill(0);
    bandPass_.fill(0);
    lowPass_.fill(0);
}

void CadrixFxTalkingModulator::UpdateTimeConstants(bool fast) noexcept {
    fast_ = fast;
}

void CadrixFxTalkingModulator::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

void CadrixFxTalkingModulator::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        pending_.take(targets_);

        // The fixed resonator follows at once; the formants glide (about 32 frames).
        for (int r = 0; r < kResonatorCount; ++r) {
            // 1010 / 32768 covers about 1/32 of the remaining distance per frame, while 32767
            // covers nearly all of it.
            const int64_t k = fast_ || r == 0 ? 32767 : 1010;
            current_[r] += k * (targets_[r] - (current_[r] >> 15));
        }

        // The average of both channels, shifted up by 14 bits. The mask drops the half of an odd
        // sum: 3 and 2 give 2 << 14.
        const int64_t in = (int64_t{left[i] + right[i]} << 13) & ~int64_t{0x3fff};
        int64_t sum = 0;
        for (int r = 0; r < kResonatorCount; ++r) {
            const int64_t h = current_[r] >> 15;
            int64_t b = leak(bandPass_[r]);
            int64_t l = leak(lowPass_[r]);
            // Order matters: the high-pass uses both old states, the band-pass the new high-pass,
            // and the low-pass the new band-pass. The small damping gives a gain of about 26 at
            // the centre frequency, so loud input can reach the state limits.
            const int64_t hp = clampState(in - (b >> 15) * kDamping - l);
            b = clampState((hp >> 15) * h + b);
            l = clampState(l + h * (b >> 15));
            bandPass_[r] = b;
            lowPass_[r] = l;
            sum += b >> 15;
        }
        // Four bands of up to 32767 each can add up to far more than 16 bits hold.
        const auto out = static_cast<int16_t>(std::clamp<int64_t>(sum, -32767, 32767));
        left[i] = out;
        right[i] = out;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
