// Dallow's own multisounds played through the tone generator: every pitched source sounds
// at the pitch of the key it plays, low, mid and high on the keyboard, across its zones
// (the ensembles, whose voices are detuned, on average).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "DallowAUv3/DallowTG.h"
#include "DallowMultiSounds.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "TempDir.h"

using namespace velmar::sorvik::plugin;
using dallow::DallowTG;
namespace sounds = velmar::sorvik::tools::dallow;

namespace {

constexpr double kRate = 44100.0;

// Frequency near f0 from the phase advance of its component between two windows.
double frequencyNear(const std::vector<float>& x, size_t start, double f0)
{
    const size_t n = 8192;
    auto component = [&](size_t from) {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            sum += double(x[from + i]) * w * std::polar(1.0, -2.0 * std::numbers::pi * f0 * double(from + i) / kRate);
        }
        return sum;
    };
    const double advance = std::arg(component(start + n) / component(start));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

// Frequency of the period near sr / f0 that best repeats the signal over [start, start + n):
// the mean pitch of a detuned ensemble, whose components beat too slowly for one window.
double periodFrequency(const std::vector<float>& x, size_t start, size_t n, double f0)
{
    const double period = kRate / f0;
    auto correlation = [&](int lag) {
        double sum = 0.0, a = 0.0, b = 0.0;
        for (size_t i = start; i < start + n; ++i) {
            sum += double(x[i]) * double(x[i + size_t(lag)]);
            a += double(x[i]) * double(x[i]);
            b += double(x[i + size_t(lag)]) * double(x[i + size_t(lag)]);
        }
        return sum / std::sqrt(a * b + 1e-30);
    };
    int best = int(period);
    double bestValue = -2.0;
    for (int lag = int(period * 0.95); lag <= int(period * 1.05) + 1; ++lag)
        if (const double c = correlation(lag); c > bestValue) {
            bestValue = c;
            best = lag;
        }
    const double l = correlation(best - 1), r = correlation(best + 1);
    const double shift = 0.5 * (l - r) / (l - 2.0 * bestValue + r);
    return kRate / (double(best) + shift);
}

class DallowMultiSoundPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        ASSERT_TRUE(sounds::writeDallowMultiSounds(dir_->path()));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // VCO 1 alone playing `source` through an open filter with a held amplifier.
    static std::unique_ptr<DallowTG> makeTG(int source)
    {
        auto tg = std::make_unique<DallowTG>(dir_->file("Dallow_mspara.bin.mod"), dir_->file("Dallow_smplpara.bin.mod"),
                                             dir_->file("Dallow_smpldata.bin.mod"));
        for (int i = 0; i < DallowTG::kProgParams; ++i) {
            const auto& d = palvio::PalvioParameterTables::sm_amProgParamDesc[i];
            if (i < 97 || i > 100)
                tg->SetProgParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
        }
        for (int i = 0; i < DallowTG::kGlobalParams; ++i) {
            const auto& d = palvio::PalvioParameterTables::sm_amGlobalParamDesc[i];
            tg->SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
        }
        tg->SetProgParameter(1, 1.0f, false); // VCO 1 "PCM"
        tg->SetProgParameter(97, float(source) / float(sounds::kMultiSoundCount - 1), false);
        for (int row : {7, 11, 15})
            tg->SetProgParameter(row, 0.0f, false);
        tg->SetProgParameter(92, 0.0f, false);  // no analog drift
        tg->SetProgParameter(101, 0.2f, false); // LPF24, open
        tg->SetProgParameter(24, 1.0f, false);
        tg->SetProgParameter(33, 1.0f, false); // long decay
        return tg;
    }

    static std::vector<float> play(DallowTG& tg, int note, double seconds)
    {
        std::vector<float> left(static_cast<size_t>(seconds * kRate)), right(left.size()), scratch(64);
        float* settle[2] = {scratch.data(), scratch.data()};
        tg.ProcessReplacing(nullptr, settle, 64);
        tg.NoteOn(note, 100);
        for (size_t at = 0; at < left.size(); at += 512) {
            const int n = int(std::min<size_t>(512, left.size() - at));
            float* outs[2] = {left.data() + at, right.data() + at};
            tg.ProcessReplacing(nullptr, outs, n);
        }
        tg.NoteOff(note);
        return left;
    }

    static TempDir* dir_;
};

TempDir* DallowMultiSoundPlay::dir_ = nullptr;

TEST_F(DallowMultiSoundPlay, PitchedSourcesSoundAtTheirKeysPitchLowMidAndHigh)
{
    const struct {
        int source;
        std::vector<int> keys;
        double cents;
    } cases[] = {
        {sounds::kPiano, {33, 60, 96}, 1.0},        {sounds::kElectricPiano, {36, 64, 88}, 1.0},
        {sounds::kOrgan, {36, 69, 90}, 1.0},        {sounds::kStrings, {40, 62, 86}, 1.5},
        {sounds::kChoir, {45, 65, 84}, 1.5},        {sounds::kWarmPad, {38, 60, 80}, 1.5},
        {sounds::kBell, {60, 72, 86}, 2.0},         {sounds::kVibes, {53, 70, 89}, 1.0},
        {sounds::kMarimba, {48, 66, 84}, 1.0},      {sounds::kPluck, {40, 64, 88}, 1.0},
        {sounds::kBass, {28, 40, 55}, 1.0},         {sounds::kBrass, {46, 60, 82}, 1.0},
        {sounds::kFlute, {60, 74, 90}, 1.0},        {sounds::kClav, {48, 67, 84}, 1.0},
        {sounds::kSawWave, {24, 57, 100}, 1.0},     {sounds::kSquareWave, {30, 60, 96}, 1.0},
        {sounds::kSineWave, {36, 69, 96}, 1.0},     {sounds::kDigiWave, {36, 60, 90}, 1.0},
    };
    for (const auto& c : cases) {
        auto tg = makeTG(c.source);
        for (int key : c.keys) {
            SCOPED_TRACE(sounds::multiSoundNames()[size_t(c.source)] + " key " + std::to_string(key));
            const bool ensemble = c.source == sounds::kStrings || c.source == sounds::kChoir ||
                                  c.source == sounds::kWarmPad;
            const std::vector<float> x = play(*tg, key, ensemble ? 1.6 : 0.6);
            const double f = 440.0 * std::exp2((key - 69) / 12.0);
            // Well after the attack (the marimba, a one-shot, is measured early).
            const size_t start = c.source == sounds::kMarimba ? 2000 : 8000;
            const double measured = ensemble ? periodFrequency(x, start, 44100, f) : frequencyNear(x, start, f);
            EXPECT_NEAR(1200.0 * std::log2(measured / f), 0.0, c.cents);
        }
    }
}

// Every filter type passes a PCM oscillator: the low-passes darken it in order of their
// slopes, the high-pass brightens it, the band-pass lies between.
TEST_F(DallowMultiSoundPlay, EveryFilterTypeShapesThePcmOscillator)
{
    auto level = [](const std::vector<float>& x) {
        double sum = 0.0;
        for (size_t i = 8000; i < x.size(); ++i)
            sum += double(x[i]) * double(x[i]);
        return std::sqrt(sum / double(x.size() - 8000));
    };
    // The level of the first difference against the level: higher for a brighter sound.
    auto brightness = [&](const std::vector<float>& x) {
        std::vector<float> d(x.size());
        for (size_t i = 1; i < x.size(); ++i)
            d[i] = x[i] - x[i - 1];
        return level(d) / level(x);
    };
    double bright[6] = {};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        auto tg = makeTG(sounds::kSawWave);
        tg->SetProgParameter(101, float(type) / 5.0f, false);
        tg->SetProgParameter(24, 0.45f, false);
        const std::vector<float> x = play(*tg, 48, 0.5);
        EXPECT_GT(level(x), 0.005);
        bright[type] = brightness(x);
    }
    auto open = makeTG(sounds::kSawWave);
    const double unfiltered = brightness(play(*open, 48, 0.5));
    enum { kLpf12, kLpf24, kHpf, kBpf, kSr4, kVq40 };
    EXPECT_LT(bright[kLpf24], bright[kLpf12]);
    EXPECT_LT(bright[kLpf12], unfiltered);
    EXPECT_GT(bright[kHpf], unfiltered);
    EXPECT_GT(bright[kBpf], bright[kLpf24]);
    EXPECT_LT(bright[kBpf], bright[kHpf]);
    EXPECT_LT(bright[kSr4], unfiltered);
    EXPECT_LT(bright[kVq40], unfiltered);
}

} // namespace
