/*
 * Filters each channel with the high-gain row first and the low-gain row second, in place.
 * SetParameter() builds a full set of six coefficients and publishes it; Process() picks it up
 * into target_ and glides value_ after it. Until Process() has taken a set, target_ is all zero,
 * so a Reset() before that copies zeros.
 */
#include "pellux/effect/BastelFxEQ.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

namespace {
// The known rows of the two tables, one anchor list per coefficient; rows 62 to 66 are the flat
// setting, and the third coefficient of each table keeps its flat value from row 62 up. The rows
// between are interpolated linearly and rounded.
constexpr dsp::Anchor kL0[] = {{0, -15585}, {32, -16033}, {62, -16198}, {66, -16198}, {96, -16029}, {127, -15553}};
constexpr dsp::Anchor kL1[] = {{0, 15763}, {32, 16216}, {62, 16384}, {66, 16384}, {96, 16552}, {127, 17028}};
constexpr dsp::Anchor kL2[] = {{0, -14964}, {32, -15865}, {62, -16198}, {127, -16198}};
constexpr dsp::Anchor kH0[] = {{0, 134}, {32, 296}, {62, 569}, {66, 569}, {96, -5759}, {127, -22599}};
// Gain 16 lies halfway between rows 0 and 32, so this list gives (1936 + 4258) / 2 = 3097.
constexpr dsp::Anchor kH1[] = {{0, 1936}, {32, 4258}, {62, 8192}, {66, 8192}, {96, 14521}, {127, 31361}};
constexpr dsp::Anchor kH2[] = {{0, -6120}, {32, -3637}, {62, 569}, {127, 569}};

template <size_t A, size_t B, size_t C>
BastelFxEQ::Row RowOf(const dsp::Anchor (&a)[A], const dsp::Anchor (&b)[B], const dsp::Anchor (&c)[C], int gain) noexcept {
    // The list lengths come from the array types, so a list can gain or lose anchors without other
    // edits.
    auto at = [&](const dsp::Anchor* rows, size_t n) { return int(std::lround(dsp::BetweenAnchors(rows, n, gain, false))); };
    return {at(a, A), at(b, B), at(c, C)};
}
} // namespace

BastelFxEQ::Row BastelFxEQ::LowRow(int gain) noexcept { return RowOf(kL0, kL1, kL2, gain & 127); }
BastelFxEQ::Row BastelFxEQ::HighRow(int gain) noexcept { return RowOf(kH0, kH1, kH2, gain & 127); }

BastelFxEQ::BastelFxEQ() noexcept {
    // Gain 0 is the deepest cut, not the neutral setting.
    SetParameter(2, 0);
    SetParameter(3, 0);
}

int BastelFxEQ::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = low_ = value % 128;
    else if (id == 3) stored = high_ = value % 128;
    else return 0;
    // Both rows are rebuilt whichever gain changed, so a published set always matches the stored
    // pair.
    const Row l = LowRow(low_), h = HighRow(high_);
    Coefficients c;
    for (int i = 0; i < 3; ++i) {
        c[size_t(i)] = float(l[size_t(i)]) / 32768.0f;
        c[size_t(i + 3)] = float(h[size_t(i)]) / 32768.0f;
    }
    pending_.publish(c);
    return stored;
}

void BastelFxEQ::Reset() noexcept {
    value_ = target_;
    for (int c = 0; c < 2; ++c) a_[c] = b_[c] = c_[c] = 0.0f;
}

void BastelFxEQ::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        // n restarts with each call, so frame 0 always checks for a new set, even in blocks
        // shorter than 64 frames.
        if (n % 64 == 0) pending_.take(target_);
        for (size_t j = 0; j < 6; ++j) dsp::Glide(value_[j], target_[j], k);
        const auto& v = value_;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][n];
            a_[c] = dsp::Quiet(v[3] * a_[c] + v[4] * x);
            // Keeps the previous b_ before the next line overwrites it; the low section needs both
            // the old and the new value.
            const float b = 0.9998779f * b_[c];
            b_[c] = dsp::Quiet(std::clamp(4.0f * (a_[c] - 0.99993896f * v[5] * b), -10.0f, 10.0f));
            // The factor 2 undoes the table scale, where 16384 reads as 0.5. At the lowest
            // frequencies this section runs from about an eighth at gain 0 to nearly eight at 127.
            const float y = std::clamp(2.0f * (v[0] * b + v[1] * b_[c] - 0.99993896f * 0.9998779f * v[2] * c_[c]), -10.0f, 10.0f);
            c_[c] = dsp::Quiet(y);
            stereo[c][n] = y;
        }
    }
}

} // namespace velmar::pellux::effect
