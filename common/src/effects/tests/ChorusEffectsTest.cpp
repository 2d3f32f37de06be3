/*
 * Feeds ramps, impulses, noise and silence through two modulated-delay effects and works out
 * delay, rate, phase and feedback from the output samples. Parameters go in through
 * SetParameter(2, ...) and SetParameter(3, ...), which the tests call Edit1 and Edit2. Blocks are
 * rendered in place by fxtest::run, so a test that compares keeps a copy of its input. The effects
 * hold state between runs, which is why several tests render a short silent block and call Reset
 * before the signal they measure.
 */
#include "FxTestSignal.h"

#include "effects/CadrixFxChorusFlanger.h"
#include "effects/CadrixFxITamslEffects.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmar::sorvik::plugin::cadrix::effects;
using fxtest::Stereo;

namespace {

// A rising ramp of one step per frame: through a mix of dry and delayed
// signal, the difference to the input reads out the delay in samples.
Stereo ramp(size_t frames, int start) {
    Stereo s(frames);
    // The whole ramp has to fit in 16 bits, since a wrap would read as a huge jump in delay: 60000
    // frames from -30000 end at 29999.
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] = static_cast<int16_t>(start + static_cast<int>(i));
    return s;
}

// Cycles per second of a signal, from its rising passes through the middle
// of its range (with hysteresis, so readout noise does not count).
double rateOf(const std::vector<double>& x, size_t from) {
    const auto [lo, hi] = std::minmax_element(x.begin() + static_cast<std::ptrdiff_t>(from), x.end());
    // Passes arm below a quarter of the range and count from three quarters on. A sweep from 3 to
    // 336 has mid 169.5 and band 83.25, so it arms below 86.25 and counts at 252.75.
    const double mid = (*lo + *hi) / 2, band = (*hi - *lo) / 4;
    std::vector<size_t> crossings;
    bool armed = false;
    for (size_t i = from; i < x.size(); ++i) {
        if (x[i] < mid - band)
            armed = true;
        else if (armed && x[i] >= mid + band) {
            crossings.push_back(i);
            armed = false;
        }
    }
    // A single crossing spans no full period, and back() and front() need a vector that is not
    // empty.
    if (crossings.size() < 2)
        return 0;
    // n crossings enclose n - 1 periods: two of them 8767 frames apart give 5.03 Hz.
    return 44100.0 * static_cast<double>(crossings.size() - 1) /
           static_cast<double>(crossings.back() - crossings.front());
}

// Brings the effect to its target values before a measurement. The glides jump while the silent
// block runs and are then switched back; Reset comes last so that the measured block starts from a
// fresh state.
void settle(CadrixFx& fx, int32_t edit1, int32_t edit2) {
    fx.SetParameter(2, edit1);
    fx.SetParameter(3, edit2);
    fx.UpdateTimeConstants(true);
    Stereo warm(64);
    fxtest::run(fx, warm);
    fx.UpdateTimeConstants(false);
    fx.Reset();
}

} // namespace

TEST(ChorusFlanger, Edit2ZeroPassesTheInputUnchanged) {
    CadrixFxChorusFlanger fx;
    settle(fx, 64, 0);
    const Stereo in = fxtest::noise(4096, 30000);
    Stereo out = in;
    fxtest::run(fx, out);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

TEST(ChorusFlanger, ChorusHasNoFeedbackAndTheFlangerAnInvertedOne) {
    struct Case {
        int32_t edit2;
        double firstEcho;  // relative to the impulse, 3 frames later
        double secondEcho; // relative to the first echo, 3 frames after it
    };
    // Edit2 32 is already the full mix and 16 half of it, while 127 adds feedback. For 127 the
    // impulse of 10000 gives about -10000 at frame 3 and, times -0.99, about 9900 at frame 6.
    const Case cases[] = {{32, -1.0, 0.0}, {127, -1.0, -32440.0 / 32768.0}, {16, -0.5, 0.0}};
    for (const auto& c : cases) {
        CadrixFxChorusFlanger fx;
        settle(fx, 0, c.edit2); // Edit1 0: the LFO stands still at the shortest delay
        Stereo s(32);
        s.left[0] = s.right[0] = 10000;
        fxtest::run(fx, s);
        EXPECT_NEAR(s.left[3] / 10000.0, c.firstEcho, 0.002) << "Edit2 " << c.edit2;
        if (c.secondEcho == 0.0)
            EXPECT_EQ(s.left[6], 0) << "Edit2 " << c.edit2;
        else
            EXPECT_NEAR(static_cast<double>(s.left[6]) / s.left[3], c.secondEcho, 0.002)
                << "Edit2 " << c.edit2;
        // Silence right after the impulse and right after the first echo shows a delay of whole
        // frames, with nothing spread to the next sample.
        EXPECT_EQ(s.left[1], 0);
        EXPECT_EQ(s.left[4], 0);
    }
}

TEST(ChorusFlanger, LfoSweepsTheDelayAtTheTabledRate) {
    CadrixFxChorusFlanger fx;
    settle(fx, 64, 32); // 5.03 Hz, full mix, no feedback
    const Stereo in = ramp(60000, -30000);
    Stereo out = in;
    fxtest::run(fx, out);
    std::vector<double> delay(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        delay[i] = out.left[i]; // x[n] - x[n - d] of a unit ramp is d
    // The first 2000 frames are skipped: until the line has filled with ramp samples, the output
    // is the input itself and not a delay.
    const auto [lo, hi] = std::minmax_element(delay.begin() + 2000, delay.end());
    EXPECT_GE(*lo, 2.0);
    EXPECT_LE(*hi, 337.0);
    EXPECT_GT(*hi - *lo, 250.0) << "the sweep covers most of the 3..336-sample range";
    EXPECT_NEAR(rateOf(delay, 2000), 5.03, 0.1);
}

TEST(TamselEffects, SpreadMovesTheRightLfoFromUnisonToOppositePhase) {
    // Type 2 adds one swept echo to the dry signal, so a ramp reads out each channel's delay.
    for (int32_t edit2 : {0, 127}) {
        CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kPhase);
        fx.SetParameter(2, 80);
        fx.SetParameter(3, edit2);
        Stereo warm(64);
        fxtest::run(fx, warm);
        fx.Reset();
        // The last sample is 20999 and 0.75 * 2 * 20999 is about 31498, so no clipping bends the
        // readout.
        const Stereo in = ramp(42000, -21000); // 0.75 (x + echo) stays below full scale
        Stereo out = in;
        fxtest::run(fx, out);
        std::vector<double> left, right;
        for (size_t i = 0; i < out.size(); ++i) {
            // Solves out = 0.75 (x + (x - d)) for d. With x = 1000 and d = 60 the output is 1455;
            // 1455 / 0.75 is 1940, and 2000 - 1940 gives 60 back.
            left.push_back(2.0 * in.left[i] - out.left[i] / 0.75);
            right.push_back(2.0 * in.right[i] - out.right[i] / 0.75);
        }
        const auto [lo, hi] = std::minmax_element(left.begin() + 4000, left.end());
        EXPECT_GT(*lo, 44.0);
        EXPECT_LT(*hi, 82.5);
        EXPECT_NEAR(rateOf(left, 4000), 0.125 + 6.875 * 80 / 127.0, 0.15) << "Edit2 " << edit2;

        double sl = 0, sr = 0, slr = 0, ml = 0, mr = 0;
        // Correlates the two delay curves over the last 22000 frames, a little over two LFO cycles
        // at 4.46 Hz. The means are taken off first, because the constant part of both delays
        // would otherwise push the result towards +1.
        const size_t from = 20000, n = left.size() - from;
        for (size_t i = from; i < left.size(); ++i) {
            ml += left[i];
            mr += right[i];
        }
        ml /= n;
        mr /= n;
        for (size_t i = from; i < left.size(); ++i) {
            sl += (left[i] - ml) * (left[i] - ml);
            sr += (right[i] - mr) * (right[i] - mr);
            slr += (left[i] - ml) * (right[i] - mr);
        }
        const double correlation = slr / std::sqrt(sl * sr);
        if (edit2 == 0)
            EXPECT_GT(correlation, 0.999);
        else
            EXPECT_LT(correlation, -0.9);
    }
}

TEST(TamselEffects, ChorusWithoutSpreadKeepsAMonoSignalMono) {
    CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kChorus);
    fx.SetParameter(2, 90);
    Stereo s = fxtest::noise(20000, 20000);
    // Both sides get identical samples, so a difference in the output can only come from the
    // effect.
    s.right = s.left;
    fxtest::run(fx, s);
    for (size_t i = 0; i < s.size(); ++i)
        ASSERT_LE(std::abs(s.left[i] - s.right[i]), 4) << "the same LFO but for float rounding, frame " << i;
}

TEST(TamselEffects, EnsembleChannelsDifferOnlyByRoundingWithoutSpread) {
    for (int32_t edit1 : {0, 127}) {
        CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kEnsemble);
        fx.SetParameter(2, edit1);
        Stereo s = fxtest::sine(44100, 220, 12000);
        fxtest::run(fx, s);
        int worst = 0;
        double energy = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            worst = std::max(worst, std::abs(s.left[i] - s.right[i]));
            energy += double(s.left[i]) * s.left[i];
        }
        EXPECT_LE(worst, 2) << "Edit1 " << edit1;
        // A mean square of 1e6 is an RMS of 1000. Without this check two silent channels would
        // pass as equal.
        EXPECT_GT(energy / s.size(), 1e6) << "the taps sum to an audible signal";
    }
    CadrixFxITamslEffects spread(CadrixFxITamslEffects::FxType::kEnsemble);
    spread.SetParameter(3, 127);
    Stereo s = fxtest::sine(44100, 220, 12000);
    fxtest::run(spread, s);
    EXPECT_NE(s.left, s.right);
}

TEST(TamselEffects, FullScaleInputStaysInRangeAndSilenceDecaysToZero) {
    using T = CadrixFxITamslEffects::FxType;
    for (T type : {T::kChorus, T::kPhase, T::kEnsemble}) {
        for (int32_t edit : {0, 64, 127}) {
            CadrixFxITamslEffects fx(type);
            fx.SetParameter(2, edit);
            // Edit2 runs against Edit1, giving the pairs 0/127, 64/63 and 127/0.
            fx.SetParameter(3, 127 - edit);
            Stereo s(20000);
            for (size_t i = 0; i < s.size(); ++i)
                s.left[i] = s.right[i] = (i / 37) % 2 ? 32767 : -32767;
            fxtest::run(fx, s);
            EXPECT_TRUE(fxtest::inRange(s));
            // Four seconds of silence; the last sample has to be exactly 0, so a residue stuck at
            // 1 or -1 fails.
            Stereo quiet(4 * 44100);
            fxtest::run(fx, quiet);
            EXPECT_EQ(quiet.left.back(), 0);
            EXPECT_EQ(quiet.right.back(), 0);
        }
    }
}

TEST(TamselEffects, ResetEventClearsTheLinesAtItsFrame) {
    CadrixFxITamslEffects fx(CadrixFxITamslEffects::FxType::kPhase);
    Stereo loud(4096, 20000);
    fxtest::run(fx, loud);
    // The second number is the frame offset within the next block, so the list is handed over
    // before that block runs.
    auto list = fxtest::events({{4, 10}});
    fx.ProcessEvents(list.data());
    // The input is silent, so what sounds before frame 10 is left over from the loud block.
    Stereo s(64);
    fxtest::run(fx, s);
    EXPECT_NE(s.left[9], 0) << "the echo of the old signal before the reset";
    for (size_t i = 10; i < s.size(); ++i)
        EXPECT_EQ(s.left[i], 0) << i;
}
