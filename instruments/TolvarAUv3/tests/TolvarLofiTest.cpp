// The lo-fi chain's value curves, the decimator and the chains each type builds.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TolvarAUv3/Decimator.h"
#include "TolvarAUv3/EffectorCurves.h"
#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarPlugin.h"

namespace {

using namespace velmar::tarnvex;
namespace lofi = velmar::sorvik::plugin::tolvar::lofi;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;

TEST(EffectorCurves, InputTrimAndDryWetGains) {
    EXPECT_FLOAT_EQ(inputTrimGain(100.0f), 1.0000004f);
    EXPECT_EQ(inputTrimGain(0.0f), 0.0f);
    EXPECT_NEAR(20.0 * std::log10(inputTrimGain(85.0f)), -6.0, 1e-3);
    EXPECT_NEAR(20.0 * std::log10(inputTrimGain(15.0f)), -40.0, 1e-3);
    // The text inverse meets the curve at its joints.
    EXPECT_NEAR(trimTextValue("-6"), 85.0f, 1e-4);
    EXPECT_NEAR(trimTextValue("-40"), 15.0f, 1e-3);
    EXPECT_EQ(trimTextValue("-INF"), 0.0f);

    struct Case {
        float v, wet, dry;
    };
    for (const Case c : {Case{0, 0, 1}, Case{100, 1, 0}, Case{-100, -1, 0}, Case{50, 0.75f, 0.75f},
                         Case{-50, -0.75f, 0.75f}, Case{250, 1, 0}, Case{-250, -1, 0}}) {
        const DryWetGains g = dryWetGains(c.v);
        EXPECT_FLOAT_EQ(g.wet, c.wet) << c.v;
        EXPECT_FLOAT_EQ(g.dry, c.dry) << c.v;
    }
}

TEST(EffectorCurves, FivePointCurveHitsItsPointsAndInverts) {
    const CurvePoints rate = makeCurvePoints(80.0f, 48000.0f);
    const float expected[5] = {80.0f, 398.64673f, 1970.8221f, 9727.788f, 48000.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(rate[size_t(k)], expected[k], expected[k] * 1e-5f) << k;
        EXPECT_NEAR(curveValue(rate, float(k) / 4.0f), expected[k], expected[k] * 1e-5f) << k;
    }
    EXPECT_EQ(curveValue(rate, 0.0f), 80.0f);
    EXPECT_EQ(curveValue(rate, 1.0f), 48000.0f);
    const CurvePoints low = makeCurvePoints(100.0f, 500.0f), high = makeCurvePoints(2000.0f, 6000.0f),
                      band = makeCurvePoints(20.0f, 20000.0f);
    EXPECT_NEAR(low[3], 334.706f, 1e-2f);
    EXPECT_NEAR(high[2], 3464.26f, 1e-1f);
    EXPECT_NEAR(band[1], 115.66145f, 1e-3f);
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
        EXPECT_NEAR(curvePosition(band, curveValue(band, t)), t, 1e-5f) << t;
}

TEST(Decimator, PresetPositionsGiveTheirRatesAndMasksKeepTheTopBits) {
    struct Case {
        float position, hz;
    };
    for (const Case c : {Case{0.8171f, 20000.0f}, Case{0.69432f, 8000.0f}, Case{0.66209f, 7000.0f}}) {
        Decimator d(44100.0f);
        d.setParameter(Decimator::kSampleRate, c.position);
        EXPECT_NEAR(d.targetRate(), c.hz, c.hz * 0.01f) << c.position;
    }
    EXPECT_EQ(Decimator::bitMask(16), int32_t(0xFFFFFF00));
    EXPECT_EQ(Decimator::bitMask(24), -1);
    EXPECT_EQ(Decimator::bitMask(1), int32_t(0xFF800000));
    // Depths outside 1..24 are limited.
    EXPECT_EQ(Decimator::bitMask(0), Decimator::bitMask(1));
    EXPECT_EQ(Decimator::bitMask(40), Decimator::bitMask(24));

    // At 48 kHz the pre-filter coefficient is negative and used as 0: only the bits go.
    Decimator d(44100.0f);
    d.setParameter(Decimator::kPreFilter, 1.0f);
    d.setParameter(Decimator::kSampleRate, 1.0f);
    EXPECT_LT(d.preFilterCoefficient(), 0.0f);
}

// Runs a sine through a decimator preset with the given values, after the smoothers settle.
std::vector<float> decimate(const std::vector<float>& values, int frames = 6000) {
    Decimator d(44100.0f);
    d.prepareToPlay();
    for (size_t j = 0; j < values.size(); ++j)
        d.setParameter(unsigned(j), values[j]);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        float frame[2] = {0.5f * std::sin(float(i) * 0.05f), 0.5f * std::sin(float(i) * 0.05f)};
        d.processSample(frame);
        if (i >= frames - 2000)
            out.push_back(frame[0]);
    }
    return out;
}

TEST(Decimator, HoldsAtTheTargetRateQuantisesAndMixes) {
    // 80 Hz: the held value changes about 80 times a second.
    const std::vector<float> slow = decimate({100, 0, 0, 0, 24, 100}, 44100);
    int changes = 0;
    for (size_t i = 1; i < slow.size(); ++i)
        changes += slow[i] != slow[i - 1];
    EXPECT_NEAR(double(changes) * 44100.0 / double(slow.size()), 80.0, 25.0);

    // Fully wet at 48 kHz with 4 bits: every output is a multiple of 2^-3 (times the settled gains).
    const std::vector<float> coarse = decimate({100, 0, 1, 0, 4, 100});
    int levels = 0;
    std::vector<float> seen;
    for (float v : coarse)
        if (std::find_if(seen.begin(), seen.end(), [&](float s) { return std::fabs(s - v) < 1e-3f; }) == seen.end())
            seen.push_back(v), ++levels;
    EXPECT_LE(levels, 9);

    // Dry/wet 0 passes the input; -100 inverts the processed signal; level 0 silences the wet.
    const std::vector<float> dry = decimate({0, 0, 1, 0, 24, 100});
    const std::vector<float> wet = decimate({100, 0, 1, 0, 24, 100});
    const std::vector<float> inverted = decimate({-100, 0, 1, 0, 24, 100});
    const std::vector<float> muted = decimate({100, 0, 1, 0, 24, 0});
    for (size_t i = 0; i < dry.size(); ++i) {
        const float x = 0.5f * std::sin(float(6000 - 2000 + int(i)) * 0.05f);
        EXPECT_NEAR(dry[i], x, 1e-4f);
        EXPECT_NEAR(wet[i], x, 1e-4f);
        EXPECT_NEAR(inverted[i], -x, 1e-4f);
        EXPECT_NEAR(muted[i], 0.0f, 1e-4f);
    }
}

TEST(TolvarLofi, EachTypeBuildsItsChainWithItsPresets) {
    const int chains[8][3] = {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 2, 5}, {0, 2, 5}};
    for (int t = 0; t < 8; ++t)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(lofi::getFxTypeIndex(t, s), chains[t][s]) << t << " " << s;
    EXPECT_EQ(lofi::getFxTypeIndex(8, 1), 0);
    EXPECT_EQ(lofi::getFxTypeIndex(1, 3), 0);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kDecimator, 5, 4), 6.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kChorus, 4, 8), 82.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kCompressor, 7, 7), 20.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kParametricEQ, 6, 19), 6.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kDecimator, 5, 6), 0.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kNoEffect, 5, 0), 0.0f);
    EXPECT_EQ(lofi::getEffectName(8), "invalid");

    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    for (int t = 0; t < 8; ++t) {
        plugin.setParameter(TolvarPlugin::kLofiType, float(t) / 7.0f);
        const auto* decimator = dynamic_cast<const Decimator*>(plugin.lofiUnit(1));
        EXPECT_EQ(decimator != nullptr, t != 0) << t;
        if (decimator)
            EXPECT_EQ(decimator->bitDepth(), int(lofi::getSingleFxParameter(lofi::kDecimator, t, 4))) << t;
        else
            EXPECT_NE(dynamic_cast<const NoEffect*>(plugin.lofiUnit(1)), nullptr);
    }
}

TEST(TolvarLofi, NoEffectPassesBitForBit) {
    NoEffect unit(44100.0f);
    unit.setParameter(0, 5.0f);
    unit.setParameter(7, 5.0f);
    unit.prepareToPlay();
    for (float x : {0.0f, -0.0f, 1e-38f, 0.3f, -1.0f, 3.5f}) {
        float frame[2] = {x, -x};
        unit.processSample(frame);
        EXPECT_EQ(std::signbit(frame[0]), std::signbit(x));
        EXPECT_EQ(frame[0], x);
        EXPECT_EQ(frame[1], -x);
    }
}

} // namespace
