/*
 * Tests the reverb types through their coefficient tables, the state their parameters produce and
 * the samples they render. makeReverb gives each test a fresh instance with default parameters,
 * which matters because the effect level is smoothed from 0 and delay lines keep their contents
 * between calls. Rendering tests therefore either settle the level on silence first or predict its
 * ramp sample by sample.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxREVDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using brenikfxtest::SetStep;

// A reverb on its own work memory, switched in as the rack does.
template <class T> std::unique_ptr<T> makeReverb() {
    auto fx = std::make_unique<T>(nullptr, 1024);
    // The defaults go in after the change notification, so the parameter state checked by the
    // tests is what these calls leave behind.
    fx->OnFxChanged();
    for (int p = 3; p < 32; ++p)
        fx->SetParameter(p, fx->GetParameterDefault(p), 0);
    return fx;
}

} // namespace

TEST(BrenikFxREVDspTest, Type001TablesAsGivenAndTheOthersMonotoneInsideTheirBounds) {
    const auto& rt = BrenikFx001Dsp::sm_afRTTable001;
    const auto& hd = BrenikFx001Dsp::sm_afHDTable001;
    const int decay0[16] = {-84,  -138, -194, -274, -342, -384, -470, -538,
                            -612, -682, -736, -792, -836, -874, -906, -932};
    const int damp3[16] = {0, 40, 82, 122, 162, 202, 244, 284, 324, 366, 406, 446, 486, 528, 568, 608};
    for (int j = 0; j < 16; ++j) {
        // Entries are whole multiples of 1/1024, which floats hold exactly, so scaling back allows
        // strict equality: -84 stands for -0.08203125.
        EXPECT_EQ(rt.v[0][j] * 1024.0f, float(decay0[j]));
        EXPECT_EQ(hd.v[3][j] * 1024.0f, float(damp3[j]));
    }
    EXPECT_EQ(rt.v[3][15] * 1024.0f, 1002.0f);
    const BrenikFxREVTable* tables[][2] = {
        {&BrenikFx002Dsp::sm_afRTTable002, &BrenikFx002Dsp::sm_afHDTable002},
        {&BrenikFx004Dsp::sm_afRTTable004, &BrenikFx004Dsp::sm_afHDTable004},
        {&BrenikFx009Dsp::sm_afRTTable009, &BrenikFx009Dsp::sm_afHDTable009},
    };
    for (auto& t : tables)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(t[1]->v[k][0], 0.0f);
            for (int j = 1; j < 16; ++j) {
                // Decay entries may be negative, so their growth is compared by magnitude, and the
                // sign has to stay the same along a row.
                EXPECT_GE(std::fabs(t[0]->v[k][j]), std::fabs(t[0]->v[k][j - 1]));
                EXPECT_GE(t[1]->v[k][j], t[1]->v[k][j - 1]);
                EXPECT_EQ(std::signbit(t[0]->v[k][j]), std::signbit(t[0]->v[k][0]));
            }
        }
    EXPECT_EQ(BrenikFx004Dsp::sm_afRTTable004.v[1][0] * 1024.0f, -650.0f);
    EXPECT_EQ(BrenikFx004Dsp::sm_afRTTable004.v[1][15] * 1024.0f, -1022.0f);
    EXPECT_EQ(BrenikFx004Dsp::sm_afHDTable004.v[2][15] * 1024.0f, 628.0f);
    EXPECT_EQ(BrenikFx004Dsp::sm_afHDTable004.v[0][15], 0.90625f);
}

TEST(BrenikFxREVDspTest, DecayAndDampingMoveOnlyAtTheColumnSteps) {
    auto fx = makeReverb<BrenikFx001Dsp>();
    std::vector<int> changes;
    // NAN differs from everything, itself included, so step 0 would count as a change; the step >
    // 0 guards below leave it out.
    float lastG = NAN, lastH = NAN;
    for (int step = 0; step <= 99; ++step) {
        SetStep(*fx, 21, step);
        SetStep(*fx, 23, step);
        const float g = fx->State().g[0], h = fx->State().h[0];
        if (step > 0 && g != lastG)
            changes.push_back(step);
        if (step > 0) {
            EXPECT_EQ(g != lastG, h != lastH) << step;
        }
        lastG = g;
        lastH = h;
    }
    // A hundred steps share 16 columns, column = step x 16 / 100 rounded down. Step 6 gives 0.96,
    // still column 0, and step 7 gives 1.12, column 1; step 94 enters the last column, where the
    // loop ends.
    EXPECT_EQ(changes, (std::vector<int>{7, 13, 19, 25, 32, 38, 44, 50, 57, 63, 69, 75, 82, 88, 94}));
    EXPECT_EQ(fx->State().k[0], (0.998046875f - 0.90625f) * -0.966796875f);
}

TEST(BrenikFxREVDspTest, TheLongestPreDelayIsHeardAtItsTime) {
    auto fx = makeReverb<BrenikFx001Dsp>();
    SetStep(*fx, 20, 400);
    SetStep(*fx, 3, 100);
    const BrenikFxREVRam& s = fx->State();
    // 400 ms is 17640 samples, and each entry adds its own offset. The smallest sum, 17641,
    // decides when the first reflection is heard.
    EXPECT_EQ(s.p[0], 17640 + 662);
    EXPECT_EQ(s.p[1], 17641);
    EXPECT_EQ(s.p[2], 17640 + 500);
    // Let the effect level settle on silence, then play one impulse: the first reflection
    // (the centre tap) arrives 17641 samples later.
    std::vector<float> l(4096, 0.0f), r(4096, 0.0f);
    float* io[2] = {l.data(), r.data()};
    fx->ProcessReplacing(io, io, 4096, 0);
    l.assign(20000, 0.0f);
    r.assign(20000, 0.0f);
    // Assigning 20000 samples may move the vectors' storage, so the pointers have to be taken
    // again.
    io[0] = l.data();
    io[1] = r.data();
    l[0] = 0.5f;
    fx->ProcessReplacing(io, io, 20000, 0);
    int first = -1;
    // Sample 0 holds the impulse itself and is skipped. The comparison with 0 is exact, so even a
    // faint early sample on either channel would be found.
    for (int i = 1; i < 20000 && first < 0; ++i)
        if (l[i] != 0.0f || r[i] != 0.0f)
            first = i;
    EXPECT_EQ(first, 17641);
}

TEST(BrenikFxREVDspTest, RightAfterTheChangeTheOutputIsTheScaledDryInputAndStaysInRange) {
    auto fx = makeReverb<BrenikFx005Dsp>();
    // 100 ms is 4410 samples, longer than the 2048-frame block, so no reflection can mix into the
    // dry signal checked here.
    SetStep(*fx, 20, 100);
    std::vector<float> l(2048), r(2048), ol(2048), orr(2048);
    for (int i = 0; i < 2048; ++i) {
        l[i] = (i % 7 < 3) ? 0.99f : -0.99f;
        r[i] = std::sin(0.01f * float(i));
    }
    l[5] = 1e-12f;
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    fx->ProcessReplacing(in, out, 2048, 0);
    EXPECT_EQ(l[5], 0.0f); // tiny inputs are zeroed in the caller's buffer
    float level = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Follows the effect's one-pole smoother from 0, including the 0.01 carried in the stored
        // target and taken off again. The first level is 0.005 x 0.23046875 = 0.00115, which makes
        // the first dry gain about 0.9969.
        level = 0.995f * level + (1.0f - 0.995f) * 0.23046875f + 0.01f - 0.01f; // Dry/Wet 35
        EXPECT_NEAR(ol[i], (0.998046875f - level) * l[i], 1e-6f) << i;
    }
    for (int i = 0; i < 2048; ++i) {
        ASSERT_LE(std::fabs(ol[i]), 1.0f);
        ASSERT_LE(std::fabs(orr[i]), 1.0f);
    }
    // Process adds the clamped result to what the output holds.
    std::vector<float> add(2048, 0.75f);
    float* outAdd[2] = {add.data(), orr.data()};
    // A fresh instance is needed because the first one's level has already risen from 0.
    auto again = makeReverb<BrenikFx005Dsp>();
    SetStep(*again, 20, 100);
    again->Process(in, outAdd, 2048, 0);
    // The sum is about 1.737, so the limit of 1 applies to the effect's own result and not to the
    // accumulated output.
    EXPECT_NEAR(add[0], 0.75f + (0.998046875f - 0.995f * 0.0f - 0.005f * 0.23046875f) * l[0], 1e-3f);
}

TEST(BrenikFxREVDspTest, ReflectionLevelAndShelvesFollowTheirSteps) {
    auto fx = makeReverb<BrenikFx001Dsp>();
    SetStep(*fx, 22, 10);
    const float r10 = fx->State().r[0];
    EXPECT_FLOAT_EQ(r10, 0.998046875f * 0.001f * (460.0f * 511.0f + 1000.0f) / 512.0f);
    EXPECT_EQ(fx->State().r[1], r10);
    SetStep(*fx, 22, 1);
    // Step 1 scales by 5/512 and step 10 by 511/512, so their ratio is 5/511, about 0.0098.
    EXPECT_NEAR(fx->State().r[0] / r10, 0.009765625f / 0.998046875f, 1e-6f);
    SetStep(*fx, 24, 0);
    SetStep(*fx, 25, 0);
    EXPECT_NEAR(fx->State().gL, 0.5f, 1e-4f);
    EXPECT_NEAR(fx->State().gH, 0.5f, 1e-4f);
    EXPECT_EQ(fx->GetParameterDefault(3), 0.3f);
    char text[32];
    fx->GetParameterName(25, text);
    EXPECT_STREQ(text, "High EQ");
    fx->GetParameterName(26, text);
    EXPECT_STREQ(text, "");
    // The range reaches down to -12, so the step 0 used above is not its lowest setting.
    EXPECT_EQ(fx->QuantizeParameter(24, 0.0f), -12);
    EXPECT_EQ(fx->GetParameter(26), 0.0f);
}
