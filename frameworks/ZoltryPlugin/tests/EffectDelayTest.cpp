// The reflection and delay effect types: early reflections (7-9), stereo delays (10, 11),
// delay and reverb (26, 27), and the equaliser coefficient functions.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "EffectFixtures.h"
#include "app/CQ9Host.h"
#include "fx/CEqualizer.h"
#include "fx/CQ9fx028Dsp.h"
#include "fx/CQ9fx029Dsp.h"
#include "fx/CQ9fxDLYRVBDsp.h"
#include "fx/CQ9fxERDsp.h"
#include "fx/CQ9fxFIXDLY1Dsp.h"
#include "fx/CSidechainEQ.h"
#include "fx/Q9fxDelayParts.h"

using namespace velmar::q9app;
using namespace zoltry_fx_test;

namespace {

// Views the work memory of a DSP as its state struct. Nothing checks that State matches the type
// the DSP was made with, so the caller must pair them, for example type 7 with tagQ9fxERState. The
// result is a reference into live memory: a test takes it once, and later SetStep calls show
// through it. It must not outlive the DSP.
template <typename State> const State& StateOf(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const State*>(dsp.GetRam()->work);
}

// Sets an effect parameter to an integer step, as the section's integer interface does.

// Runs an impulse of height h on the chosen inputs through n samples.
struct Impulse {
    // Both vectors start zeroed and n must be at least 1. RunStereo works in place, so after
    // construction l and r hold the output. As the impulse sits at index 0, the index of an echo
    // in l or r is its delay in samples.
    Impulse(CQ9fxDsp& dsp, size_t n, float left, float right) : l(n), r(n) {
        l[0] = left;
        r[0] = right;
        RunStereo(dsp, l, r);
    }
    std::vector<float> l, r;
};

// Returns the index of the first sample whose magnitude exceeds the threshold, of either sign.
size_t FirstAbove(const std::vector<float>& v, float threshold) {
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > threshold)
            return i;
    // With no sample above the threshold the length comes back, a value past the last index, so a
    // missing echo fails the comparison with the expected delay.
    return v.size();
}

// |H| of a coefficient set at angular frequency w.
double Response(const SEQCoefficients& k, double w) {
    // z1 is a delay of one sample. k3 and k4 are added to the recursion as feedback, hence the
    // minus signs in the denominator. At w = 0 this reduces to (k0 + k1 + k2) / (1 - k3 - k4).
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return std::abs((double(k.k0) + double(k.k1) * z1 + double(k.k2) * z2) /
                    (1.0 - double(k.k3) * z1 - double(k.k4) * z2));
}

} // namespace

TEST(ZoltryEarlyReflections, TapPatternSpansThePreDelayAndTheScaledTimes) {
    auto dsp = MakeCurrent(7);
    const auto& st = StateOf<tagQ9fxERState>(*dsp);
    // Step 21 is the pre-delay and step 20 the scale. T[24] is the pre-delay in samples plus 1
    // plus about 308.27 per scale step: 1 + 308 = 309 here, and 6251 + 24662 = 30913 with the
    // larger figures below.
    SetStep(*dsp, 21, 0);
    SetStep(*dsp, 20, 1);
    EXPECT_EQ(st.T[0], 1);
    EXPECT_EQ(st.T[24], 309);
    // Same formula as in the larger case: int(1 * 8.28125) + 1 = 9.
    EXPECT_EQ(st.d[0], 9);
    SetStep(*dsp, 21, 200);
    SetStep(*dsp, 20, 80);
    EXPECT_EQ(st.T[24], 30913);
    // The largest tap tried here has to stay inside the line it reads from.
    EXPECT_LT(st.T[24], CQ9fxERDsp::kTapLine);
    EXPECT_EQ(st.d[0], int(80 * 8.28125f) + 1);
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(4), 0.4f);
}

TEST(ZoltryEarlyReflections, ThePreDelayMovesTheFirstReflectionAndBothChannelsAnswer) {
    for (int type : {7, 8, 9}) {
        size_t onset[2] = {};
        for (int pre : {10, 50}) {
            // A fresh DSP for each pre-delay keeps the tail of the previous impulse out of the
            // onset measured here.
            auto dsp = MakeCurrent(type);
            SetStep(*dsp, 21, pre);
            SetStep(*dsp, 20, 40);
            Settle(*dsp);
            Impulse out(*dsp, 8192, 0.5f, 0.0f);
            onset[pre == 50] = FirstAbove(out.l, 1e-6f);
            EXPECT_GT(Peak(out.r), 1e-3f) << type; // a left impulse reflects on the right too
        }
        // The product is truncated before 1 is added: 312.5 becomes 312, so the onset is 313. For
        // 50 it is 1563, and the difference is exactly 40 * 31.25 = 1250.
        EXPECT_EQ(onset[0], size_t(10 * 31.25f) + 1) << type;
        EXPECT_EQ(onset[1] - onset[0], 1250u) << type;
    }
}

TEST(ZoltryStereoDelay, EchoesComeAtTheDelayTimeAndTheDryPathIsUnity) {
    auto dsp = MakeCurrent(10);
    const auto& st = StateOf<tagQ9fxFIXDLY1State>(*dsp);
    SetStep(*dsp, 20, 500);
    // 500 * 31.25 = 15625, plus 1. The added sample also keeps a time of 0 at a delay of 1.
    EXPECT_EQ(st.delayTime[0], 15626);
    SetStep(*dsp, 20, 0);
    EXPECT_EQ(st.delayTime[0], 1);
    // One step drives the feedback of both channels; the positive end is read on channel 1 and the
    // negative end on channel 0.
    SetStep(*dsp, 22, 99);
    EXPECT_FLOAT_EQ(st.feedback[1], 0.99f);
    SetStep(*dsp, 22, -99);
    EXPECT_FLOAT_EQ(st.feedback[0], -0.99f);

    // Wet only, no feedback: one echo per channel at its own time, the loop gain of
    // damping step 0, the flat shelves made up by the output gain.
    SetStep(*dsp, 20, 10);
    // The two times differ (313 and 626 samples), and so do the impulse heights, so swapped
    // channels would fail the checks.
    SetStep(*dsp, 24, 20);
    SetStep(*dsp, 22, 0);
    SetStep(*dsp, 23, 0);
    Settle(*dsp);
    Impulse wet(*dsp, 2048, 0.5f, 0.25f);
    const size_t dl = size_t(10 * 31.25f) + 1, dr = size_t(20 * 31.25f) + 1;
    EXPECT_EQ(FirstAbove(wet.l, 1e-4f), dl);
    EXPECT_EQ(FirstAbove(wet.r, 1e-4f), dr);
    // The echo comes back inverted: -0.9668 * 0.5 is about -0.483 on the left, and half of that on
    // the right.
    EXPECT_NEAR(wet.l[dl], -0.966796875f * 0.5f, 2e-3f);
    EXPECT_NEAR(wet.r[dr], -0.966796875f * 0.25f, 2e-3f);

    auto dry = MakeCurrent(10, 0);
    Settle(*dry);
    std::vector<float> l(512), r(512);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = 0.5f * std::sin(0.05f * float(i));
    // RunStereo overwrites l and r, so the input is copied first for the comparison.
    const std::vector<float> in = l;
    RunStereo(*dry, l, r);
    // The first 64 samples are left out, so only the signal after the start is judged.
    for (size_t i = 64; i < l.size(); ++i)
        ASSERT_NEAR(l[i], in[i], 2e-3f) << i;
}

TEST(ZoltryStereoDelay, TheCrossedTypeAlternatesEchoesBetweenChannels) {
    auto dsp = MakeCurrent(11);
    SetStep(*dsp, 20, 10);
    SetStep(*dsp, 24, 30);
    SetStep(*dsp, 22, 80);
    SetStep(*dsp, 23, 0);
    Settle(*dsp);
    Impulse out(*dsp, 4096, 0.5f, 0.0f);
    // dl is 313 and dr is 938, so the left echo is due at 1251. An uncrossed left echo would
    // already show at 313 and fail the last check.
    const size_t dl = size_t(10 * 31.25f) + 1, dr = size_t(30 * 31.25f) + 1;
    // The left impulse echoes first on the right, then back on the left.
    EXPECT_EQ(FirstAbove(out.r, 1e-4f), dr);
    EXPECT_EQ(FirstAbove(out.l, 1e-4f), dr + dl);
}

TEST(ZoltryStereoDelay, ChoosingTheTypeStoresDelayDefaultsPast255AsWords) {
    // The page and mode checks are overridden to accept anything, so the calls do not depend on a
    // real page or mode.
    struct TestHost : CQ9Host {
        TestHost() : CQ9Host(nullptr) { SetBlockSize(32); }
        bool IsPageValid(PPage) override { return true; }
        bool IsModeValid(PMode) override { return true; }
    } host;
    // Routing row 1 chooses the type of slot 1 in part 1, and the parameter rows are then read
    // from that same slot.
    host.SetIFxRoutingParameter(1, 1, 0, 11, nullptr);
    EXPECT_EQ(host.GetIFxParameter(1, 1, 0, 0, nullptr), 180);
    // 360 does not fit in a byte; cut to eight bits it would read back as 104. The default of 180
    // would survive either way, so this row is the telling one.
    EXPECT_EQ(host.GetIFxParameter(1, 1, 4, 0, nullptr), 360);
    host.SetMFxRoutingParameter(0, 0, 11, nullptr);
    EXPECT_EQ(host.GetMFxParameter(0, 4, 0, nullptr), 360);
}

TEST(ZoltryDelayReverb, ParametersGiveTheirFiguresAndLevelsReadBackAsOne) {
    for (int type : {26, 27}) {
        auto dsp = MakeCurrent(type);
        const auto& st = StateOf<tagQ9fxDLYRVBState>(*dsp);
        SetStep(*dsp, 22, 99);
        // 99 * 0.009667968 is about 0.957, so the loop gain stays below 1 even at the end of the
        // range.
        EXPECT_NEAR(st.feedback, 0.957f, 1e-3f);
        SetStep(*dsp, 22, -99);
        EXPECT_NEAR(st.feedback, -0.957f, 1e-3f);
        SetStep(*dsp, 20, 0);
        EXPECT_EQ(st.delayTime, 1);
        dsp->SetParameter(3, 0.7f, 0);
        dsp->SetParameter(4, 0.2f, 0);
        // The levels are checked in the state because GetParameter answers 1.0 for both, whatever
        // was set. A caller cannot recover 0.7 or 0.2 from it.
        EXPECT_FLOAT_EQ(st.level[0], 0.7f);
        EXPECT_FLOAT_EQ(st.level[1], 0.2f);
        EXPECT_EQ(dsp->GetParameter(3), 1.0f);
        EXPECT_EQ(dsp->GetParameter(4), 1.0f);
        EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), 0.3f);
        EXPECT_FLOAT_EQ(dsp->GetParameterDefault(4), 0.4f);
    }
    auto dsp = MakeCurrent(27);
    EXPECT_EQ(dsp->QuantizeParameter(24, 1.0f), 48);
    // Each reverb-time step lengthens the lines' decay.
    for (int type : {26, 27}) {
        // The table is read as four runs of 98 entries, one per k. Starting r at 1 keeps a
        // comparison from crossing into the previous run. Equal neighbours pass; only a decrease
        // fails.
        const float* rt = CQ9fxDLYRVBDsp::RTTable(type);
        for (int k = 0; k < 4; ++k)
            for (int r = 1; r < 98; ++r)
                ASSERT_GE(rt[r + 98 * k], rt[r - 1 + 98 * k]) << type << " " << k << " " << r;
    }
}

TEST(ZoltryDelayReverb, LeftRepeatsAndRightReverberatesWithoutCrossing) {
    // Both levels are 1, which leaves no dry part, so the first sound on the left is the echo.
    // Each call builds a new DSP, so the left run cannot leak into the right one.
    auto make = [] {
        auto dsp = MakeCurrent(26);
        SetStep(*dsp, 20, 100);
        SetStep(*dsp, 22, 50);
        SetStep(*dsp, 23, 0);
        dsp->SetParameter(3, 1.0f, 0);
        dsp->SetParameter(4, 1.0f, 0);
        Settle(*dsp);
        return dsp;
    };
    const size_t d = size_t(100 * 31.25f) + 1;
    auto dsp = make();
    // d is 3126; the length covers the echoes at d and 2 * d, which are both read below.
    Impulse left(*dsp, 3 * d + 64, 0.5f, 0.0f);
    // Compared with exact zero: even a tiny leak between the channels fails.
    EXPECT_EQ(Peak(left.r), 0.0f);
    EXPECT_EQ(FirstAbove(left.l, 1e-4f), d);
    // The first echo is about -0.483. The next is scaled by 50 * 0.009667968 and the loop gain
    // squared, which gives about -0.218.
    EXPECT_NEAR(left.l[d], -0.966796875f * 0.5f, 1e-4f);
    // The second repeat: through the feedback and the loop gain twice more.
    EXPECT_NEAR(left.l[2 * d], 0.5f * -0.966796875f * (50 * 0.009667968f) * 0.966796875f * 0.966796875f, 1e-4f);

    dsp = make();
    Impulse right(*dsp, 16384, 0.0f, 0.5f);
    EXPECT_EQ(Peak(right.l), 0.0f);
    EXPECT_EQ(right.r[0], 0.0f); // at level 100 no dry part remains
    // Looks only at the second half of the run, so a few early reflections would not be enough:
    // the tail must still sound after 8192 samples.
    EXPECT_GT(Peak(right.r, 8192, 16384), 1e-4f);
}

TEST(ZoltryDualDelay, EachChannelRepeatsAloneAtItsOwnTimeAndLevel) {
    auto dsp = MakeCurrent(29);
    const auto& st = StateOf<tagQ9fx029State>(*dsp);
    SetStep(*dsp, 20, 0);
    EXPECT_EQ(st.delayTime[0], 1);
    SetStep(*dsp, 24, 500);
    EXPECT_EQ(st.delayTime[1], 15626);
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), 0.3f);
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(4), 0.3f);

    // Left 20 ms at level 50 without feedback, right 40 ms at level 100 with feedback.
    SetStep(*dsp, 20, 20);
    // The steps come in two sets, 20, 22 and 23 for the left and 24, 26 and 27 for the right, with
    // levels 3 and 4. Different settings per channel show up any mix-up.
    SetStep(*dsp, 22, 0);
    SetStep(*dsp, 23, 0);
    SetStep(*dsp, 24, 40);
    SetStep(*dsp, 26, 99);
    SetStep(*dsp, 27, 0);
    dsp->SetParameter(3, 0.5f, 0);
    dsp->SetParameter(4, 1.0f, 0);
    EXPECT_EQ(dsp->GetParameter(3), 1.0f);
    EXPECT_EQ(dsp->GetParameter(4), 1.0f);
    Settle(*dsp);
    const size_t dl = size_t(20 * 31.25f) + 1, dr = size_t(40 * 31.25f) + 1;
    // The run lasts four delay times (dl is 626). Without feedback the single left echo has left
    // the line by then, which lets the same DSP be used for the right impulse with the left
    // expected at exact zero.
    Impulse left(*dsp, 4 * dl, 0.8f, 0.0f);
    EXPECT_EQ(Peak(left.r), 0.0f);
    EXPECT_EQ(FirstAbove(left.l, 1e-6f), 0u); // the dry half at level 50
    // Half level times the inverted echo: 0.5 * -0.9668 * 0.8 is about -0.387.
    EXPECT_NEAR(left.l[dl], 0.5f * -0.966796875f * 0.8f, 1e-6f);
    EXPECT_EQ(Peak(left.l, dl + 1), 0.0f); // no feedback: one echo

    Impulse right(*dsp, 4 * dr, 0.0f, 0.8f);
    EXPECT_EQ(Peak(right.l), 0.0f);
    // At level 100 the right has no dry part, so nothing may sound before its first echo at 1251.
    EXPECT_EQ(Peak(right.r, 0, dr), 0.0f);
    // Dividing the second repeat by the first cancels the input height and the output sign,
    // leaving the gain of one trip round the loop, about 0.895.
    const float first = right.r[dr], second = right.r[2 * dr];
    EXPECT_NEAR(first, -0.966796875f * 0.8f, 1e-6f);
    // Feedback 99 is 0.957; the loop passes the damping gain twice per repeat.
    EXPECT_NEAR(second / first, 0.957f * 0.966796875f * 0.966796875f, 1e-3f);
}

TEST(ZoltrySplitDelayReverb, FiguresOfTheReverbSizeAndPreDelay) {
    auto dsp = MakeCurrent(28);
    const auto& st = StateOf<tagQ9fx028State>(*dsp);
    // Here step 24 is the reverb size and step 25 its pre-delay: 3126 samples of pre-delay plus
    // 12331 for size 40 give 15457. A[0] is int(40 * 8.28125) + 1 = 332.
    SetStep(*dsp, 24, 40);
    SetStep(*dsp, 25, 100);
    EXPECT_EQ(st.T[24], 15457);
    EXPECT_EQ(st.A[0], 332);
    EXPECT_EQ(st.A[1], 173);
    EXPECT_EQ(st.A[2], 72);
    SetStep(*dsp, 20, 500);
    EXPECT_EQ(st.delayTime, 15626);
    SetStep(*dsp, 22, 99);
    EXPECT_NEAR(st.feedback, 0.957f, 1e-3f);
    dsp->SetParameter(3, 0.9f, 0);
    EXPECT_FLOAT_EQ(st.level[0], 0.9f);
    EXPECT_EQ(dsp->GetParameter(3), 1.0f);
    EXPECT_EQ(dsp->GetParameter(4), 1.0f);
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), 0.3f);
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(4), 0.4f);
}

TEST(ZoltrySplitDelayReverb, TheLeftRepeatsTheRightReverberatesAndNeitherCrosses) {
    // The left level is fixed at 1 so that its first sound is the echo; only the right level
    // varies between runs.
    auto make = [](int reverbLevel) {
        auto dsp = MakeCurrent(28);
        SetStep(*dsp, 20, 50);
        SetStep(*dsp, 22, 0);
        SetStep(*dsp, 23, 0);
        dsp->SetParameter(3, 1.0f, 0);
        dsp->SetParameter(4, float(reverbLevel) / 100.0f, 0);
        Settle(*dsp);
        return dsp;
    };
    const size_t d = size_t(50 * 31.25f) + 1;
    auto dsp = make(100);
    Impulse left(*dsp, 4096, 0.5f, 0.0f);
    EXPECT_EQ(Peak(left.r), 0.0f);
    EXPECT_EQ(FirstAbove(left.l, 1e-6f), d);
    EXPECT_NEAR(left.l[d], -0.966796875f * 0.5f, 1e-6f);

    dsp = make(100);
    Impulse right(*dsp, 4096, 0.0f, 0.5f);
    EXPECT_EQ(Peak(right.l), 0.0f);
    EXPECT_EQ(right.r[0], 0.0f); // no dry part at level 100
    EXPECT_GT(Peak(right.r, 1, 4096), 1e-3f);

    dsp = make(0);
    Impulse dry(*dsp, 4096, 0.0f, 0.5f);
    // At reverb level 0 the right is the bare impulse: sample 0 passes unchanged and exact silence
    // follows.
    EXPECT_EQ(dry.r[0], 0.5f);
    EXPECT_EQ(Peak(dry.r, 1), 0.0f);
}

// A delay chosen mid-note starts with an empty line: its first echo must not replay that
// start as a step.
TEST(ZoltryDelayFamilies, TheFirstEchoAfterATypeChangeMidNoteFadesIn) {
    for (int type : {7, 10, 11, 26, 28, 29}) {
        CQ9fx fx;
        fx.SetParameter(2, 0, 0, 0);
        Quad q;
        std::vector<float> out;
        int sample = 0;
        auto render = [&](int blocks) {
            for (int b = 0; b < blocks; ++b) {
                // The sample counter runs on across blocks and across render calls, so the tone
                // itself has no break at the type change.
                for (int i = 0; i < 32; ++i, ++sample)
                    q.in[0][size_t(i)] = q.in[1][size_t(i)] = 0.3f * std::sin(0.0884f * float(sample));
                q.Run(fx);
                out.insert(out.end(), q.out[0].begin(), q.out[0].end());
            }
        };
        render(100);
        // Measured while type 0 is still chosen, this is the yardstick for the curvature of the
        // plain tone.
        const float sineBend = MaxBend(out, 0, out.size());
        const size_t at = out.size();
        fx.SetParameter(2, 0, type, 0);
        fx.SetParameter(0, 5, 1, 0);
        fx.SetParameter(0, 3, 100, 0);
        fx.SetParameter(0, 4, 100, 0);
        // 600 blocks of 32 are 19200 samples, more than the 15626 of a 500 ms delay.
        render(600); // past the longest default delay
        // The block right after the change is skipped; from there on the output may bend at most
        // twice as sharply as the dry tone.
        EXPECT_LT(MaxBend(out, at + 32, out.size()), 2.0f * sineBend) << type;
    }
}

TEST(ZoltryDelayFamilies, SwitchOffPassesTheInput) {
    for (int type : {7, 8, 9, 26, 27, 28, 29}) {
        auto dsp = MakeCurrent(type);
        dsp->SetParameter(5, 0.0f, 0);
        Settle(*dsp);
        std::vector<float> l(256, 0.3f), r(256, -1.5f);
        RunStereo(*dsp, l, r);
        EXPECT_EQ(l.back(), 0.3f) << type;
        // The right input of -1.5 comes out as -1.0: the output is still clamped with the effect
        // switched off, while 0.3 passes bit for bit.
        EXPECT_EQ(r.back(), -1.0f) << type;
    }
}

TEST(ZoltryDelayParts, FourFeedbackLinesAtOnceEqualTheScalarForm) {
    uint32_t seed = 3;
    // A fixed seed makes the trials repeatable, and the unsigned product wraps by design. The top
    // 24 bits over 2^23 give 0 to just under 2, so the result lies in -3 to 3. Dividing by 3
    // brings the coefficients back to -1 to 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return 3.0f * (float(seed >> 8) / float(1u << 23) - 1.0f); // past the clamp too
    };
    for (int trial = 0; trial < 1000; ++trial) {
        float delayed[4], previous[4], f[4], e[4], h[4];
        for (int k = 0; k < 4; ++k) {
            delayed[k] = next();
            previous[k] = next();
            f[k] = next() / 3.0f;
            e[k] = next() / 3.0f;
            h[k] = next() / 3.0f;
        }
        const float input = next();
        float lanes[4], scalar[4];
        Q9fxFeedbackLines(input, delayed, previous, f, e, h, lanes);
        Q9fxFeedbackLinesScalar(input, delayed, previous, f, e, h, scalar);
        // Exact equality, not a tolerance: both forms must round alike, so reordering the
        // arithmetic in only one of them can fail here.
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(lanes[k], scalar[k]) << trial << " " << k;
    }
}

TEST(ZoltryEqualizer, ShelvesReachTheirGainAtOneEndAndUnityAtTheOther) {
    const float rate = 31250.0f;
    // The highest frequency as an angle per sample, which is pi whatever the rate.
    const double nyquist = 3.14159265358979;
    // Covers a boost, a cut and the neutral gain, where both ends must be 1.
    for (float gain : {2.0f, 0.5f, 1.0f}) {
        SEQCoefficients low{}, high{};
        CEqualizer::CalculateShelvingCoefficients(gain, CEqualizer::CalculateLowShelfBeta(500, rate), kLowShelf, &low);
        CEqualizer::CalculateShelvingCoefficients(gain, CEqualizer::CalculateHighShelfBeta(1500, rate), kHighShelf,
                                                  &high);
        EXPECT_NEAR(Response(low, 0.0), gain, 1e-4) << gain;
        EXPECT_NEAR(Response(low, nyquist), 1.0, 1e-4) << gain;
        EXPECT_NEAR(Response(high, 0.0), 1.0, 1e-4) << gain;
        EXPECT_NEAR(Response(high, nyquist), gain, 1e-3) << gain;
    }
    SEQCoefficients flat{};
    CEqualizer::CalculateShelvingCoefficients(1.0f, 0.3f, kLowShelf, &flat);
    EXPECT_FLOAT_EQ(flat.k0, 1.0f);
    EXPECT_FLOAT_EQ(-flat.k1, flat.k3); // the zero cancels the pole
}

TEST(ZoltryEqualizer, BandSectionsAndTheTangentLimit) {
    float omega = 0.0f;
    // So small a q would push the angle towards pi/2, where the tangent grows without bound. It is
    // held at 1.4922565, which is 0.95 * pi/2, giving a beta of about 12.7.
    EXPECT_FLOAT_EQ(CEqualizer::CalculatePeakingBeta(1000.0f, 1e-6f, &omega, 31250.0f), std::tan(1.4922565f));
    EXPECT_FLOAT_EQ(omega, 2.0f * 3.14159265f * 1000.0f / 31250.0f);

    SEQCoefficients k{};
    CSidechainEQ::CalculateLowPassCoefficients(0.0f, &k, 31250.0f);
    // At a cutoff of 0 no input enters and k3 = 1 only repeats the last output.
    EXPECT_EQ(k.k0, 0.0f);
    EXPECT_EQ(k.k1, 0.0f);
    EXPECT_EQ(k.k3, 1.0f);
    // At a quarter of the rate the feedback vanishes and the filter is the mean of two
    // neighbouring samples.
    CSidechainEQ::CalculateLowPassCoefficients(31250.0f / 4.0f, &k, 31250.0f);
    EXPECT_NEAR(k.k0, 0.5f, 1e-6f);
    EXPECT_NEAR(k.k1, 0.5f, 1e-6f);
    EXPECT_EQ(k.k2, 0.0f);
    EXPECT_NEAR(k.k3, 0.0f, 1e-6f);
    EXPECT_EQ(k.k4, 0.0f);
    CSidechainEQ::CalculateHighPassCoefficients(2000.0f, &k, 31250.0f);
    EXPECT_NEAR(Response(k, 0.0), 0.0, 1e-6);
    EXPECT_NEAR(Response(k, 3.14159265358979), 1.0, 1e-5);

    const double w = 2.0 * 3.14159265358979 * 1000.0 / 31250.0;
    CSidechainEQ::CalculateBandPassCoefficients(1000.0f, 2.0f, &k, 31250.0f);
    // The pass band has gain 1 at its centre, and the reject form below has its null at the same
    // angle, about 0.201.
    EXPECT_NEAR(Response(k, w), 1.0, 1e-4);
    CSidechainEQ::CalculateBandRejectCoefficients(1000.0f, 2.0f, &k, 31250.0f);
    EXPECT_NEAR(Response(k, w), 0.0, 1e-4);
    // A vanishing q is held by the limit: finite coefficients.
    CSidechainEQ::CalculateBandPassCoefficients(1000.0f, 1e-9f, &k, 31250.0f);
    EXPECT_TRUE(std::isfinite(k.k0) && std::isfinite(k.k3) && std::isfinite(k.k4));

    CEqualizer::CalculatePeakingCoefficients(2.0f, CEqualizer::CalculatePeakingBeta(1000.0f, 1.0f, &omega, 31250.0f),
                                             omega, &k);
    // The gain of 2 applies at the centre and has faded to 1 at zero frequency.
    EXPECT_NEAR(Response(k, w), 2.0, 1e-3);
    EXPECT_NEAR(Response(k, 0.0), 1.0, 1e-4);
}
