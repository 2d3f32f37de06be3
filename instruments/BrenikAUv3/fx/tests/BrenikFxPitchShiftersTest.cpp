/*
 * Checks two pitch-shifting effects, both by their internal step values and by what they render.
 * Tests build an effect, move its parameters with SetStep, then read its state or render a block
 * of Frames. Pitch is judged from the output alone: sineFrames supplies a tone and measuredHz
 * counts its cycles in a late window, once the smoothed gains have settled and the delay lines
 * have filled. The unshifted case uses an impulse instead, so that each delay tap shows up as its
 * own sample.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFx047Dsp.h"
#include "fx/BrenikFx048Dsp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Frequency of output channel c over frames [from, to), from its rising zero crossings.
float measuredHz(const brenikfxtest::Frames& f, int c, int from, int to) {
    // Starting at from + 1 keeps the read of n - 1 inside the window. N crossings span N - 1
    // periods, hence the minus one; with fewer than two there is no period to measure and the
    // result is 0 instead of a division by zero. A 1000 Hz tone over 40000 frames gives about 907
    // periods, so whole-sample crossing positions cost little accuracy.
    int first = -1, last = -1, crossings = 0;
    for (int n = from + 1; n < to; ++n)
        if (f.Out(c, n - 1) < 0.0f && f.Out(c, n) >= 0.0f) {
            if (first < 0)
                first = n;
            last = n;
            ++crossings;
        }
    return crossings > 1 ? 44100.0f * float(crossings - 1) / float(last - first) : 0.0f;
}

brenikfxtest::Frames sineFrames(int frames, float hz) {
    brenikfxtest::Frames f(frames);
    const auto tone = [&](int n) { return 0.5f * std::sin(2.0f * kPi * hz * float(n) / 44100.0f); };
    f.Fill(0, tone);
    f.Fill(1, tone);
    return f;
}

} // namespace

TEST(BrenikFxPitchShiftersTest, Type47ShiftRatesAndDelays) {
    auto fx = brenikfxtest::Make<BrenikFx047Dsp>(0.0f);
    const BrenikFx047Ram& s = fx->State();
    EXPECT_EQ(s.increment, 12);
    // The bases are 30 ms and 50 ms in samples plus one, 1324 and 2206; type 48 has the same times
    // without the extra sample.
    EXPECT_EQ(s.baseA[0], int(30.0f * 44.1f) + 1);
    EXPECT_EQ(s.baseB[1], int(50.0f * 44.1f) + 1);
    const struct { int shift, increment; } rates[] = {{1, 1}, {100, 1007}, {35, 42}};
    for (const auto& c : rates) {
        brenikfxtest::SetStep(*fx, 22, c.shift);
        EXPECT_EQ(s.increment, c.increment) << c.shift;
    }
}

TEST(BrenikFxPitchShiftersTest, Type47ShiftsTheLeftChannelUpAndTheRightDown) {
    auto fx = brenikfxtest::Make<BrenikFx047Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 3, 11);  // fully wet
    brenikfxtest::SetStep(*fx, 22, 60); // 149 units a sample: the sweep covers 512 samples in 7037
    brenikfxtest::Frames f = sineFrames(60000, 1000.0f);
    f.Replacing(*fx);
    // 512 x 149 / 1048576 is about 0.0728, so 1072.8 Hz is expected on the left and 927.2 Hz on
    // the right. The measured window holds more than five sweeps.
    const float ratio = 1.0f + 512.0f * 149.0f / 1048576.0f;
    EXPECT_NEAR(measuredHz(f, 0, 20000, 60000), 1000.0f * ratio, 10.0f);
    EXPECT_NEAR(measuredHz(f, 1, 20000, 60000), 1000.0f * (2.0f - ratio), 10.0f);
}

TEST(BrenikFxPitchShiftersTest, Type47DryWetInElevenSteps) {
    auto fx = brenikfxtest::Make<BrenikFx047Dsp>(0.0f);
    char text[64];
    const float def = fx->GetParameterDefault(3);
    fx->GetParameterDisplay(3, text, def);
    EXPECT_STREQ(text, "5/5");
    // Steps run from 1 (dry) to 11 (wet), so step s means (s - 1) / 10 wet: 6 is 5/5, and 4 is
    // 0.3, shown as 7/3 with the dry share first.
    EXPECT_EQ(fx->QuantizeParameter(3, def), 6);
    EXPECT_EQ(fx->RegulateParameter(3, 1), 0.0f);
    fx->GetParameterDisplay(3, text, 0.0f);
    EXPECT_STREQ(text, "DRY");
    fx->GetParameterDisplay(3, text, 1.0f);
    EXPECT_STREQ(text, "WET");
    fx->GetParameterDisplay(3, text, fx->RegulateParameter(3, 4));
    EXPECT_STREQ(text, "7/3");
    // Step 4 (3/10 wet): the level target of the base's 30 %.
    brenikfxtest::SetStep(*fx, 3, 4);
    EXPECT_FLOAT_EQ(fx->GetParameter(3), 0.3f);
    fx->GetParameterLabel(20, text);
    EXPECT_STREQ(text, "mS");
}

TEST(BrenikFxPitchShiftersTest, Type48AtMaxShiftTwelveAndFullScalerPlaysAnOctaveUp) {
    auto fx = brenikfxtest::Make<BrenikFx048Dsp>(0.0f);
    const BrenikFx048Ram& s = fx->State();
    // This mix counts from 0 to 10, unlike the 1 to 11 of type 47's parameter 3.
    brenikfxtest::SetStep(*fx, 20, 10); // inner mix fully wet
    brenikfxtest::SetStep(*fx, 23, 0);  // no feedback
    brenikfxtest::SetStep(*fx, 24, 12);
    EXPECT_EQ(s.increment, 1170);
    EXPECT_EQ(s.sweep, -896.0f);
    // A tone with whole cycles in the half sweep between the taps (447 samples), so that
    // their cross-fade keeps the phase and the zero crossings count the pitch.
    const float hz = 4.0f * 44100.0f / 447.125f;
    brenikfxtest::Frames f = sineFrames(40000, hz);
    f.Replacing(*fx);
    // The scaler is smoothed, so it is read after rendering. At 511/512 it cuts the 896-sample
    // sweep to 894.25, and the 394.5 Hz tone should come out near 788.2 Hz.
    EXPECT_NEAR(s.scaler, 0.998046875f, 1e-4f);
    // The delay shrinks by 894.25 samples over the 896.2-sample sawtooth cycle.
    const float up = 1.0f + 894.25f * 1170.0f / 1048576.0f;
    EXPECT_NEAR(measuredHz(f, 0, 10000, 40000), hz * up, 6.0f);
    EXPECT_NEAR(measuredHz(f, 1, 10000, 40000), hz * up, 6.0f);

    brenikfxtest::SetStep(*fx, 24, -12);
    EXPECT_EQ(s.increment, 589);
    EXPECT_EQ(s.sweep, 896.0f);
    f.Replacing(*fx);
    const float down = 1.0f - 894.25f * 589.0f / 1048576.0f;
    EXPECT_NEAR(measuredHz(f, 0, 10000, 40000), hz * down, 4.0f);
}

TEST(BrenikFxPitchShiftersTest, Type48WithoutShiftIsAPlainDelay) {
    auto fx = brenikfxtest::Make<BrenikFx048Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 20, 10);
    brenikfxtest::SetStep(*fx, 23, 0);
    brenikfxtest::SetStep(*fx, 24, 0);
    EXPECT_EQ(fx->State().increment, 0);
    EXPECT_EQ(fx->State().baseA[0], int(50.0f * 44.1f));
    EXPECT_EQ(fx->State().baseB[1], int(30.0f * 44.1f));
    // The levels must reach their targets before the impulse, because the expected heights assume
    // constant gain.
    brenikfxtest::Settle(*fx, 4000);
    brenikfxtest::Frames f(4000);
    f.in[0][0] = f.in[1][0] = 0.8f;
    f.Replacing(*fx);
    // The sawtooth stands at 0: read A at the base delay (offset 1024 masked to 0) with
    // weight 1/64, read B half a sweep on (447.125 samples) with weight 63/64.
    const float wet = 0.8f * 0.998046875f * 0.998046875f;
    const int base[2] = {2205, 1323};
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        // The late tap lands at 2652 on the left and 1770 on the right. Its extra 0.125 sample is
        // split by linear interpolation, 7/8 on b and 1/8 on b + 1, about 0.686 and 0.098.
        const int b = base[ch] + 447;
        EXPECT_NEAR(f.Out(ch, base[ch]), wet / 64.0f, 1e-3f);
        EXPECT_NEAR(f.Out(ch, b), wet * 63.0f / 64.0f * 0.875f, 0.01f);
        EXPECT_NEAR(f.Out(ch, b + 1), wet * 63.0f / 64.0f * 0.125f, 0.01f);
        float rest = 0.0f;
        // With feedback at 0 there must be no repeats either; one of the right channel's 1323
        // samples would fall at 2646, inside this block.
        for (int n = 1; n < f.frames; ++n)
            if (n != base[ch] && n != b && n != b + 1)
                rest = std::max(rest, std::fabs(f.Out(ch, n)));
        EXPECT_LT(rest, 1e-3f);
    }
}

TEST(BrenikFxPitchShiftersTest, Type48ScalerTargetNeverDropsBelowItsFloor) {
    auto fx = brenikfxtest::Make<BrenikFx048Dsp>(0.0f);
    const BrenikFxDspCommon& c = fx->Ram()->common;
    brenikfxtest::SetStep(*fx, 12, 1);
    brenikfxtest::SetStep(*fx, 13, -15);
    brenikfxtest::SetStep(*fx, 14, 127);
    // A target is stored as the smoother's input term, (1 - 0.995) x level, plus 0.01. Amount -15
    // with value 127 takes 127/128 off the full level, leaving 0.0078125, which is still above the
    // floor of 1/256.
    EXPECT_FLOAT_EQ(c.afLevelTarget[2], (1.0f - 0.995f) * (1.0f - 0.9921875f) + 0.01f);
    brenikfxtest::SetStep(*fx, 25, 50); // 0.5 - 0.99 would go below the floor
    EXPECT_FLOAT_EQ(c.afLevelTarget[2], (1.0f - 0.995f) * 0.00390625f + 0.01f);
    brenikfxtest::SetStep(*fx, 14, 0);
    EXPECT_FLOAT_EQ(c.afLevelTarget[2], (1.0f - 0.995f) * 0.5f + 0.01f);
    // The inner mix from D-mod slot 1.
    brenikfxtest::SetStep(*fx, 20, 5);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, 8);
    brenikfxtest::SetStep(*fx, 10, 127);
    EXPECT_FLOAT_EQ(c.afLevelTarget[1], (1.0f - 0.995f) * (0.5f + 0.5f * 0.9921875f) + 0.01f);
}

TEST(BrenikFxPitchShiftersTest, Type48Presentation) {
    auto fx = brenikfxtest::Make<BrenikFx048Dsp>(0.0f);
    char text[64];
    fx->GetParameterDisplay(20, text, fx->GetParameterDefault(20));
    EXPECT_STREQ(text, "5/5");
    // Parameter 3 shows N/A in this type yet still holds a value, as its default of 100 below
    // confirms.
    fx->GetParameterDisplay(3, text, 1.0f);
    EXPECT_STREQ(text, "N/A");
    fx->GetParameterName(8, text);
    EXPECT_STREQ(text, "Dry/Wet Mix Src");
    fx->GetParameterName(13, text);
    EXPECT_STREQ(text, "Shift Scaler Amt");
    fx->GetParameterLabel(24, text);
    EXPECT_STREQ(text, "Steps");
    fx->GetParameterDisplay(24, text, fx->RegulateParameter(24, -7));
    EXPECT_STREQ(text, "     -7");
    EXPECT_EQ(fx->QuantizeParameter(3, fx->GetParameterDefault(3)), 100);
}
