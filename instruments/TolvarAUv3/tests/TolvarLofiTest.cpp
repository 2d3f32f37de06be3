// The lo-fi chain's value curves, the decimator and the chains each type builds.

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TolvarAUv3/Compressor.h"
#include "TolvarAUv3/Decimator.h"
#include "TolvarAUv3/EffectorCurves.h"
#include "TolvarAUv3/Isolator.h"
#include "TolvarAUv3/ParametricEQ.h"
#include "TolvarAUv3/TolvarFxRoutingLibrary.h"
#include "TolvarAUv3/TolvarLofiTypeLibrary.h"
#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarPlugin.h"

namespace {

using namespace velmar::tarnvex;
namespace lofi = velmar::sorvik::plugin::tolvar::lofi;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;

// The pickers' lists: one category (numbered 1), entry i stores step i.
TEST(TolvarLists, LofiTypesAndRoutingsByName) {
    lofi::TolvarLofiTypeLibrary types;
    velmar::sorvik::plugin::tolvar::TolvarFxRoutingLibrary routings;
    const struct {
        // The table holds references, so both libraries must stay alive for the whole loop, and
        // the checks run only through the base class interface they share.
        velmar::pelk::SampleLibrary& list;
        std::vector<std::string> names;
        // What getSampleName must give for index n, the first one past the last entry.
        std::string beyond;
    } cases[] = {
        {types,
         {"Bypass", "Digital 1", "Digital 2", "Tape 1", "Tape 2", "Tape 3", "Warm 1", "Warm 2"},
         "invalid"},
        {routings, {"Bypass", "Lofi", "Effect", "Lofi + Effect"}, ""},
    };
    for (const auto& c : cases) {
        const int n = int(c.names.size());
        // The import is tried before anything is counted, so the counts below also show that a
        // refused import adds no entry.
        EXPECT_FALSE(c.list.import("anything"));
        EXPECT_EQ(c.list.numberOfSamples(), n);
        EXPECT_EQ(c.list.numberOfSamples(0), n);
        EXPECT_EQ(c.list.numberOfSampleCategories(), 1);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(c.list.getSampleName(i), c.names[size_t(i)]);
            EXPECT_EQ(c.list.getSampleCategory(i), 1);
            EXPECT_EQ(c.list.getSampleNumber(i), i);
            EXPECT_EQ(c.list.getIndexForSample(i), i);
            EXPECT_EQ(c.list.getSampleInfo(i, 0), "");
        }
        EXPECT_EQ(c.list.getSampleName(n), c.beyond);
    }
}

TEST(EffectorCurves, InputTrimAndDryWetGains) {
    // EXPECT_FLOAT_EQ accepts a difference of four units in the last place, so a gain of exactly 1
    // would pass too. The bottom of the range is held to an exact 0 instead: true silence, not a
    // very small gain.
    EXPECT_FLOAT_EQ(inputTrimGain(100.0f), 1.0000004f);
    EXPECT_EQ(inputTrimGain(0.0f), 0.0f);
    EXPECT_NEAR(20.0 * std::log10(inputTrimGain(85.0f)), -6.0, 1e-3);
    EXPECT_NEAR(20.0 * std::log10(inputTrimGain(15.0f)), -40.0, 1e-3);
    // The text inverse meets the curve at its joints.
    EXPECT_NEAR(trimTextValue("-6"), 85.0f, 1e-4);
    EXPECT_NEAR(trimTextValue("-40"), 15.0f, 1e-3);
    EXPECT_EQ(trimTextValue("-INF"), 0.0f);

    // The sign of v flips only the wet gain; the dry gain is the same for v and -v. Halfway both
    // gains are 0.75, about 2.5 dB down, and not 0.5. Values past 100 or -100 act as the limit, so
    // 250 gives the gains of 100.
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
    // The points are close to evenly spaced ratios but not equal to them: 80 * 600^0.25 is 395.9,
    // while point 1 is 398.6. A plain exponential in place of the points would miss the relative
    // tolerance of 1e-5.
    const float expected[5] = {80.0f, 398.64673f, 1970.8221f, 9727.788f, 48000.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(rate[size_t(k)], expected[k], expected[k] * 1e-5f) << k;
        EXPECT_NEAR(curveValue(rate, float(k) / 4.0f), expected[k], expected[k] * 1e-5f) << k;
    }
    // The ends are compared exactly, unlike the points between them, so positions 0 and 1 must
    // return the range limits with no rounding error.
    EXPECT_EQ(curveValue(rate, 0.0f), 80.0f);
    EXPECT_EQ(curveValue(rate, 1.0f), 48000.0f);
    const CurvePoints low = makeCurvePoints(100.0f, 500.0f), high = makeCurvePoints(2000.0f, 6000.0f),
                      band = makeCurvePoints(20.0f, 20000.0f);
    EXPECT_NEAR(low[3], 334.706f, 1e-2f);
    EXPECT_NEAR(high[2], 3464.26f, 1e-1f);
    EXPECT_NEAR(band[1], 115.66145f, 1e-3f);
    // One position is taken inside each quarter of the curve, so the inverse is tried on all four
    // segments between the points.
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
        EXPECT_NEAR(curvePosition(band, curveValue(band, t)), t, 1e-5f) << t;
}

TEST(Decimator, PresetPositionsGiveTheirRatesAndMasksKeepTheTopBits) {
    struct Case {
        float position, hz;
    };
    // The rates follow from straight lines between the five points of the 80 to 48000 curve.
    // Position 0.8171 lies 0.2684 of the way from 0.75 to 1, and 9727.8 + 0.2684 * 38272.2 is
    // about 20000 Hz.
    for (const Case c : {Case{0.8171f, 20000.0f}, Case{0.69432f, 8000.0f}, Case{0.66209f, 7000.0f}}) {
        Decimator d(44100.0f);
        d.setParameter(Decimator::kSampleRate, c.position);
        EXPECT_NEAR(d.targetRate(), c.hz, c.hz * 0.01f) << c.position;
    }
    // Masks apply to 24-bit values held in 32 bits: depth n clears the lowest 24 - n bits, so 16
    // clears 8 and 24 clears none. The top byte stays set at every depth, which keeps the sign of
    // negative values.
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
    // The position in the list is the parameter number: 0 is dry/wet, 2 the rate position, 4 the
    // bit depth and 5 the level.
    for (size_t j = 0; j < values.size(); ++j)
        d.setParameter(unsigned(j), values[j]);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        float frame[2] = {0.5f * std::sin(float(i) * 0.05f), 0.5f * std::sin(float(i) * 0.05f)};
        d.processSample(frame);
        // Only the last 2000 frames of the left channel are kept. With the default 6000 frames,
        // element 0 is the output for frame 4000, and callers that compare with the input must add
        // that offset.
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
    // One change in 2000 frames stands for 22.05 a second, and at 80 Hz a value is held for about
    // 551 frames. The tolerance therefore accepts 3 changes (66.2) or 4 (88.2), but not 2 or 5.
    EXPECT_NEAR(double(changes) * 44100.0 / double(slow.size()), 80.0, 25.0);

    // Fully wet at 48 kHz with 4 bits: every output is a multiple of 2^-3 (times the settled gains).
    const std::vector<float> coarse = decimate({100, 0, 1, 0, 4, 100});
    int levels = 0;
    std::vector<float> seen;
    for (float v : coarse)
        if (std::find_if(seen.begin(), seen.end(), [&](float s) { return std::fabs(s - v) < 1e-3f; }) ==
            seen.end())
            seen.push_back(v), ++levels;
    // Steps of 0.125 between -0.5 and 0.5 give nine possible values. Outputs within 1e-3 of each
    // other count as one level, so a small remainder of gain smoothing adds none.
    EXPECT_LE(levels, 9);

    // Dry/wet 0 passes the input; -100 inverts the processed signal; level 0 silences the wet.
    const std::vector<float> dry = decimate({0, 0, 1, 0, 24, 100});
    const std::vector<float> wet = decimate({100, 0, 1, 0, 24, 100});
    const std::vector<float> inverted = decimate({-100, 0, 1, 0, 24, 100});
    const std::vector<float> muted = decimate({100, 0, 1, 0, 24, 0});
    for (size_t i = 0; i < dry.size(); ++i) {
        // The same sine at the frame the output came from. It moves by up to 0.025 per frame, so a
        // delay of a single frame would break the 1e-4 tolerance.
        const float x = 0.5f * std::sin(float(6000 - 2000 + int(i)) * 0.05f);
        EXPECT_NEAR(dry[i], x, 1e-4f);
        EXPECT_NEAR(wet[i], x, 1e-4f);
        EXPECT_NEAR(inverted[i], -x, 1e-4f);
        EXPECT_NEAR(muted[i], 0.0f, 1e-4f);
    }
}

TEST(Isolator, TapeOnePresetCrossoversAndGains) {
    Isolator iso(44100.0f);
    iso.prepareToPlay();
    for (int j = 0; j < 7; ++j)
        iso.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kIsolator, 3, j));
    // The preset position 0.7648 is 0.0592 of the way from 0.75 to 1 on the 100 to 500 Hz curve:
    // 334.7 + 0.0592 * 165.3 is about 344.5 Hz.
    EXPECT_NEAR(iso.crossover(0), 344.0f, 1.0f);
    EXPECT_NEAR(iso.crossover(1), 3692.0f, 2.0f);
    EXPECT_NEAR(iso.gain(0), 0.5675f, 1e-3f);
    EXPECT_NEAR(iso.gain(1), 1.0f, 1e-5f);
    EXPECT_NEAR(iso.gain(2), 0.6868f, 1e-3f);
    EXPECT_FLOAT_EQ(iso.inputGain(), 1.0000004f);

    // Gain 0 kills the band at scale 100, gives -42.5 dB at 50; scale 0 leaves every band at 0 dB.
    EXPECT_EQ(Isolator::bandGain(0.0f, 1.0f), 0.0f);
    // The second argument is the scale value divided by 100. At half scale the lowest gain still
    // lets through 10^(-42.5/20), about 0.0075 of the band; only full scale reaches zero.
    EXPECT_NEAR(20.0 * std::log10(Isolator::bandGain(0.0f, 0.5f)), -42.5, 1e-3);
    EXPECT_EQ(Isolator::bandGain(0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(20.0 * std::log10(Isolator::bandGain(100.0f, 1.0f)), 12.0, 1e-3);
    EXPECT_NEAR(Isolator::bandGainTextValue("-6"), 70.0f, 1e-3f);

    // A modulation offset moves the effective crossover; the stored value stays.
    const float before = iso.crossover(0);
    // The effective position becomes 0.7648 - 0.1 = 0.6648, below the 334.7 Hz point at 0.75. The
    // new crossover must be readable at once, without a sample being processed.
    iso.processModulation(1, -0.1f);
    EXPECT_LT(iso.crossover(0), before);
    EXPECT_FLOAT_EQ(iso.value(1), 0.7648f);
    // A value beyond the table's maximum is used as the maximum.
    iso.setParameter(Isolator::kHighCrossover, 7.0f);
    EXPECT_NEAR(iso.crossover(1), 6000.0f, 1e-2f);
    EXPECT_EQ(iso.value(Isolator::kHighCrossover), 7.0f);
}

TEST(Isolator, FlatBandsSumToTheInputAndStayInFullScale) {
    Isolator iso(44100.0f);
    for (const auto& [j, v] :
         {std::pair{0, 100.0f}, {1, 0.5f}, {2, 0.5f}, {3, 95.0f}, {4, 95.0f}, {5, 95.0f}, {6, 100.0f}})
        iso.setParameter(unsigned(j), v);
    double error = 0.0, energy = 0.0;
    float peak = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        // An amplitude of 3 is far above full scale, so the peak can stay within 1 only if the
        // output is limited.
        const float x = 3.0f * std::sin(float(i) * 0.01f);
        float frame[2] = {x, x};
        iso.processSample(frame);
        peak = std::max(peak, std::fabs(frame[0]));
    }
    EXPECT_LE(peak, 1.0f);
    // The sum of the bands is an all-pass: a low tone keeps its level.
    Isolator flat(44100.0f);
    for (const auto& [j, v] :
         {std::pair{0, 100.0f}, {1, 0.5f}, {2, 0.5f}, {3, 95.0f}, {4, 95.0f}, {5, 95.0f}, {6, 100.0f}})
        flat.setParameter(unsigned(j), v);
    for (int i = 0; i < 44100; ++i) {
        const float x = 0.3f * std::sin(float(i) * 0.02f);
        float frame[2] = {x, x};
        flat.processSample(frame);
        // The first half second is skipped while the filters settle. `error` sums the output's
        // energy, so the ratio below is a power gain; comparing sample by sample would fail
        // because an all-pass shifts the phase.
        if (i > 22050) {
            error += double(frame[0]) * double(frame[0]);
            energy += double(x) * double(x);
        }
    }
    EXPECT_NEAR(error / energy, 1.0, 0.02);
}

TEST(Compressor, TimeCoefficientStaticCurveReleaseBreakpointsAndPresets) {
    // The detector's delay is taken off the time; shorter times are instant.
    EXPECT_EQ(Compressor::timeCoefficient(0.1f, 44100.0f), 1.0f);
    const float s = 0.02f - 21.851135f / 44100.0f;
    // At 44.1 kHz, 20 ms is 882 frames, less 21.85 for the detector: 860.15 frames to cover 90 %
    // of a step, a coefficient of about 0.00267. The 0.1 ms above is only 4.4 frames, less than
    // the delay, hence 1.
    EXPECT_NEAR(Compressor::timeCoefficient(20.0f, 44100.0f), 1.0f - std::pow(10.0f, -1.0f / (s * 44100.0f)),
                1e-7f);
    // The release breakpoints meet from either side.
    EXPECT_NEAR(Compressor::releaseMs(0.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(Compressor::releaseMs(std::nextafter(0.625f, 0.0f)), 200.0f, 1e-3f);
    EXPECT_NEAR(Compressor::releaseMs(0.625f), 200.0f, 1e-3f);
    EXPECT_NEAR(Compressor::releaseMs(0.875f), 1000.0f, 1e-2f);
    EXPECT_NEAR(Compressor::releaseMs(1.0f), 5000.0f, 1e-2f);
    // Hard knee: (1 - k) above the threshold; soft knee: a quadratic joint.
    EXPECT_NEAR(Compressor::gainReduction(-10.0f, -20.0f, 0.0f, 0.25f), 7.5f, 1e-5f);
    EXPECT_EQ(Compressor::gainReduction(-30.0f, -20.0f, 6.0f, 0.25f), 0.0f);
    EXPECT_NEAR(Compressor::gainReduction(-20.0f, -20.0f, 6.0f, 0.5f), 0.5f / 12.0f * 9.0f, 1e-5f);

    Compressor warm(44100.0f);
    for (int j = 0; j < 14; ++j)
        warm.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kCompressor, 6, j));
    EXPECT_NEAR(warm.ratio(), 1.96f, 1e-5f);
    EXPECT_NEAR(20.0 * std::log10(warm.outputGain()), -1.0, 0.01);
    EXPECT_GT(warm.makeUpGain(), 1.0f);
    EXPECT_NEAR(warm.attackCoefficient(), Compressor::timeCoefficient(20.0f, 44100.0f), 2e-5f);
    EXPECT_NEAR(warm.releaseCoefficient(), Compressor::timeCoefficient(50.0f, 44100.0f), 2e-5f);
    Compressor limit(44100.0f);
    limit.setParameter(Compressor::kRatio, 100.0f);
    // Slope 0 means an infinite ratio: the whole overshoot is taken off. It must be exactly 0, not
    // a small remainder.
    EXPECT_EQ(limit.slope(), 0.0f);
}

TEST(Compressor, ReducesLoudInputLeavesSilenceAndDryWetZeroPasses) {
    auto run = [](float dryWet, float amplitude) {
        Compressor c(44100.0f);
        for (int j = 0; j < 14; ++j)
            c.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kCompressor, 7, j));
        // These overrides must follow the preset loop, which writes the same parameters. Automatic
        // gain is off so that make-up gain cannot hide the reduction being measured.
        c.setParameter(Compressor::kDryWet, dryWet);
        c.setParameter(Compressor::kAutoGain, 0.0f);
        c.setParameter(Compressor::kOutput, 0.6f);
        double in = 0.0, out = 0.0;
        for (int i = 0; i < 44100; ++i) {
            const float x = amplitude * std::sin(float(i) * 0.05f);
            float frame[2] = {x, x};
            c.processSample(frame);
            if (i > 22050) {
                in += double(x) * x;
                out += double(frame[0]) * frame[0];
            }
        }
        c.postProcessSamples();
        // The floor keeps silent input from dividing 0 by 0. The first result is a power ratio,
        // while the meter is a linear gain where 1 means no reduction.
        return std::pair{out / std::max(in, 1e-30), c.publishedMeters()[0]};
    };
    const auto [loud, meter] = run(100.0f, 0.9f);
    EXPECT_LT(loud, 0.3);
    EXPECT_LT(meter, 0.6f);
    EXPECT_NEAR(run(100.0f, 0.0f).second, 1.0f, 0.0f);
    EXPECT_NEAR(run(0.0f, 0.9f).first, 1.0, 1e-3);
}

// The gain of a biquad (a negated) at a frequency.
double response(const ParametricEQ::Coeffs& c, double hz, double fs = 44100.0) {
    const double w = 2.0 * M_PI * hz / fs;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    // The last two coefficients are stored with their sign already turned, as added feedback
    // terms, so the denominator subtracts them.
    return std::abs((double(c[0]) + double(c[1]) * z1 + double(c[2]) * z2) /
                    (1.0 - double(c[3]) * z1 - double(c[4]) * z2));
}

TEST(ParametricEQ, BandsPeakShelveCutAndSwitchByRounding) {
    ParametricEQ eq(44100.0f);
    for (int j = 0; j < 20; ++j)
        eq.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kParametricEQ, 6, j));
    // "Warm 1": three flat bands and a +6 dB high shelf near 7 kHz.
    for (int b = 0; b < 3; ++b)
        for (double hz : {50.0, 1000.0, 15000.0})
            EXPECT_NEAR(response(eq.bandCoefficients(b), hz), 1.0, 1e-3) << b << " " << hz;
    EXPECT_NEAR(20.0 * std::log10(response(eq.bandCoefficients(3), 21000.0)), 6.0, 0.3);
    EXPECT_NEAR(response(eq.bandCoefficients(3), 50.0), 1.0, 1e-2);

    // Band 1 type 1.5 rounds to the cut: a Butterworth high pass at 20 Hz.
    eq.setParameter(3, 1.5f);
    eq.setParameter(4, 0.0f);
    EXPECT_NEAR(response(eq.bandCoefficients(0), 20.0), std::sqrt(0.5), 1e-2);
    EXPECT_NEAR(response(eq.bandCoefficients(0), 2000.0), 1.0, 1e-3);
    // Band 4 cut at position 1: a 20 kHz low pass, below half the rate.
    eq.setParameter(16, 2.0f);
    eq.setParameter(17, 1.0f);
    EXPECT_NEAR(response(eq.bandCoefficients(3), 20000.0), std::sqrt(0.5), 2e-2);
    // "On" 0.5 rounds to off: the band passes.
    eq.setParameter(2, 0.5f);
    const ParametricEQ::Coeffs pass{1, 0, 0, 0, 0};
    EXPECT_EQ(eq.bandCoefficients(0), pass);
}

TEST(ParametricEQ, DryWetChoosesInputOrEqualisedSignal) {
    auto run = [](float dryWet) {
        ParametricEQ eq(44100.0f);
        for (int j = 0; j < 20; ++j)
            eq.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kParametricEQ, 6, j));
        eq.setParameter(0, dryWet);
        float frame[2] = {0, 0};
        for (int i = 0; i < 4000; ++i) {
            frame[0] = frame[1] = (i % 2 ? 0.25f : -0.25f); // half the rate: the shelf's +6 dB
            eq.processSample(frame);
        }
        return std::fabs(frame[0]);
    };
    EXPECT_NEAR(run(0.0f), 0.25f, 1e-4f);
    EXPECT_NEAR(run(100.0f), 0.5f, 0.02f);
}

TEST(TolvarLofi, EachTypeBuildsItsChainWithItsPresets) {
    const int chains[8][3] = {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {1, 2, 3},
                              {1, 2, 3}, {1, 2, 3}, {4, 2, 5}, {0, 2, 5}};
    for (int t = 0; t < 8; ++t)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(lofi::getFxTypeIndex(t, s), chains[t][s]) << t << " " << s;
    // A type or slot outside the table answers 0, the same as an empty slot, so callers need no
    // range check of their own.
    EXPECT_EQ(lofi::getFxTypeIndex(8, 1), 0);
    EXPECT_EQ(lofi::getFxTypeIndex(1, 3), 0);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kDecimator, 5, 4), 6.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kChorus, 4, 8), 82.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kCompressor, 7, 7), 20.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kParametricEQ, 6, 19), 6.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kDecimator, 5, 6), 0.0f);
    EXPECT_EQ(lofi::getSingleFxParameter(lofi::kNoEffect, 5, 0), 0.0f);
    EXPECT_EQ(lofi::getEffectName(8), "invalid");

    // The flag belongs to the class and outlives this test; each test that builds a plugin sets it
    // first, so it can also run alone.
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    for (int t = 0; t < 8; ++t) {
        plugin.setParameter(TolvarPlugin::kLofiType, float(t) / 7.0f);
        // The unit is fetched again after each type change, because a pointer from the previous
        // type may no longer be the one in the slot.
        const auto* decimator = dynamic_cast<const Decimator*>(plugin.lofiUnit(1));
        EXPECT_EQ(decimator != nullptr, t != 0) << t;
        if (decimator)
            EXPECT_EQ(decimator->bitDepth(), int(lofi::getSingleFxParameter(lofi::kDecimator, t, 4))) << t;
        else
            EXPECT_NE(dynamic_cast<const NoEffect*>(plugin.lofiUnit(1)), nullptr);
    }
}

// The Effect Type row's values k / (count - 1) reach every slot type k.
TEST(TolvarLofi, EveryEffectTypeIsReachableThroughItsSteps) {
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    velmar::pelk::ParameterDescription description;
    ASSERT_TRUE(plugin.getParameterDescription(TolvarPlugin::kEffectType, &description));
    const int count = int(description.steps);
    // Stops the test here, since a count of 1 would make the step value below divide by zero.
    ASSERT_GT(count, 1);
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
        plugin.setParameter(TolvarPlugin::kEffectType, float(k) / float(count - 1));
        names.push_back(plugin.getParameterDisplay(TolvarPlugin::kEffectType));
        EXPECT_FALSE(names.back().empty()) << k;
    }
    // std::unique finds only neighbouring duplicates, so a copy is sorted first. Two steps landing
    // on one type would show up as a repeated name.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST(TolvarLofi, NoEffectPassesBitForBit) {
    NoEffect unit(44100.0f);
    unit.setParameter(0, 5.0f);
    unit.setParameter(7, 5.0f);
    unit.prepareToPlay();
    // 1e-38 lies below the smallest normal float, so flushing such values to zero would fail here,
    // and 3.5 shows that nothing is clipped at full scale.
    for (float x : {0.0f, -0.0f, 1e-38f, 0.3f, -1.0f, 3.5f}) {
        float frame[2] = {x, -x};
        unit.processSample(frame);
        // -0.0 compares equal to 0.0, so the sign has to be checked separately.
        EXPECT_EQ(std::signbit(frame[0]), std::signbit(x));
        EXPECT_EQ(frame[0], x);
        EXPECT_EQ(frame[1], -x);
    }
}

} // namespace
