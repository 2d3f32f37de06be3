/*
 * Filters stereo samples through a high band and then a low band, with coefficients that glide
 * instead of jumping. SetParameter() scales the two table rows in use and posts the six
 * coefficients as one set; Process() takes that set into target_, moves current_ towards it and
 * filters with current_. The two channels share the coefficients but keep their own filter memory.
 * The tables are built once, on first use, which the constructor brings about.
 */
#include "effects/CadrixFxEqualizer.h"

#include "effects/Fx16RowFit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

using Rows = std::initializer_list<std::pair<int32_t, int32_t>>;

// The known rows of each column; rows 63 to 65 are the flat centre. Between
// rows the coefficients move linearly.
std::array<CadrixFxEqualizer::Row, 128> buildTable(Rows c0, Rows c1, Rows c2) {
    // Columns are fitted one by one, then turned into rows. Value 8 lies halfway between the known
    // rows 0 and 16, so its L0 is about -15723. Known values must fit int16_t, as the cast below
    // narrows the result.
    const auto identity = [](auto x) { return static_cast<double>(x); };
    const std::array<std::array<int32_t, 128>, 3> columns = {
        fitTableThroughRows(c0, identity, identity, identity),
        fitTableThroughRows(c1, identity, identity, identity),
        fitTableThroughRows(c2, identity, identity, identity),
    };
    std::array<CadrixFxEqualizer::Row, 128> table{};
    for (size_t v = 0; v < table.size(); ++v)
        for (size_t k = 0; k < 3; ++k)
            table[v][k] = static_cast<int16_t>(columns[k][v]);
    return table;
}

// A NaN fails both range tests and the x == x test, so it comes out as 0. The limit must be
// positive.
inline float clampUnit(float x, float limit) noexcept {
    return x > limit ? limit : (x < -limit ? -limit : (x == x ? x : 0.0f));
}

// Zeroes a decaying state before it reaches the denormal range, where arithmetic can be very slow.
inline float flushTiny(float x) noexcept {
    return std::fabs(x) < 1.0e-20f ? 0.0f : x;
}

} // namespace

// For a steady input the low band's gain is about 2 * (L1 + L0) / (1 + 2 * L2), taken as fractions
// of 32768. Row 127 gives roughly 8, row 0 roughly 1/8 and the centre about 1. At the top of the
// spectrum the signs alternate and the gain stays near 1 in those rows, so a change to one column
// alone upsets this balance.
const std::array<CadrixFxEqualizer::Row, 128>& CadrixFxEqualizer::lowTable() {
    static const auto table = buildTable({{0, -15585},
                                          {16, -15862},
                                          {32, -16033},
                                          {48, -16136},
                                          {63, -16198},
                                          {64, -16198},
                                          {65, -16198},
                                          {80, -16135},
                                          {96, -16029},
                                          {112, -15851},
                                          {127, -15553}},
                                         {{0, 15763},
                                          {16, 16044},
                                          {32, 16216},
                                          {48, 16321},
                                          {63, 16384},
                                          {64, 16384},
                                          {65, 16384},
                                          {80, 16447},
                                          {96, 16552},
                                          {112, 16730},
                                          {127, 17028}},
                                         {{0, -14964},
                                          {16, -15523},
                                          {32, -15865},
                                          {48, -16073},
                                          {63, -16198},
                                          {64, -16198},
                                          {65, -16198},
                                          {80, -16198},
                                          {96, -16198},
                                          {112, -16198},
                                          {127, -16198}});
    return table;
}

// Above the centre H2 rests at 569 while H0 and H1 move; below it all three move.
const std::array<CadrixFxEqualizer::Row, 128>& CadrixFxEqualizer::highTable() {
    static const auto table = buildTable({{0, 134},
                                          {16, 198},
                                          {32, 296},
                                          {48, 418},
                                          {63, 569},
                                          {64, 569},
                                          {65, 569},
                                          {80, -1659},
                                          {96, -5759},
                                          {112, -12642},
                                          {127, -22599}},
                                         {{0, 1936},
                                          {16, 2857},
                                          {32, 4258},
                                          {48, 6014},
                                          {63, 8192},
                                          {64, 8192},
                                          {65, 8192},
                                          {80, 10421},
                                          {96, 14521},
                                          {112, 21404},
                                          {127, 31361}},
                                         {{0, -6120},
                                          {16, -5135},
                                          {32, -3637},
                                          {48, -1759},
                                          {63, 569},
                                          {64, 569},
                                          {65, 569},
                                          {80, 569},
                                          {96, 569},
                                          {112, 569},
                                          {127, 569}});
    return table;
}

// Building the tables here keeps that work out of later SetParameter() calls. Both values start at
// 0, the full cut, not at the centre 64. takeNow() has to come before Reset(), which copies
// target_ into current_; otherwise the filter would start from zero coefficients and glide up.
CadrixFxEqualizer::CadrixFxEqualizer() {
    lowTable();
    highTable();
    SetParameter(2, 0);
    SetParameter(3, 0);
    pending_.takeNow(target_);
    Reset();
}

int32_t CadrixFxEqualizer::SetParameter(uint64_t id, int32_t value) {
    if (id != 2 && id != 3)
        return 0;
    const int32_t v = value & 0x7f;
    (id == 2 ? edit1_ : edit2_) = v;
    // Both bands are read again whichever value changed, because a post carries the whole set.
    const Row& low = lowTable()[edit1_];
    const Row& high = highTable()[edit2_];
    Coefficients c;
    // Q15 to float: the centre row gives L1 = 16384 / 32768 = 0.5 and H1 = 8192 / 32768 = 0.25.
    c.vector = {low[0] / 32768.0f, low[1] / 32768.0f, low[2] / 32768.0f, high[0] / 32768.0f};
    c.pair = {high[1] / 32768.0f, high[2] / 32768.0f};
    pending_.post(c);
    return v;
}

// Ends a glide at once by jumping to the target; the channels' filter memory carries over.
void CadrixFxEqualizer::Reset() noexcept {
    current_ = target_;
}

void CadrixFxEqualizer::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

void CadrixFxEqualizer::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        pending_.take(target_);
        // At 0.003 a coefficient covers about 63 percent of its distance in 333 frames. At 1 it
        // arrives within the frame.
        const float s = fast_ ? 1.0f : 0.003f;
        for (size_t k = 0; k < 4; ++k)
            current_.vector[k] += (target_.vector[k] - current_.vector[k]) * s;
        for (size_t k = 0; k < 2; ++k)
            current_.pair[k] += (target_.pair[k] - current_.pair[k]) * s;
        const auto& [l0, l1, l2, h0] = current_.vector;
        const auto& [h1, h2] = current_.pair;

        for (int ch = 0; ch < 2; ++ch) {
            Channel& st = channels_[ch];
            // The factor is very close to 1 / 32767, so 32767 maps to about 1 and -32768 to just
            // below -1.
            const float x = static_cast<float>(io[ch][i]) * (32769.0f / 1073741824.0f);
            st.a = flushTiny(h0 * st.a + h1 * x);
            const float b = clampUnit(4.0f * (st.a - 0.9998169f * h2 * st.b), 10.0f);
            // Needs b and c of the previous frame as well as the new b, so st.b and st.c are
            // stored only afterwards. The limit of 10 bounds the feedback yet leaves room above
            // full scale; the output is cut to 1 at the end.
            const float c =
                clampUnit(2.0f * (l1 * b + 0.9998779f * l0 * st.b - 0.9998169f * l2 * st.c), 10.0f);
            st.b = flushTiny(b);
            st.c = flushTiny(c);
            io[ch][i] = static_cast<int16_t>(clampUnit(c, 1.0f) * 32767.0f);
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
