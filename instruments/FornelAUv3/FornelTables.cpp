#include "FornelTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmar::sorvik::plugin::fornel {

namespace {

// Fills a table between given points by interpolating in a monotone warped domain:
// log for values that fall or rise exponentially.
template <size_t N> void geometric(std::array<int32_t, N>& t, int from, int to, double a, double b) {
    for (int i = from; i <= to; ++i) {
        const double w = to == from ? 0.0 : double(i - from) / double(to - from);
        t[size_t(i)] = int32_t(std::lround(a * std::pow(b / a, w)));
    }
}

// The semitones a PITCH EG INT step means.
double depthSemitones(int v) {
    const int a = std::abs(v);
    double s = a <= 50 ? a * 0.01 : a <= 60 ? 0.5 + (a - 50) * 0.05 : 1.0 + (a - 60) * 0.2;
    return v < 0 ? -s : s;
}

FornelTables build() {
    FornelTables t;
    for (int i = 0; i < 256; ++i) {
        t.pitchCoarse[size_t(i)] = int32_t(std::lround(8192.0 * std::pow(2.0, (i - 128) / 12.0)));
        t.pitchFine[size_t(i)] = int32_t(std::lround(65536.0 * (std::pow(2.0, i / 3072.0) - 1.0)));
    }

    // Envelope rates: 65,535 at time 0 to 12 at 99.
    t.envelopeRate[0] = 65535;
    t.envelopeRate[1] = 63412;
    t.envelopeRate[2] = 61288;
    geometric(t.envelopeRate, 3, 96, 57184.0, 28.0);
    t.envelopeRate[97] = 21;
    t.envelopeRate[98] = 16;
    t.envelopeRate[99] = 12;

    // Decay factors through the given points, interpolated on the log of the time constant.
    static constexpr int kDecayTimes[] = {0, 10, 20, 50, 80, 99};
    static constexpr double kDecayValues[] = {1024, 7019, 21448, 56992, 64402, 65486};
    for (size_t p = 0; p + 1 < std::size(kDecayTimes); ++p) {
        const double a = std::log(-std::log(kDecayValues[p] / 65536.0));
        const double b = std::log(-std::log(kDecayValues[p + 1] / 65536.0));
        for (int i = kDecayTimes[p]; i <= kDecayTimes[p + 1]; ++i) {
            const double w = double(i - kDecayTimes[p]) / double(kDecayTimes[p + 1] - kDecayTimes[p]);
            t.decayFactor[size_t(i)] = int32_t(std::lround(65536.0 * std::exp(-std::exp(a + (b - a) * w))));
        }
    }

    // Depths follow the PITCH EG INT texts: a cent a step up to 0.50, 99 = 2,254, 115 = 3,074.
    for (int v = -115; v <= 115; ++v)
        t.pitchDepth[size_t(v + 115)] = int32_t(std::lround(depthSemitones(v) * 256.17));

    // Velocity gain: 240 at 0, 8,498 at 128, 28,111 at 192, 54,676 at 240, 65,535 at 255.
    geometric(t.velocityCurve, 0, 128, 240.0, 8498.0);
    geometric(t.velocityCurve, 128, 192, 8498.0, 28111.0);
    geometric(t.velocityCurve, 192, 240, 28111.0, 54676.0);
    geometric(t.velocityCurve, 240, 255, 54676.0, 65535.0);
    for (int c = -99; c <= 99; ++c)
        t.levelCorrection[size_t(c + 99)] = int32_t(std::max(98L, std::lround(32768.0 * (1.0 + c / 99.3))));

    // One-pole coefficients exp(-2 pi f / 44,100) with f exponential in the position, through
    // 32,666 at 0 and 26,914 at 256; 511 and beyond open.
    const double f0 = -std::log(32666.0 / 32768.0) * 44100.0 / (2.0 * std::numbers::pi);
    const double f256 = -std::log(26914.0 / 32768.0) * 44100.0 / (2.0 * std::numbers::pi);
    for (int i = 0; i < 513; ++i) {
        const double f = f0 * std::pow(f256 / f0, i / 256.0);
        t.filterCoefficient[size_t(i)] =
            i >= 511 ? 0 : int32_t(std::lround(32768.0 * std::exp(-2.0 * std::numbers::pi * f / 44100.0)));
    }
    t.filterCoefficient[0] = 32666;
    t.filterCoefficient[256] = 26914;

    // Resonance limit over k / 1,024: 0 for the open filter, 32,767 in the middle, 13,107 at
    // the lowest cutoff.
    for (int i = 0; i < 34; ++i) {
        double v;
        if (i <= 16)
            v = 32767.0 * std::sin(std::numbers::pi / 2.0 * i / 16.0);
        else
            v = 32767.0 + (13107.0 - 32767.0) * (i - 16) / (31.9 - 16.0);
        t.resonanceLimit[size_t(i)] = int32_t(std::lround(std::clamp(v, 13107.0, 32767.0)));
    }
    t.resonanceLimit[0] = 0;
    // Gain compensation: 13,107 without feedback to 3,640 at full feedback.
    geometric(t.resonanceGain, 0, 32, 13107.0, 3640.0);

    for (int i = 0; i < 128; ++i) {
        const double a = std::numbers::pi / 2.0 * std::min(i, 126) / 126.0;
        t.panGains[size_t(i)] = {int32_t(std::lround(32767.0 * std::cos(a))), int32_t(std::lround(32767.0 * std::sin(a)))};
    }
    t.panGains[63] = {23130, 23130};
    t.panGains[126] = t.panGains[127] = {0, 32767};

    static constexpr int32_t kFirstSteps[] = {15, 20, 26, 33, 41};
    std::copy(std::begin(kFirstSteps), std::end(kFirstSteps), t.lfoStep.begin());
    geometric(t.lfoStep, 4, 98, 41.0, 22020.0);
    t.lfoStep[99] = 27525;

    t.lfoFadeRate[0] = 32767;
    t.lfoFadeRate[1] = 4470;
    geometric(t.lfoFadeRate, 2, 99, 3829.0, 48.0);

    static constexpr int32_t kFirstRates[] = {0, 2048, 1792, 944, 896};
    std::copy(std::begin(kFirstRates), std::end(kFirstRates), t.portamentoRate.begin());
    geometric(t.portamentoRate, 4, 72, 896.0, 32.0);
    geometric(t.portamentoRate, 72, 122, 32.0, 1.0);
    for (int i = 122; i < 128; ++i)
        t.portamentoRate[size_t(i)] = 1;

    for (int i = 0; i <= 64; ++i)
        t.sineQuarter[size_t(i)] = int32_t(std::lround(32767.0 * std::sin(std::numbers::pi / 2.0 * i / 64.0)));
    // "Guitar": a fundamental with a strong, slightly shifted second and third harmonic.
    double peak = 0.0;
    std::array<double, 257> g{};
    for (int i = 0; i <= 256; ++i) {
        const double x = 2.0 * std::numbers::pi * i / 256.0;
        g[size_t(i)] = std::sin(x) + 0.45 * std::sin(2.0 * x + 0.6) + 0.25 * std::sin(3.0 * x + 1.1);
        peak = std::max(peak, std::abs(g[size_t(i)]));
    }
    for (int i = 0; i <= 256; ++i)
        t.guitar[size_t(i)] = int32_t(std::lround(32767.0 * g[size_t(i)] / peak));
    t.guitar[256] = t.guitar[0];
    for (int i = 0; i <= 128; ++i)
        t.expo[size_t(i)] = int32_t(std::lround(32767.0 * (std::exp(4.0 * i / 128.0) - 1.0) / (std::exp(4.0) - 1.0)));

    // Start delays in 2 ms: 0-25 by 1, 30-100 by 5, 125-500 by 25, 550-2,500 by 50, KeyOff.
    size_t n = 0;
    for (int v = 0; v <= 25; ++v)
        t.delayTable[n++] = v;
    for (int v = 30; v <= 100; v += 5)
        t.delayTable[n++] = v;
    for (int v = 125; v <= 500; v += 25)
        t.delayTable[n++] = v;
    for (int v = 550; v <= 2500; v += 50)
        t.delayTable[n++] = v;
    t.delayTable[n++] = -1;
    return t;
}

} // namespace

const FornelTables& FornelTables::Get() {
    static const FornelTables tables = build();
    return tables;
}

} // namespace velmar::sorvik::plugin::fornel
