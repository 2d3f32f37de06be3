/*
 * Runs a two-integrator filter over both channels in place, with SetParameter turning the two
 * edits into table targets that Process picks up through pending_. At a segment start
 * updateSegment_ derives frequency and damping from live_, and Process then steps both once per
 * frame, after the two channels have used them. Samples are carried with 9 extra low bits; that
 * scale, the state limit and the output shift have to change together.
 */
#include "effects/CadrixFxObelinFilter.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// Shifted right by 9 this gives 32767, so a state at the limit is a full-scale output sample.
constexpr int64_t kStateLimit = 16777215;

inline int32_t clampState(int64_t x) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(x, -kStateLimit, kStateLimit));
}

// The integrators leak by about 0.9999995 per frame.
inline int64_t leak(int32_t state) noexcept {
    // Two negative factors restore the sign, and flooring after each also shrinks small values: 5
    // becomes -5 and then 4, while -5 becomes 4 and then -4. The leak alone therefore brings a
    // state to exactly 0.
    const int64_t once = (int64_t{state} * -4194303) >> 22;
    return (once * -4194303) >> 22;
}

} // namespace

// A semitone a step (geometric between the rows) up to about 100, then flattening.
const std::array<int32_t, 128>& CadrixFxObelinFilter::cutoffTable() {
    static const auto table = fitTableThroughRows(
        {{0, 2123409},
         {12, 4246816},
         {24, 8493616},
         {48, 33973138},
         {64, 85587841},
         {72, 135807536},
         {84, 271071389},
         {96, 537806354},
         {108, 1041336439},
         {112, 1278757771},
         {119, 1753878656},
         {120, 1821430768},
         {127, 1933158656}},
        [](int32_t v) { return double(v); }, [](int32_t y) { return std::log(double(y)); },
        [](double y) { return std::exp(y); });
    return table;
}

// About 2^31 (1 - ((127 - v) / 127)^2): the rows are followed along that curve.
const std::array<int32_t, 128>& CadrixFxObelinFilter::resonanceTable() {
    static const auto table = fitTableThroughRows(
        {{0, 0}, {1, 33682843}, {2, 67099419}, {64, 1618906637}, {96, 2002331893}, {127, 2147314568}},
        [](int32_t v) {
            const double d = (127.0 - v) / 127.0;
            return 1.0 - d * d;
        },
        [](int32_t y) { return double(y); }, [](double y) { return y; });
    return table;
}

CadrixFxObelinFilter::CadrixFxObelinFilter(EFilterMode mode) : mode_(mode) {
    cutoffTable();
    resonanceTable();
    SetParameter(2, 0);
    SetParameter(3, 0);
    DelayClear();
}

int32_t CadrixFxObelinFilter::SetParameter(uint64_t id, int32_t value) {
    if (id != 2 && id != 3)
        return 0;
    const int32_t v = value & 0x7f;
    (id == 2 ? edit1_ : edit2_) = v;
    Targets targets;
    targets.cutoff = cutoffTable()[edit1_];
    targets.resonance = resonanceTable()[edit2_];
    // Strong resonance lowers the input gain from 1.0 towards 0.5.
    const int64_t r = targets.resonance;
    // Up to a resonance of about 0.984 the gain stays at 0x7fff. Above that it falls: a resonance
    // of 2147314568 leaves 82 + 0x4000 = 16466, about 0.5.
    targets.inputGain =
        64 * (r >> 7) <= 1056964544 ? 0x7fff : static_cast<int32_t>((((r >> 11) & 0x3fff) ^ 0x3fff) + 0x4000);
    pending_.post(targets);
    return v;
}

void CadrixFxObelinFilter::Reset() noexcept {
    // The next segment boundary takes the targets again, which it does anyway;
    // what a reset changes is the audio state.
    DelayClear();
}

void CadrixFxObelinFilter::DelayClear() noexcept {
    channels_ = {};
}

void CadrixFxObelinFilter::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        DelayClear();
}

void CadrixFxObelinFilter::updateSegment_() noexcept {
    const int64_t b = live_.cutoff;
    // Only cutoffs above 1367566549 (about 0.64) lose resonance, by the factor 1 - 1.5 d^2. The
    // top row, 1933158656, has d at about 0.26 and keeps about 0.90 of it.
    const int64_t d = std::max<int64_t>(b - 1367566549, 0);
    // High cutoffs reduce the resonance, which keeps the filter stable near the top.
    const int64_t resonance =
        ((int64_t{1} << 24) - ((((d * d) >> 38) * 25165824) >> 24)) * (live_.resonance >> 7) >> 24;
    // In real terms damping is (1 - resonance)(1 - cutoff / 2) in Q24, and frequency, read as Q23,
    // is (1 + resonance) * cutoff.
    const int64_t damping = ((int64_t{1} << 24) - resonance) * ((int64_t{1} << 24) - (b >> 8)) >> 24;
    const int64_t frequency = ((resonance >> 1) + 0x800000) * (b >> 7) >> 24;

    // Starting from the old target drops the rounding of the last glide: a difference of 100 gives
    // a step of 1, which covers 64 in 64 frames, and the missing 36 are made up here.
    frequency_ = frequencyTarget_;
    frequencyStep_ = static_cast<int32_t>((frequency - frequencyTarget_) >> 6);
    frequencyTarget_ = static_cast<int32_t>(frequency);
    damping_ = dampingTarget_;
    dampingStep_ = static_cast<int32_t>((damping - dampingTarget_) >> 6);
    dampingTarget_ = static_cast<int32_t>(damping);
}

void CadrixFxObelinFilter::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        // Segments start on the pending block's hand-over frames, counted across calls.
        const bool segmentStart = pending_.atHandOver();
        pending_.take(live_);
        if (segmentStart)
            updateSegment_();
        for (int c = 0; c < 2; ++c) {
            Channel& st = channels_[c];
            const int64_t lowPass = leak(st.lowPass);
            const int64_t bandPass = leak(st.bandPass);
            const int64_t x = io[c][i];
            const int32_t highPass =
                clampState(((x * live_.inputGain) >> 6) - lowPass - ((bandPass * damping_) >> 23));
            // The order matters: the low-pass below integrates the band-pass value of this frame,
            // not of the previous one.
            st.bandPass = clampState(bandPass + ((int64_t{frequency_} * highPass) >> 23));
            st.lowPass = clampState(lowPass + ((int64_t{frequency_} * st.bandPass) >> 23));
            const int32_t selected = mode_ == EFilterMode::kLowPass
                                         ? st.lowPass
                                         : (mode_ == EFilterMode::kHighPass ? highPass : st.bandPass);
            io[c][i] = static_cast<int16_t>(Fx16Tables::clampSample(selected >> 9));
        }
        frequency_ += frequencyStep_;
        damping_ += dampingStep_;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
