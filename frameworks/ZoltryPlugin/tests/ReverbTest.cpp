// The reverb types 1 to 6 and the shelving equaliser they share with the other effects.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "EffectFixtures.h"
#include "effects/CShelvingEQ.h"
#include "fx/CQ9fxREVDsp.h"

using velmar::q9app::CQ9fxREVDsp;
using velmar::q9app::tagQ9fxREVState;
using namespace zoltry_fx_test;

namespace {

// Drives the six reverb types through their parameter and audio calls and compares the output, the
// live coefficients and the coefficient tables with fixed numbers. StepValue turns a parameter
// step into the normalised value SetParameter takes, and StateOf then reads the coefficients
// straight out of the effect's work memory, which begins with the state struct and goes on with
// the delay lines. Noise supplies repeatable input and DecayTime reduces a rendered tail to one
// number. Times are worked out at 31250 samples a second. The reference StateOf returns is live,
// so a value to be compared later has to be copied.
const tagQ9fxREVState& StateOf(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const tagQ9fxREVState*>(dsp.GetRam()->work);
}

// Normalised value of step s of a reverb parameter.
float StepValue(int type, int id, int s) {
    // Settings row 0 belongs to parameter 20, so ids start there. For a row running from 0 to 99,
    // step 97 becomes 97/99; a row with equal limits would divide by zero.
    const auto& row = CQ9fxREVDsp::TypeData(type).settings[id - 20];
    return float(s - row.minimum) / float(row.maximum - row.minimum);
}

// The same seed gives the same samples on each run, since the generator uses nothing but unsigned
// arithmetic that wraps at 32 bits.
std::vector<float> Noise(size_t n, float amplitude, uint32_t seed = 1) {
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^23 and lowered by 1 they run from -1
        // to just under 1.
        x = amplitude * (float(seed >> 8) / float(1u << 23) - 1.0f);
    }
    return v;
}

// Seconds from the loudest 1024-sample window until the level is 40 dB below it.
double DecayTime(const std::vector<float>& l, const std::vector<float>& r) {
    const size_t w = 1024;
    std::vector<double> rms;
    // Windows do not overlap and a short rest at the end is dropped, so the result moves in steps
    // of 1024 / 31250, about 33 ms.
    for (size_t at = 0; at + w <= l.size(); at += w) {
        double e = 0.0;
        for (size_t i = at; i < at + w; ++i)
            e += double(l[i]) * l[i] + double(r[i]) * r[i];
        rms.push_back(std::sqrt(e / (2.0 * w)));
    }
    size_t peak = 0;
    for (size_t k = 0; k < rms.size(); ++k)
        if (rms[k] > rms[peak])
            peak = k;
    size_t k = peak;
    // A tail that never falls to 0.01 of the peak stops at the last window and yields the time to
    // the end, so the recording has to outlast the tails it compares. Silent or empty input yields
    // 0.
    while (k < rms.size() && rms[k] > rms[peak] * 0.01)
        ++k;
    return double((k - peak) * w) / 31250.0;
}

} // namespace

TEST(ZoltryShelvingEQ, TablesAreTheSharedOnesAndZeroDbIsAFlatHalf) {
    // These entries are multiples of 1/32768, here -26764/32768, which a float holds exactly, so
    // plain equality works. Gain entry 12 is -12 dB on the same grid: 10^(-12/20) is about
    // 8231/32768.
    EXPECT_EQ(velmar::q9app::CShelvingEQ::sm_afFreqTable[17], -0.8167724609375f);
    EXPECT_EQ(CShelvingEQ::sm_afGainTable[0], 0.999969482421875f);
    EXPECT_EQ(CShelvingEQ::sm_afGainTable[12], 0.251190185546875f);
    for (int index : {11, 14, 17, 20, 23}) {
        for (bool high : {false, true}) {
            float p = 0, b = 0, c = 0;
            if (high)
                velmar::q9app::CShelvingEQ::CalculateHEQCoeffs(&p, &b, &c, 0, index);
            else
                velmar::q9app::CShelvingEQ::CalculateLEQCoeffs(&p, &b, &c, 0, index);
            // DC and the highest frequency both come out at half their level.
            for (float sign : {1.0f, -1.0f}) {
                float x1 = 0.0f, y1 = 0.0f, x = 1.0f, y = 0.0f;
                // Long enough for the start-up transient to die, which leaves y at its steady
                // level.
                for (int i = 0; i < 20000; ++i) {
                    // The gain is stored less 1, hence c + 1. With constant input y settles at (c
                    // + 1)(1 + b) / (1 + 0.966796875 p); with alternating input the signs of b and
                    // p flip.
                    y = (c + 1.0f) * (x + b * x1) + p * -0.966796875f * y1;
                    x1 = x;
                    y1 = y;
                    x *= sign;
                }
                EXPECT_NEAR(std::fabs(y), 0.5f, 2e-3f)
                    << "index " << index << " high " << high << " sign " << sign;
            }
        }
    }
}

TEST(ZoltryReverb, OffOrAtLevelZeroPassesTheInputClampedAndTinyInputsAreZeroed) {
    for (int type = 1; type <= 6; ++type) {
        for (bool switchOff : {true, false}) {
            // With the switch off the level stays at 40, so each of the two bypass conditions is
            // tested without the other.
            auto dsp = MakeCurrent(type, switchOff ? 40 : 0);
            if (switchOff)
                dsp->SetParameter(5, 0.0f, 0);
            // At amplitude 1.5 about a third of the samples lie beyond 1 or -1 and exercise the
            // clamp.
            std::vector<float> l = Noise(4096, 1.5f, 7), r = Noise(4096, 1.5f, 9);
            l[100] = 1e-10f;
            // The expected output comes from these copies because processReplacing also writes to
            // its input: the tiny sample is zeroed in l itself.
            const std::vector<float> dryL = l, dryR = r;
            std::vector<float> outL(l.size()), outR(r.size());
            for (size_t at = 0; at < l.size(); at += 32) {
                float* in[2] = {l.data() + at, r.data() + at};
                float* out[2] = {outL.data() + at, outR.data() + at};
                dsp->processReplacing(in, out, 32, 0);
            }
            EXPECT_EQ(l[100], 0.0f) << "type " << type;
            for (size_t i = 0; i < l.size(); ++i) {
                const float want = i == 100 ? 0.0f : std::clamp(dryL[i], -1.0f, 1.0f);
                ASSERT_EQ(outL[i], want) << "type " << type << " sample " << i;
                ASSERT_EQ(outR[i], std::clamp(dryR[i], -1.0f, 1.0f)) << "type " << type << " sample " << i;
            }
        }
    }
}

TEST(ZoltryReverb, ZeroPreDelayStillDelaysTheEarlyTapsBySixSamples) {
    // 10 ms are 312.5 samples at 31250 Hz; cut to 312 and with the fixed 6 added, the first echo
    // lands on sample 318.
    for (const auto& [preDelayMs, firstSample] : {std::pair{0, 6}, {10, 318}}) {
        auto dsp = MakeCurrent(3);
        dsp->SetParameter(23, StepValue(3, 23, preDelayMs), 0);
        dsp->SetParameter(24, 1.0f, 0); // early level 99
        Settle(*dsp);
        std::vector<float> l(512), r(512);
        // The two halves add up to 1, the input level from which the expected values below are
        // worked out.
        l[0] = r[0] = 0.5f;
        RunStereo(*dsp, l, r);
        for (int i = 0; i < firstSample; ++i)
            ASSERT_EQ(l[size_t(i)], 0.0f) << i;
        // Type 3 reads all four taps at one position: tap 1 and tap 2 on the left.
        float a = 0, b = 0, lowC = 0, highC = 0;
        // Only the gains matter for the first echo, as the filters have no history yet. The second
        // call may therefore overwrite a and b.
        CShelvingEQ::CalculateLEQCoeffs(&a, &b, &lowC, 0, 17);
        CShelvingEQ::CalculateHEQCoeffs(&a, &b, &highC, -2, 17);
        const auto& t = CQ9fxREVDsp::TypeData(3);
        const float z0 = (highC + 1.0f) * ((lowC + 1.0f) * 1.0f);
        // Left and right share the w tap and differ in the other one, v against u.
        EXPECT_NEAR(l[size_t(firstSample)], (t.w * 0.99f + t.v * 0.99f) * z0, 1e-6f);
        EXPECT_NEAR(r[size_t(firstSample)], (t.w * 0.99f + t.u * 0.99f) * z0, 1e-6f);
    }
}

TEST(ZoltryReverb, TypeOneReadsItsLastRowForReverbTimeSteps98And99) {
    auto dsp = MakeCurrent(1);
    dsp->SetParameter(20, StepValue(1, 20, 97), 0);
    float last[4];
    // A copy, because the state changes in place with each SetParameter.
    std::memcpy(last, StateOf(*dsp).f, sizeof last);
    for (int step : {98, 99}) {
        dsp->SetParameter(20, StepValue(1, 20, step), 0);
        // Shows that the step really was taken, so that equal coefficients cannot come from a
        // parameter that stayed at 97.
        EXPECT_EQ(dsp->QuantizeParameter(20, dsp->GetParameter(20)), step);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(StateOf(*dsp).f[k], last[k]) << step;
    }
    EXPECT_EQ(last[0], 0.9316f); // the column's last quoted row, negated
}

TEST(ZoltryReverb, FeedbackIsClampedSoTheLongestReverbCannotRunAway) {
    auto dsp = MakeCurrent(1);
    dsp->SetParameter(20, 1.0f, 0); // step 99
    dsp->SetParameter(22, 0.0f, 0); // no damping
    std::vector<float> l(31250), r(31250);
    // A full-scale square wave that changes sign every 200 samples, about 78 Hz, held for one
    // second.
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = (i / 200) % 2 ? 1.0f : -1.0f;
    RunStereo(*dsp, l, r);
    // The delay lines follow the state struct as floats: the pre-delay, four allpass lines, then
    // the four feedback lines. A change to that order or to the sizes moves this pointer.
    const float* fb = reinterpret_cast<const float*>(dsp->GetRam()->work + sizeof(tagQ9fxREVState)) +
                      CQ9fxREVDsp::kPreDelay + 4 * CQ9fxREVDsp::kAllpass;
    for (int i = 0; i < 4 * CQ9fxREVDsp::kFeedback; ++i)
        ASSERT_LE(std::fabs(fb[i]), 1.0f) << i;
    for (float v : l)
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    // Left alone the tail dies away.
    std::vector<float> tl(8 * 31250), tr(tl.size());
    // The effect is not reset, so silent input plays out what the lines still hold.
    RunStereo(*dsp, tl, tr);
    EXPECT_LT(Peak(tl, tl.size() - 31250), 0.1f * Peak(tl, 0, 31250));
}

TEST(ZoltryReverb, TablesKeepTheirSignsAndRiseThroughTheQuotedRows) {
    const float rowZero[2] = {0.002f, 0.44f}, rowLast[2] = {0.91f, 0.998f};
    for (int type = 1; type <= 6; ++type) {
        const float* rt = CQ9fxREVDsp::RTTable(type);
        const float* hd = CQ9fxREVDsp::HDTable(type);
        for (int k = 0; k < 4; ++k) {
            // Tables are stored column after column: 98 rows for each of four reverb time columns,
            // and 100 steps for each damping column.
            const float* col = rt + 98 * k;
            const float sign = col[0] < 0 ? -1.0f : 1.0f;
            for (int r = 1; r < 98; ++r) {
                // Multiplying by the sign of row 0 lets one comparison check growing magnitudes in
                // positive and negative columns alike.
                ASSERT_EQ(col[r] < 0, sign < 0) << type << " " << k << " " << r;
                ASSERT_GT(sign * col[r], sign * col[r - 1]) << type << " " << k << " " << r;
            }
            EXPECT_GE(sign * col[0], rowZero[0]);
            EXPECT_LE(sign * col[0], rowZero[1]);
            EXPECT_GE(sign * col[97], rowLast[0]);
            EXPECT_LE(sign * col[97], rowLast[1]);
            const float* h = hd + 100 * k;
            EXPECT_EQ(h[0], 0.0f);
            for (int s = 1; s < 100; ++s)
                ASSERT_GT(h[s], h[s - 1]) << type << " " << k << " " << s;
            EXPECT_GE(h[99], 0.59f);
            EXPECT_LE(h[99], 0.957f);
        }
    }
    // Signs: 1-3 columns 0 and 2 negative, 4 column 3, 5 columns 1 and 2, 6 columns 1 and 3.
    const bool negative[6][4] = {{1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 0},
                                 {0, 0, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}};
    // Row 0 is enough here, since the loop above has shown that the rest of a column keeps its
    // sign.
    for (int type = 1; type <= 6; ++type)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(CQ9fxREVDsp::RTTable(type)[98 * k] < 0, negative[type - 1][k]) << type << " " << k;
    const float* rt = CQ9fxREVDsp::RTTable(1);
    const float* hd = CQ9fxREVDsp::HDTable(1);
    const float quoted[] = {-0.0059f, -0.0332f, -0.0801f, -0.1348f};
    for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(rt[r], quoted[r]);
    EXPECT_FLOAT_EQ(rt[97], -0.9316f);
    EXPECT_FLOAT_EQ(rt[98 * 3], 0.1152f);
    EXPECT_FLOAT_EQ(rt[98 * 3 + 97], 0.9883f);
    EXPECT_FLOAT_EQ(hd[1], 0.0078f);
    EXPECT_FLOAT_EQ(hd[2], 0.0176f);
    EXPECT_FLOAT_EQ(hd[99], 0.957f);
    EXPECT_FLOAT_EQ(hd[300 + 99], 0.627f);
}

TEST(ZoltryReverb, DampingStepZeroHasNoPole) {
    auto dsp = MakeCurrent(2);
    dsp->SetParameter(22, 0.0f, 0);
    // Step 0 picks the first damping entry, which is 0 in all four columns, so h vanishes and
    // leaves e alone.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(StateOf(*dsp).h[k], 0.0f);
        EXPECT_NEAR(StateOf(*dsp).e[k], -0.9649f, 1e-4f);
    }
}

TEST(ZoltryReverb, EveryTypeReverberatesAndTheTailsFollowTheTypes) {
    double tail[7] = {};
    for (int type = 1; type <= 6; ++type) {
        auto dsp = MakeCurrent(type);
        Settle(*dsp);
        std::vector<float> l(6 * 31250), r(l.size());
        // 1562 samples are about 50 ms; the other six seconds or so are silent and leave room for
        // the tails to fall by 40 dB.
        const std::vector<float> burst = Noise(1562, 0.3f, 3);
        std::copy(burst.begin(), burst.end(), l.begin());
        std::copy(burst.begin(), burst.end(), r.begin());
        RunStereo(*dsp, l, r);
        // Still clearly audible a fifth of a second after the burst.
        EXPECT_GT(Peak(l, 1562 + 6250, 1562 + 7250), 1e-3f) << "type " << type;
        tail[type] = DecayTime(l, r);
    }
    // Rooms ring shorter than the stage, the stage shorter than the halls; the small room
    // shortest and the third hall longest.
    EXPECT_LT(tail[4], tail[5]);
    EXPECT_LT(tail[5], tail[6]);
    // Each hall is compared with the stage, but halls 1 and 2 are not ranked against each other.
    for (int hall : {1, 2, 3})
        EXPECT_LT(tail[6], tail[hall]) << hall;
    EXPECT_LT(tail[2], tail[3]);
    EXPECT_LT(tail[1], tail[3]);
}
