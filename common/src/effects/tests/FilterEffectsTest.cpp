/*
 * Measures the equalizer, the resonant filter, the peaking EQ and the comb filter by running test
 * signals through them and comparing gains, echoes and output range with expected figures. Fixed
 * table rows and coefficients are checked as well, so a wrong sound can be traced to its numbers.
 * The first two effects are set through setEdits, while PeakingEQ and CombFilter take parameters
 * numbered from 0. Filters keep their state between runs, so most measurements build a new object,
 * and the tests on ringing and decay reuse one deliberately.
 */
#include "FxTestSignal.h"

#include "effects/CadrixFxEqualizer.h"
#include "effects/CadrixFxObelinFilter.h"
#include "effects/CombFilter.h"
#include "effects/PeakingEQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace velmar::sorvik::plugin::cadrix::effects;
using fxtest::Stereo;

namespace {

// The edit values sit at indexes 2 and 3. The time constants are updated last, when both new
// values are in place.
template <class Fx> void setEdits(Fx& fx, int32_t edit1, int32_t edit2) {
    fx.SetParameter(2, edit1);
    fx.SetParameter(3, edit2);
    fx.UpdateTimeConstants(true);
}

} // namespace

TEST(FittedTables, KnownRowsHoldExactlyAndTheCurvesRunOneWay) {
    struct Row {
        const char* table;
        // A plain pointer lets one row type refer to tables of different lengths, 128 and 256
        // entries. The index is not checked, so it must fit the table named in its row.
        const int32_t* values;
        int32_t index;
        int32_t expected;
    };
    const auto& cutoff = CadrixFxObelinFilter::cutoffTable();
    const auto& resonance = CadrixFxObelinFilter::resonanceTable();
    const auto& pitch = CombFilter::pitchTable();
    const auto& feedback = CombFilter::feedbackTable();
    const Row rows[] = {
        {"cutoff", cutoff.data(), 0, 2123409},
        {"cutoff", cutoff.data(), 72, 135807536},
        {"cutoff", cutoff.data(), 108, 1041336439},
        {"cutoff", cutoff.data(), 127, 1933158656},
        {"resonance", resonance.data(), 1, 33682843},
        {"resonance", resonance.data(), 64, 1618906637},
        {"resonance", resonance.data(), 96, 2002331893},
        {"resonance", resonance.data(), 127, 2147314568},
        {"pitch", pitch.data(), 0, 44187388},
        {"pitch", pitch.data(), 64, 1095986},
        {"pitch", pitch.data(), 127, 28800},
        {"feedback", feedback.data(), 38, 0},
        {"feedback", feedback.data(), 40, 8},
        {"feedback", feedback.data(), 96, 1002136954},
        {"feedback", feedback.data(), 224, 2146476973},
        {"feedback", feedback.data(), 254, 2147305656},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.values[r.index], r.expected) << r.table << " row " << r.index;

    // These three curves must change at each step, so no two neighbouring settings are alike.
    // Pitch falls because it holds a loop period, which shortens as the note rises.
    for (int v = 1; v < 128; ++v) {
        EXPECT_GT(cutoff[v], cutoff[v - 1]) << v;
        EXPECT_GT(resonance[v], resonance[v - 1]) << v;
        EXPECT_LT(pitch[v], pitch[v - 1]) << v;
    }
    // Equal neighbours are allowed here, since the feedback curve may be flat in places; row 38 is
    // still 0.
    for (int v = 1; v < 256; ++v)
        EXPECT_GE(feedback[v], feedback[v - 1]) << v;
    // About a semitone a step in the lower range: 2^(1/12) between neighbours.
    EXPECT_NEAR(double(cutoff[30]) / cutoff[29], std::exp2(1 / 12.0), 0.002);
    // The period shrinks as the index grows, so the lower index is divided by the higher one to
    // give the same ratio of about 1.0595.
    EXPECT_NEAR(double(pitch[30]) / pitch[31], std::exp2(1 / 12.0), 0.0001);

    const auto& low = CadrixFxEqualizer::lowTable();
    const auto& high = CadrixFxEqualizer::highTable();
    // The parentheses around the Row keep the preprocessor from taking its commas as separators
    // between macro arguments.
    EXPECT_EQ(low[0], (CadrixFxEqualizer::Row{-15585, 15763, -14964}));
    EXPECT_EQ(low[112], (CadrixFxEqualizer::Row{-15851, 16730, -16198}));
    EXPECT_EQ(high[80], (CadrixFxEqualizer::Row{-1659, 10421, 569}));
    EXPECT_EQ(high[127], (CadrixFxEqualizer::Row{-22599, 31361, 569}));
    EXPECT_EQ(low[63], low[65]);
    EXPECT_EQ(high[63], high[65]);
}

TEST(Equalizer, ShelvesReachTheirTabledGains) {
    struct Case {
        int32_t edit1, edit2;
        double hz, dB, tolerance;
    };
    // One edit stays at the centre value 64 while the other moves, so each figure belongs to a
    // single shelf. Even then the far end is not at 0 dB: with the low shelf fully cut, 5000 Hz
    // sits at -0.45 dB. The last row shows how far the high shelf reaches down, and gets a wider
    // tolerance because it lies on the slope.
    const Case cases[] = {
        {0, 64, 20, -18.1, 0.3},    {32, 64, 20, -9.2, 0.3},   {96, 64, 20, 8.2, 0.3},
        {127, 64, 20, 17.2, 0.3},   {0, 64, 5000, -0.45, 0.3}, {64, 0, 20000, -17.3, 0.3},
        {64, 32, 20000, -8.9, 0.3}, {64, 96, 20000, 7.2, 0.3}, {64, 127, 20000, 20.4, 0.3},
        {64, 127, 300, 6.5, 0.6},
    };
    for (const auto& c : cases) {
        CadrixFxEqualizer eq;
        setEdits(eq, c.edit1, c.edit2);
        EXPECT_NEAR(fxtest::gainDb(eq, c.hz), c.dB, c.tolerance)
            << c.edit1 << "/" << c.edit2 << " at " << c.hz;
    }
}

TEST(Equalizer, CentreIsFlatAndTheFittedRowsMoveSmoothly) {
    CadrixFxEqualizer eq;
    setEdits(eq, 64, 64);
    for (double hz : {20.0, 100.0, 1000.0, 5000.0, 10000.0})
        EXPECT_NEAR(fxtest::gainDb(eq, hz, 1638, 0.2), -0.45, 0.5) << hz;

    // Starting at -100 lets the first setting pass whatever it measures.
    double previousLow = -100, previousHigh = -100;
    for (int32_t v = 0; v < 128; v += 3) {
        CadrixFxEqualizer low, high;
        setEdits(low, v, 64);
        setEdits(high, 64, v);
        const double lowDb = fxtest::gainDb(low, 40, 1638, 0.1);
        const double highDb = fxtest::gainDb(high, 16000, 1638, 0.1);
        // A drop of up to 0.05 dB is tolerated, so flat stretches of the curve don't fail through
        // small measuring differences.
        EXPECT_GT(lowDb, previousLow - 0.05) << v;
        EXPECT_GT(highDb, previousHigh - 0.05) << v;
        previousLow = lowDb;
        previousHigh = highDb;
    }
}

TEST(ObelinFilter, ModesAndCutoffsFollowTheirTables) {
    using M = CadrixFxObelinFilter::EFilterMode;
    struct Case {
        M mode;
        int32_t edit1, edit2;
        double hz, low, high; // expected gain range in dB
    };
    // The ranges follow from simple figures. A Q of 0.5 gives 20 log10(0.5), or -6.0 dB, at the
    // cutoff. 2240 Hz is 280 times 8, so about 36 dB down is expected. Going from 64 to 84 is
    // twenty semitone steps: 280 times 2^(20/12) is about 889, close to the tabled 887 Hz.
    const Case cases[] = {
        {M::kLowPass, 64, 0, 30, -0.5, 0.3},   // passband
        {M::kLowPass, 64, 0, 280, -7.5, -4.5}, // the tabled 280 Hz, damping of a Q of 0.5
        {M::kLowPass, 64, 0, 2240, -40, -30},  // three octaves up at 12 dB per octave
        {M::kLowPass, 84, 0, 887, -7.5, -4.5}, // the tabled 887 Hz
        {M::kHighPass, 64, 0, 30, -40, -25},
        {M::kHighPass, 64, 0, 8000, -0.5, 0.5},
        {M::kBandPass, 64, 0, 30, -30, -15},
        {M::kLowPass, 127, 127, 100, -6.7, -5.3}, // strong resonance halves the input
        {M::kLowPass, 127, 0, 100, -0.5, 0.3},
    };
    for (const auto& c : cases) {
        CadrixFxObelinFilter filter(c.mode);
        setEdits(filter, c.edit1, c.edit2);
        const double dB = fxtest::gainDb(filter, c.hz, 8000);
        EXPECT_GE(dB, c.low) << int(c.mode) << " " << c.edit1 << "/" << c.edit2 << " at " << c.hz;
        EXPECT_LE(dB, c.high) << int(c.mode) << " " << c.edit1 << "/" << c.edit2 << " at " << c.hz;
    }
}

TEST(ObelinFilter, ResonanceRaisesAPeakThatNoResonanceLacks) {
    double flatPeak = -100, resonantPeak = -100;
    // Sweeps in steps of roughly two semitones and keeps the highest gain, so the test needs no
    // exact peak frequency. Both filters are rebuilt at each step to start from rest.
    for (double hz = 100; hz < 2000; hz *= 1.12) {
        CadrixFxObelinFilter flat(CadrixFxObelinFilter::EFilterMode::kLowPass);
        CadrixFxObelinFilter resonant(CadrixFxObelinFilter::EFilterMode::kLowPass);
        setEdits(flat, 64, 0);
        setEdits(resonant, 64, 90);
        flatPeak = std::max(flatPeak, fxtest::gainDb(flat, hz, 2000, 0.1));
        resonantPeak = std::max(resonantPeak, fxtest::gainDb(resonant, hz, 2000, 0.1));
    }
    EXPECT_LT(flatPeak, 0.3);
    EXPECT_GT(resonantPeak, 6.0);
}

TEST(ObelinFilter, FullResonanceRingsButStaysBoundedAndAResetEventSilencesIt) {
    CadrixFxObelinFilter filter(CadrixFxObelinFilter::EFilterMode::kBandPass);
    setEdits(filter, 100, 127);
    Stereo s = fxtest::noise(8192, 32767);
    fxtest::run(filter, s);
    EXPECT_TRUE(fxtest::inRange(s));
    // The input is silent from here on, so what still comes out at frame 2000 is the filter's own
    // ringing.
    Stereo tail(2048);
    fxtest::run(filter, tail);
    EXPECT_NE(tail.left[2000], 0) << "rings on";
    auto list = fxtest::events({{4, 5}});
    filter.ProcessEvents(list.data());
    Stereo after(64);
    fxtest::run(filter, after);
    // Checking starts at frame 5, the second number of the event. With its state cleared and a
    // silent input, the filter has to give exact zeros from there.
    for (size_t i = 5; i < after.size(); ++i)
        EXPECT_EQ(after.left[i], 0) << i;
}

TEST(PeakingEQ, CoefficientsAreTheCookbookPeakScaledBy2To24) {
    struct Case {
        int32_t frequency, gain, width;
        double hz, q;
    };
    const Case cases[] = {{61, 100, 64, 440.0, 1.0},
                          {20, 10, 0, 440.0 * std::exp2(-41 / 12.0), 0.1},
                          {110, 127, 127, 440.0 * std::exp2(49 / 12.0), 5.0}};
    for (const auto& c : cases) {
        PeakingEQ eq;
        eq.setParameter(0, c.frequency);
        eq.setParameter(1, c.gain);
        eq.setParameter(2, c.width);
        // Frequency steps are semitones with 440 Hz at 61: step 20 is 41 semitones lower, about 41
        // Hz, and step 110 is 49 higher, about 7458 Hz.
        const double w = 2 * std::numbers::pi * c.hz / 44100, alpha = std::sin(w) / (2 * c.q);
        // The 128 gain steps spread over -15 to 15 dB: step 100 gives 23.62 - 15 = 8.62 dB and an
        // a of about 1.64. Here g is not a gain but the leading denominator term by which all the
        // other coefficients are divided.
        const double a = std::pow(10.0, (c.gain * 30.0 / 127 - 15) / 40), g = 1 + alpha / a;
        const auto k = eq.coefficients();
        const double one = 16777216.0;
        // In the scaled integers, 2e-6 allows a difference of about 33 units.
        EXPECT_NEAR(k.b0 / one, (1 + alpha * a) / g, 2e-6) << c.frequency;
        EXPECT_NEAR(k.b1 / one, -2 * std::cos(w) / g, 2e-6) << c.frequency;
        EXPECT_NEAR(k.b2 / one, (1 - alpha * a) / g, 2e-6) << c.frequency;
        // A peak has the same middle coefficient in numerator and denominator, so the integers
        // must be identical.
        EXPECT_EQ(k.a1, k.b1);
        EXPECT_NEAR(k.a2 / one, (1 - alpha / a) / g, 2e-6) << c.frequency;
    }
}

TEST(PeakingEQ, CentreGainsFollowTheGainSteps) {
    struct Case {
        int32_t frequency, gain;
        double hz, dB, tolerance;
    };
    // No step is exactly flat: 63 gives 14.88 - 15 = -0.12 dB and 64 gives 0.12 dB. The width is
    // never set here, so these figures also depend on its starting value, a Q of 1.
    const Case cases[] = {
        {61, 0, 440, -15.0, 0.05},  {61, 63, 440, -0.12, 0.03},  {61, 64, 440, 0.12, 0.03},
        {61, 127, 440, 15.0, 0.05}, {85, 127, 1760, 15.0, 0.05}, {127, 127, 19912, 15.0, 0.3},
        {85, 127, 440, 1.0, 0.8}, // two octaves from a 1760 Hz centre at Q 1
    };
    for (const auto& c : cases) {
        PeakingEQ eq;
        eq.setParameter(0, c.frequency);
        eq.setParameter(1, c.gain);
        EXPECT_NEAR(fxtest::gainDb(eq, c.hz, 4000), c.dB, c.tolerance)
            << c.frequency << "/" << c.gain << " at " << c.hz;
    }
}

TEST(PeakingEQ, WidthNarrowsTheBellAndUnknownIndexesChangeNothing) {
    PeakingEQ wide, narrow;
    for (PeakingEQ* eq : {&wide, &narrow}) {
        eq->setParameter(0, 61);
        eq->setParameter(1, 127);
    }
    wide.setParameter(2, 0);     // Q 0.1
    narrow.setParameter(2, 127); // Q 5.0
    // 880 Hz is one octave above the 440 Hz centre. The wide bell still gives over 12 of its 15 dB
    // there, the narrow one less than 2.
    EXPECT_GT(fxtest::gainDb(wide, 880, 2000), 12.0);
    EXPECT_LT(fxtest::gainDb(narrow, 880, 2000), 2.0);

    const auto before = narrow.coefficients();
    // An unknown index returns 0, and the coefficients read before and after must match.
    EXPECT_EQ(narrow.setParameter(3, 10), 0);
    const auto after = narrow.coefficients();
    EXPECT_EQ(before.b0, after.b0);
    EXPECT_EQ(before.a2, after.a2);
}

TEST(CombFilter, RingsWithALoopOfWholeFrames) {
    struct Case {
        int32_t pitch, feedback;
        int loop;       // frames
        double perLoop; // gain per trip round the loop
        double tolerance;
    };
    // The loop is D + 2 frames, D the whole part of the tabled period (33.45 at 64).
    const Case cases[] = {
        {64, 127, 35, 0.9969, 0.002},
        {64, 0, 35, 0.008, 0.002},
        {127, 64, 2, 0.9969, 0.002},
    };
    for (const auto& c : cases) {
        CombFilter comb;
        comb.setParameter(0, c.pitch);
        comb.setParameter(1, c.feedback);
        // Silence runs first, so that the impulse meets a filter that has had 256 frames with the
        // new settings.
        Stereo settle(256);
        fxtest::run(comb, settle);
        Stereo s(10 * c.loop + 1);
        s.left[0] = 20000;
        fxtest::run(comb, s);
        // The impulse itself passes at full level. Echoes then follow at multiples of the loop,
        // each scaled by the gain per trip: 0.9969 after one and about 0.9938 after two.
        EXPECT_EQ(s.left[0], 20000);
        EXPECT_NEAR(s.left[c.loop] / 20000.0, c.perLoop, c.tolerance) << c.pitch << "/" << c.feedback;
        EXPECT_NEAR(double(s.left[2 * c.loop]) / 20000.0, c.perLoop * c.perLoop, c.tolerance)
            << c.pitch << "/" << c.feedback;
        // Between echoes, a rounding error of one unit is accepted.
        for (int i = 1; i < c.loop; ++i)
            EXPECT_LE(std::abs(s.left[i]), 1) << "between echoes, frame " << i;
    }
}

// Runs full-scale noise through all five filters at the nine corner and centre settings, then
// feeds silence to the equalizer and the peaking EQ alone, since the other filters may ring on for
// long.
TEST(FilterEffects, LoudNoiseAtEveryCornerStaysInRangeAndSilenceSettles) {
    for (int32_t e1 : {0, 64, 127}) {
        for (int32_t e2 : {0, 64, 127}) {
            CadrixFxEqualizer eq;
            CadrixFxObelinFilter lpf(CadrixFxObelinFilter::EFilterMode::kLowPass);
            CadrixFxObelinFilter hpf(CadrixFxObelinFilter::EFilterMode::kHighPass);
            setEdits(eq, e1, e2);
            setEdits(lpf, e1, e2);
            setEdits(hpf, e1, e2);
            PeakingEQ peak;
            CombFilter comb;
            peak.setParameter(0, e1);
            peak.setParameter(1, e2);
            comb.setParameter(0, e1);
            comb.setParameter(1, e2);
            const Stereo in = fxtest::noise(4096, 32767);
            // Each filter gets its own copy, because run overwrites the signal it is given.
            Stereo a = in, b = in, c = in, d = in, e = in;
            fxtest::run(eq, a);
            fxtest::run(lpf, b);
            fxtest::run(hpf, c);
            fxtest::run(peak, d);
            fxtest::run(comb, e);
            for (const Stereo* s : {&a, &b, &c, &d, &e})
                EXPECT_TRUE(fxtest::inRange(*s)) << e1 << "/" << e2;
            // The state left by the loud noise is kept. After one second of silence the last left
            // sample must be exactly 0, so a tiny rounding loop that never dies out would fail
            // here.
            Stereo quiet(44100);
            fxtest::run(eq, quiet);
            EXPECT_EQ(quiet.left.back(), 0) << "equalizer " << e1 << "/" << e2;
            Stereo quietPeak(44100);
            fxtest::run(peak, quietPeak);
            EXPECT_EQ(quietPeak.left.back(), 0) << "peaking EQ " << e1 << "/" << e2;
        }
    }
}
