/*
 * Turns the switch settings into a table row, builds nine bell filters from it and runs the mid
 * signal through them in series. SetParameter stores a switch and calls update_, which derives the
 * targets; Process glides the working values towards them and writes one result to both channels.
 * A new combination skips the glide, because update_ copies the targets and clears the filter
 * histories at once. Process relies on what update_ derived, so a change to params_ must be
 * followed by that call.
 */
#include "pellux/effect/BastelFxClavEQ.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect::ClavEQImpl {

namespace {
// The row is the combination built in update_ and the column the section. The three tables must
// stay aligned, because Section reads the same cell of each. Rows 6, 8 and 14 share their first
// seven sections and differ only in the last two.
constexpr float kFrequency[16][9] = {
    {11999, 4420, 1628, 599, 221, 81, 30, 3000, 500},  {27, 2872, 7390, 794, 240, 1119, 89, 3500, 500},
    {240, 27, 511, 2683, 1225, 14508, 66, 900, 500},   {28, 513, 318, 3637, 10227, 988, 58, 900, 500},
    {18, 485, 2362, 134, 2683, 49, 16341, 3000, 200},  {303, 24, 3761, 8965, 55, 1041, 709, 2100, 200},
    {23, 364, 7283, 560, 2049, 49, 14529, 1200, 100},  {24, 134, 514, 3738, 7283, 988, 50, 3000, 100},
    {23, 364, 7283, 560, 2049, 49, 14529, 7000, 1500}, {291, 3845, 25, 1979, 7283, 54, 554, 3500, 1500},
    {24, 364, 569, 5553, 1869, 80, 16746, 1100, 3000}, {567, 29, 1240, 2683, 13216, 129, 290, 1000, 2500},
    {161, 435, 1029, 3819, 41, 134, 14782, 3000, 100}, {3679, 132, 364, 7877, 42, 1059, 817, 2000, 400},
    {23, 364, 7283, 560, 2049, 49, 14529, 3000, 500},  {11999, 4420, 1628, 599, 221, 81, 30, 3000, 500}};
constexpr float kGain[16][9] = {
    {0, 0, 0, 0, 0, 0, 0, -36, -36},                   {10, 0.4f, -0.8f, -1.8f, -2.5f, -3.6f, -21.8f, 6, -15},
    {9.1f, 7.1f, 3.6f, 2.7f, -7.3f, -8.7f, -24.1f, 9, -12}, {8.9f, 5.9f, 5.9f, 2.3f, -2, -8.4f, -21.3f, 9, -12},
    {9.2f, 5, 2.9f, 1.3f, -6.6f, -12.1f, -15.2f, -6, -12}, {11.5f, 7.3f, 4.9f, -0.9f, -7.1f, -9.1f, -9.1f, -12, -12},
    {10.9f, 6.4f, 4.5f, 2.6f, -6.8f, -8.1f, -11.7f, -6, -6}, {6.1f, 2.9f, 2.7f, 1.4f, -0.5f, -1.4f, -5.4f, 0, -8},
    {10.9f, 6.4f, 4.5f, 2.6f, -6.8f, -8.1f, -11.7f, -12, -12}, {3.9f, 3.8f, 2.4f, -1.7f, -2.2f, -3.4f, -18.4f, 6, -15},
    {4.5f, 4.5f, 3.4f, -3, -3, -4.5f, -8.4f, 6, -6},   {7.8f, 6.1f, 1.8f, 0.6f, -0.1f, -7.2f, -8.5f, 6, -12},
    {9.9f, -2.5f, -5.1f, -5.3f, -5.5f, -8.1f, -17, -6, 0}, {6.5f, 6.4f, 6.3f, 1.5f, -4.6f, -8.5f, -9.3f, -12, 0},
    {10.9f, 6.4f, 4.5f, 2.6f, -6.8f, -8.1f, -11.7f, -6, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr float kQ[16][9] = {
    {1, 1, 1, 1, 1, 1, 1, 0.1f, 0.1f},                  {1.5f, 1.5f, 0.2f, 2.7f, 1, 1.4f, 1.6f, 1.5f, 1},
    {0.1f, 1.6f, 1.5f, 0.8f, 0.2f, 0.2f, 1.8f, 1.5f, 1}, {1.4f, 1.5f, 0.1f, 0.2f, 0.4f, 0.4f, 1.9f, 1.5f, 1},
    {0.4f, 1.4f, 0.9f, 0.3f, 0.1f, 1.1f, 0.1f, 4, 1},    {0.4f, 2.8f, 0.7f, 0.1f, 0.3f, 1.8f, 0.3f, 3, 1},
    {4, 0.2f, 0.2f, 2.8f, 0.2f, 0.3f, 0.3f, 3, 1},       {2.6f, 0.5f, 1.3f, 0.3f, 0.6f, 0.2f, 0.3f, 1, 2},
    {4, 0.2f, 0.2f, 2.8f, 0.2f, 0.3f, 0.3f, 0.4f, 0.7f}, {1.1f, 0.4f, 0.1f, 0.2f, 0.5f, 0.6f, 2.4f, 1.5f, 0.5f},
    {2.4f, 0.1f, 2.4f, 0.8f, 0.1f, 0.2f, 0.3f, 1, 2},    {1.6f, 0.1f, 0.9f, 0.7f, 0.8f, 0.1f, 2.4f, 1, 4},
    {0.1f, 0.2f, 1.3f, 0.3f, 1.3f, 0.5f, 0.2f, 1, 1},    {1, 0.2f, 0.5f, 0.7f, 0.3f, 1.5f, 0.2f, 2, 1},
    {4, 0.2f, 0.2f, 2.8f, 0.2f, 0.3f, 0.3f, 3, 1},       {1, 1, 1, 1, 1, 1, 1, 1, 1}};

void GlideSection(dsp::Biquad& v, const dsp::Biquad& t, float u) noexcept {
    dsp::Glide(v.b0, t.b0, u);
    dsp::Glide(v.b1, t.b1, u);
    dsp::Glide(v.b2, t.b2, u);
    dsp::Glide(v.a1, t.a1, u);
    dsp::Glide(v.a2, t.a2, u);
}
} // namespace

// The indices are not checked: combination must be 0..15 and section 0..8, which update_
// guarantees.
dsp::Biquad BastelFxClavEQ::Section(int combination, int section) noexcept {
    return dsp::Bell(kFrequency[combination][section], kGain[combination][section], kQ[combination][section]);
}

BastelFxClavEQ::BastelFxClavEQ() noexcept {
    update_();
    Reset();
}

int BastelFxClavEQ::SetParameter(int id, int value) noexcept {
    if (id < 2 || id > 6) return value;
    params_[id - 2] = dsp::Quantise(value, 2) > 0 ? 1 : 0;
    update_();
    return params_[id - 2];
}

void BastelFxClavEQ::update_() noexcept {
    // The tone switches form a binary number with id 2 as the lowest bit: ids 2 and 4 on give 1 +
    // 4 = 5, hence row 5.
    const int c = params_[0] + 2 * params_[1] + 4 * params_[2] + 8 * params_[3];
    active_ = c != 15;
    saturate_ = params_[4] == 1;
    // With the four tone switches off the signal is also lowered by 36 dB: 10^(-36/20) is 0.01585.
    gainTarget_ = c == 0 ? 0.0158489291f : 1.0f;
    for (int s = 0; s < kSections; ++s) target_[s] = Section(c, s);
    // combination_ starts at -1, so the constructor's call takes this branch. Flipping only the
    // saturation switch leaves c unchanged and keeps the filter histories.
    if (c != combination_) {
        combination_ = c;
        gain_ = gainTarget_;
        std::copy(std::begin(target_), std::end(target_), value_);
        for (auto& st : state_) st = {};
    }
}

void BastelFxClavEQ::Reset() noexcept {
    gain_ = gainTarget_;
    std::copy(std::begin(target_), std::end(target_), value_);
    for (auto& st : state_) st = {};
}

void BastelFxClavEQ::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        dsp::Glide(gain_, gainTarget_, u);
        for (int s = 0; s < kSections; ++s) GlideSection(value_[s], target_[s], u);
        // Events are scanned and glides advanced before this test, so both go on during bypass.
        if (!active_) continue;
        const float m = (stereo[0][n] + stereo[1][n]) * 0.5f;
        // Any non-zero mid sample sets the factor to 1; on zero samples it decays, reaching about
        // 0.1 after 44100 frames. It scales each section's output before that is stored, so the
        // recursion dies away in silence.
        present_ = m != 0.0f ? 1.0f : present_ * 0.999947786f;
        float y = m * gain_;
        for (int s = 0; s < kSections; ++s) {
            dsp::BiquadState& st = state_[s];
            const dsp::Biquad& c = value_[s];
            const float out = present_ * (c.b0 * y + c.b1 * st.x1 + c.b2 * st.x2 - c.a1 * st.y1 - c.a2 * st.y2);
            st.x2 = st.x1;
            st.x1 = y;
            st.y2 = st.y1;
            st.y1 = out;
            y = out;
        }
        if (saturate_) {
            if (y >= 0.0f) {
                // The curve is 1 - (1 - y)^5, mirrored for negative input: 0.5 gives 1 - 0.03125 =
                // 0.96875. Limiting t to 0 holds anything beyond full scale at exactly 1 or -1.
                const float t = y > 1.0f ? 0.0f : 1.0f - y;
                y = 1.0f - t * t * t * t * t;
            } else {
                const float t = y < -1.0f ? 0.0f : y + 1.0f;
                y = t * t * t * t * t - 1.0f;
            }
        }
        stereo[0][n] = stereo[1][n] = y;
    }
}

} // namespace velmar::pellux::effect::ClavEQImpl
