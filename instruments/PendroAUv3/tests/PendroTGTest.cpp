// The Pendro tone generator: its kernel set, its unison spread and noise law, its sound.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HespaAUv3/HespaKernels.h"
#include "LurvikAUv3/LurvikTG.h"
#include "LurvikAUv3/tests/FamilyTGTestSupport.h"
#include "PendroAUv3/PendroTG.h"
#include "SoltraAUv3/SoltraKernels.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::lurvik::LurvikTG;
using velmar::sorvik::plugin::pendro::PendroTG;
using velmar::sorvik::plugin::soltra::SoltraKernels;

enum Row : int {
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Level = 11,
    kVco4Level = 15,
    kDetune = 17,
    kNoise = 23,
    kCutoff = 24,
    kOscMod = 36,
    kOscModType = 37,
    kXModInt = 39,
    kFmInt = 42,
    kTotalVoices = 88,
    kUnisonVoices = 89,
    kUnisonSpread = 91,
    kPanpot = 93,
};

TEST(PendroTGKernels, VectorSetPlaysThePlainOscillatorsInEveryMode) {
    for (int type : {2, 3, 4}) {
        PendroTG tg(type);
        for (int slot = 0; slot < HespaTG::kVcoModeSlots; ++slot)
            EXPECT_EQ(tg.OscillatorKernel(slot), HespaKernels::PlainOscillatorKernel(type)) << slot;
        EXPECT_EQ(tg.VoiceKernelInUse(), SoltraKernels::VoiceKernelFor(type));
    }
    PendroTG portable(0);
    EXPECT_EQ(portable.OscillatorKernel(0), &HespaKernels::VcoCpp);
    EXPECT_EQ(portable.OscillatorKernel(3), &HespaKernels::VcoSyncDouble);
    EXPECT_EQ(portable.OscillatorKernel(8), &SoltraKernels::VcoVPMDouble);

    // "OSC SYNC" switched on without a slave pitch term changes nothing on the vector set.
    auto play = [](int vectorType, bool sync) {
        PendroTG tg(vectorType);
        initProgram(tg, HespaTG::kLPF24);
        setRow(tg, kVco2Semi, 7);
        setRow(tg, kXModInt, 6);
        setRow(tg, kFmInt, 0);
        setRow(tg, kOscMod, sync ? 1.0f : 0.0f);
        setRow(tg, kOscModType, 2);
        return render(tg, 57, 0.2);
    };
    EXPECT_EQ(play(3, false), play(3, true));
    EXPECT_NE(play(0, false), play(0, true));
}

// "Unison Spread" s places side 0 to the right and side 2 to the left; the middle voice
// and a voice without unison sound at half level on each side.
TEST(PendroTGVoices, UnisonSpreadPlacesTheVoicesOfANote) {
    struct Case {
        float spread;
        float side0[2], side1[2], side2[2]; // left and right weights
    };
    for (const Case c :
         {Case{10, {0, 1}, {0.5f, 0.5f}, {1, 0}}, Case{5, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}},
          Case{0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}}) {
        PendroTG tg;
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kTotalVoices, 16);
        setRow(tg, kUnisonVoices, 3);
        setRow(tg, kUnisonSpread, c.spread);
        setRow(tg, kPanpot, 50);
        render(tg, 60, 0.1);
        const auto& g = tg.VoiceGroup(0);
        // The voices of the note: sides 1, 0 and 2 in lanes 0, 1 and 2.
        const float amp = g.gainLeft.target[0] + g.gainRight.target[0];
        ASSERT_GT(amp, 0.0f);
        const float* expected[3] = {c.side1, c.side0, c.side2};
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_NEAR(g.gainLeft.target[lane], expected[lane][0] * amp, 1e-6f)
                << c.spread << " lane " << lane;
            EXPECT_NEAR(g.gainRight.target[lane], expected[lane][1] * amp, 1e-6f)
                << c.spread << " lane " << lane;
        }
    }
}

// A centred voice sounds at half of Lurvik's level on each side; the noise at four times.
TEST(PendroTGVoices, HalfTheCentreLevelAndFourTimesTheNoiseOfLurvik) {
    PendroTG pendro;
    LurvikTG lurvik;
    for (HespaTG* tg : {static_cast<HespaTG*>(&pendro), static_cast<HespaTG*>(&lurvik)}) {
        initProgram(*tg, HespaTG::kLPF12);
        setRow(*tg, kNoise, 10);
        render(*tg, 60, 0.1);
    }
    EXPECT_NEAR(pendro.VoiceGroup(0).gainLeft.target[0], 0.5f * lurvik.VoiceGroup(0).gainLeft.target[0],
                1e-6f);
    EXPECT_NEAR(pendro.VoiceGroup(0).gainRight.target[0], 0.5f * lurvik.VoiceGroup(0).gainRight.target[0],
                1e-6f);
    EXPECT_FLOAT_EQ(pendro.VoiceGroup(0).noiseLevel.target[0], 1.00001f);
    EXPECT_FLOAT_EQ(lurvik.VoiceGroup(0).noiseLevel.target[0], 0.25001f);
}

// Four free oscillators: a fifth on VCO 2 is heard beside VCO 1, through every filter type.
class PendroTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(PendroTGFilterTypeTest, NoteAndItsFifthSound) {
    PendroTG tg;
    initProgram(tg, GetParam());
    setRow(tg, kVco2Semi, 7);
    setRow(tg, kVco3Level, 0);
    setRow(tg, kVco4Level, 0);
    setRow(tg, kDetune, 0);
    if (GetParam() == HespaTG::kHPF)
        setRow(tg, kCutoff, 3);
    else if (GetParam() == HespaTG::kBPF)
        setRow(tg, kCutoff, 6);
    const std::vector<float> x = render(tg, 57, 0.6);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(rms(x), 0.001);
    EXPECT_NEAR(measuredFrequency(x, 220.0), 220.0, 0.5);
    EXPECT_NEAR(measuredFrequency(x, 220.0 * std::exp2(7.0 / 12.0)), 220.0 * std::exp2(7.0 / 12.0), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Types, PendroTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
