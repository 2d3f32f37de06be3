#include "pellux/effect/BastelFxTalkingModulator.h"

#include <algorithm>

namespace velmar::pellux::effect {

namespace {
constexpr int kNodes[5] = {0, 32, 64, 96, 127};
constexpr int kTables[3][5] = {{4558, 3227, 3227, 1926, 1926}, {9185, 11171, 8192, 6454, 16384}, {17128, 17128, 16880, 16632, 21100}};
} // namespace

int BastelFxTalkingModulator::VowelTable(int table, int formant) noexcept {
    const int v = std::clamp(formant, 0, 127);
    int a = 0;
    while (a < 3 && v > kNodes[a + 1]) ++a;
    const int* t = kTables[table];
    const double value = t[a] + double(t[a + 1] - t[a]) * (v - kNodes[a]) / (kNodes[a + 1] - kNodes[a]);
    return int(std::floor(value));
}

BastelFxTalkingModulator::Bands BastelFxTalkingModulator::CoefficientsFor(int formant, int offset) noexcept {
    const float s = 0.125f + 0.625f * float(dsp::Linear7(offset)) / 32768.0f;
    return {2.0f * s * 0.040618896f, 2.0f * s * float(VowelTable(0, formant)) / 32768.0f,
            2.0f * s * float(VowelTable(1, formant)) / 32768.0f, 2.0f * s * float(VowelTable(2, formant)) / 32768.0f};
}

BastelFxTalkingModulator::BastelFxTalkingModulator() noexcept {
    SetParameter(2, 0);
    SetParameter(3, 0);
}

int BastelFxTalkingModulator::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = formant_ = value % 128;
    else if (id == 3) stored = offset_ = value % 128;
    else return 0;
    pending_.publish(CoefficientsFor(formant_, offset_));
    return stored;
}

void BastelFxTalkingModulator::Reset() noexcept {
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < kBands; ++k) value_[c][k] = bp_[c][k] = lp_[c][k] = 0.0f;
    }
}

void BastelFxTalkingModulator::Process(float** stereo, unsigned frames) noexcept {
    constexpr float leak = 0.9998779f;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        if (n % 64 == 0) pending_.take(target_);
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][n];
            float sum = 0.0f;
            for (int k = 0; k < kBands; ++k) {
                const float b = (k == 0 || immediate) ? 1.0f : kBandGlide;
                value_[c][k] = target_[size_t(k)] * b + value_[c][k] * (1.0f - b);
                const float coef = value_[c][k];
                const float h = std::clamp(0.5f * x - 0.037872314f * (leak * bp_[c][k]) - leak * lp_[c][k], -10.0f, 10.0f);
                bp_[c][k] = std::clamp(leak * bp_[c][k] + coef * h, -10.0f, 10.0f);
                lp_[c][k] = std::clamp(leak * lp_[c][k] + coef * bp_[c][k], -10.0f, 10.0f);
                if (dsp::Quiet(std::abs(bp_[c][k]) + std::abs(lp_[c][k])) == 0.0f) bp_[c][k] = lp_[c][k] = 0.0f;
                sum = std::clamp(sum + bp_[c][k], -10.0f, 10.0f);
            }
            stereo[c][n] = sum;
        }
    }
}

} // namespace velmar::pellux::effect
