/*
 * Runs a two-integrator filter on both channels, with coefficients derived from two 7-bit indices.
 * SetParameter and Reset look both indices up and publish the pair; Process takes the pair at a
 * 64-frame boundary, and Targets turns it into the next ramp ends. The channels share one damping
 * and one frequency ramp but keep separate band and low states.
 */
#include "pellux/effect/BastelFxObelinFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmar::pellux::effect {

namespace {
// The known rows of the two tables; the rows between are interpolated (the cutoff table by
// its semitone ratio, in the logarithm; the resonance table linearly).
constexpr dsp::Anchor kCutoffRows[] = {{0, 0.00107234}, {39, 0.0102017}, {79, 0.102648}, {111, 0.607686},
                                       {112, 0.638091}, {118, 0.781951}, {125, 0.938349}, {126, 0.955852},
                                       {127, 0.961225}, {128, 0.961225}};
constexpr dsp::Anchor kResonanceRows[] = {{0, 0.0},      {1, 0.0147016},  {40, 0.503145},
                                          {66, 0.736779}, {94, 0.906078}, {127, 0.996032}};

// Stores fractions of 1 times 2^31. Rows must stay below 1.0, because 1.0 itself would give
// 2147483648, one more than an int32_t holds.
template <size_t N>
std::array<int32_t, N> Table(const dsp::Anchor* rows, size_t count, bool logarithmic) {
    std::array<int32_t, N> t{};
    for (size_t i = 0; i < N; ++i) t[i] = int32_t(std::lround(dsp::BetweenAnchors(rows, count, double(i), logarithmic) * 2147483648.0));
    return t;
}

// 2^-31, which undoes the factor applied in Table.
constexpr float kScale = 4.656612873e-10f;
} // namespace

int32_t BastelFxObelinFilter::CutoffEntry(int index) noexcept {
    static const auto table = Table<129>(kCutoffRows, std::size(kCutoffRows), true);
    return table[size_t(std::clamp(index, 0, 128))];
}

int32_t BastelFxObelinFilter::ResonanceEntry(int index) noexcept {
    static const auto table = Table<128>(kResonanceRows, std::size(kResonanceRows), false);
    return table[size_t(std::clamp(index, 0, 127))];
}

void BastelFxObelinFilter::Targets(float b, float c, float& damping, float& frequency) noexcept {
    const float e = std::max(b - 0.6368228f, 0.0f);
    const float cc = c * (1.0f - 1.5f * e * e);
    damping = 2.0f * (1.0f - b / 2.0f) * (1.0f - cc);
    frequency = 2.0f * b * (0.5f + cc / 2.0f);
}

BastelFxObelinFilter::BastelFxObelinFilter(int mode) noexcept : mode_(mode) {
    // The tables are built here, off the render thread.
    CutoffEntry(0);
    ResonanceEntry(0);
    SetParameter(2, 0);
    SetParameter(3, 0);
}

int BastelFxObelinFilter::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = cutoffIndex_ = value & 127;
    else if (id == 3) stored = resonanceIndex_ = value & 127;
    else return 0;
    // Both values go out together whichever index changed, so the audio side takes a matching
    // pair.
    pending_.publish({float(CutoffEntry(cutoffIndex_)) * kScale, float(ResonanceEntry(resonanceIndex_)) * kScale, 1.0f});
    return stored;
}

void BastelFxObelinFilter::Reset() noexcept {
    pending_.publish({float(CutoffEntry(cutoffIndex_)) * kScale, float(ResonanceEntry(resonanceIndex_)) * kScale, 1.0f});
    frame_ = 0;
    Notify(kNotifySequenceStart);
}

void BastelFxObelinFilter::Notify(int code) noexcept {
    if (code != kNotifySequenceStart) return;
    band_[0] = band_[1] = low_[0] = low_[1] = 0.0f;
}

void BastelFxObelinFilter::Process(float** stereo, unsigned frames) noexcept {
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        // The 64-frame boundaries are counted across calls, so the ramps do not depend on the
        // block size.
        if (frame_++ % 64 == 0) {
            pending_.take(current_);
            float qt, ft;
            Targets(current_.cutoff, current_.resonance, qt, ft);
            // Each ramp starts at the previous target, not at the summed value, so rounding from
            // 64 additions cannot build up.
            q_ = qTarget_;
            f_ = fTarget_;
            qStep_ = (qt - q_) / 64.0f;
            fStep_ = (ft - f_) / 64.0f;
            qTarget_ = qt;
            fTarget_ = ft;
        }
        for (int c = 0; c < 2; ++c) {
            // The order matters: high uses last frame's band and low, band uses the new high, and
            // low uses the new band.
            const float high = std::clamp(stereo[c][n] * current_.inputGain - (band_[c] * q_ + low_[c]), -10.0f, 10.0f);
            band_[c] = std::clamp(high * f_ + band_[c], -10.0f, 10.0f);
            low_[c] = std::clamp(band_[c] * f_ + low_[c], -10.0f, 10.0f);
            // Both states fall silent together: snapping one alone would hold the other.
            if (dsp::Quiet(std::abs(band_[c]) + std::abs(low_[c])) == 0.0f) band_[c] = low_[c] = 0.0f;
            const float out = mode_ == 0 ? low_[c] : mode_ == 1 ? high : band_[c];
            stereo[c][n] = std::clamp(out, -10.0f, 10.0f);
        }
        // Stepping after the samples makes a ramp's first frame use the old target exactly.
        f_ += fStep_;
        q_ += qStep_;
    }
}

} // namespace velmar::pellux::effect
