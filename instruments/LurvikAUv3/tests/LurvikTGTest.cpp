// The Lurvik tone generator: its kernel set, its 690 Hz voice update and its sound.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "FamilyTGTestSupport.h"
#include "HespaAUv3/HespaKernels.h"
#include "LurvikAUv3/LurvikTG.h"
#include "SoltraAUv3/SoltraKernels.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::lurvik::LurvikTG;
using velmar::sorvik::plugin::soltra::SoltraKernels;

enum Row : int {
    kVco1Wave = 1,
    kVco1Semi = 2,
    kVco1Level = 3,
    kVco2Wave = 5,
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Level = 11,
    kVco4Level = 15,
    kDetune = 17,
    kTranspose = 18,
    kNoise = 23,
    kCutoff = 24,
    kAmpA = 32,
    kAmpD = 33,
    kAmpS = 34,
    kAmpR = 35,
    kOscMod = 36,
    kOscModType = 37,
    kXModInt = 39,
    kLevelCurve = 103,
    kAmpMode = 107,
};

// The vector set plays single cross-modulation in every mode slot; the portable set the
// family's mode kernels. Both run Soltra's voice loop.
TEST(LurvikTGKernels, KernelTableOfTheVectorAndThePortableSet) {
    for (int type : {2, 3, 4}) {
        LurvikTG tg(type);
        for (int slot = 0; slot < HespaTG::kVcoModeSlots; ++slot)
            EXPECT_EQ(tg.OscillatorKernel(slot), HespaKernels::OscillatorKernelFor(type, 4)) << slot;
        EXPECT_EQ(tg.VoiceKernelInUse(), SoltraKernels::VoiceKernelFor(type));
    }
    LurvikTG portable(0);
    const HespaTG::VcoKernel expected[9] = {
        &HespaKernels::VcoCpp,        &HespaKernels::VcoXModDouble, &HespaKernels::VcoSyncXModDouble,
        &HespaKernels::VcoSyncDouble, &HespaKernels::VcoXModSingle, &HespaKernels::VcoSyncXModSingle,
        &HespaKernels::VcoSyncSingle, &SoltraKernels::VcoVPMDouble, &SoltraKernels::VcoVPMDouble};
    for (int slot = 0; slot < HespaTG::kVcoModeSlots; ++slot)
        EXPECT_EQ(portable.OscillatorKernel(slot), expected[slot]) << slot;
    EXPECT_EQ(portable.VoiceKernelInUse(), &SoltraKernels::TGCpp);
    // "Arp Range" keeps its three positions: 1, 2 and 6 octaves.
    EXPECT_FLOAT_EQ(portable.getArpeggiatorRange(1.0f), 6.0f);
    EXPECT_FLOAT_EQ(portable.getArpeggiatorRange(0.5f), 2.0f);
}

// With "VCO Modulation" OFF, VCO 1 (silent itself) still bends VCO 2 by the depth of
// "VCO Mod X-Mod Intensity": the pure saw at 440 Hz loses its fundamental's purity.
TEST(LurvikTGKernels, CrossModulationSoundsWithVcoModulationOffOnTheVectorSet) {
    auto play = [](int vectorType, float intensity) {
        LurvikTG tg(vectorType);
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kVco1Level, 0);
        setRow(tg, kVco1Semi, -5);
        setRow(tg, kVco3Level, 0);
        setRow(tg, kVco4Level, 0);
        setRow(tg, kDetune, 0);
        setRow(tg, kOscMod, 0);
        setRow(tg, kXModInt, intensity);
        return render(tg, 69, 0.6);
    };
    const size_t from = size_t(0.2 * kRate), n = 8192;
    auto share = [&](const std::vector<float>& x) {
        return std::abs(component(x, from, n, 440.0)) / (rms(x, from, from + n) * double(n));
    };
    const std::vector<float> plain = play(3, 0);
    EXPECT_NEAR(measuredFrequency(plain, 440.0), 440.0, 0.5);
    const std::vector<float> crossed = play(3, 7);
    EXPECT_LT(share(crossed), 0.7 * share(plain));
    EXPECT_GT(rms(crossed, from, from + n), 0.002);
    // The portable set plays the plain kernel with "VCO Modulation" OFF.
    EXPECT_NEAR(share(play(0, 7)), share(plain), 0.02 * share(plain));
}

// What one control tick computes, case by case, read from the voice's group after the
// voice start's own tick.
TEST(LurvikTGVoices, ControlTickComputesLevelsNoisePitchAndFilter) {
    {
        LurvikTG tg;
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kVco1Level, 10);
        setRow(tg, kVco2Level, 5);
        setRow(tg, kLevelCurve, 0);
        setRow(tg, kNoise, 10);
        tg.NoteOn(60, 100);
        const auto& g = tg.VoiceGroup(0);
        // Levels: 0.25 x the curve ("VCO Level Curve" 0 squares); noise 0.25 y^2.
        EXPECT_FLOAT_EQ(g.vcoLevel[0].target[0], 0.25f);
        EXPECT_FLOAT_EQ(g.vcoLevel[1].target[0], 0.0625f);
        EXPECT_FLOAT_EQ(g.noiseLevel.target[0], 0.25001f);
        // The next tick is ceil(44,100 / 690) = 64 samples away; the ramps arrive then.
        EXPECT_EQ(tg.ControlTicks(0), 64);
        EXPECT_FLOAT_EQ(g.vcoLevel[0].step[0], 0.25f / 64.0f);
        // The equal-tempered note 60 and its saw edge: one sample's phase step wide.
        const uint32_t increment = HespaTG::noteTable_[60];
        EXPECT_EQ(g.vcoIncrement[0][0], int32_t(increment));
        EXPECT_FLOAT_EQ(g.vcoSlope[0][0],
                        float(double((uint64_t(INT_MAX) << 24) / increment) / 2147483648.0));
    }
    {
        // Pitch clipped to 120 semitones.
        LurvikTG tg;
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kTranspose, 24);
        setRow(tg, kVco1Semi, 24);
        tg.NoteOn(127, 100);
        EXPECT_EQ(tg.VoiceGroup(0).vcoIncrement[0][0], int32_t(HespaTG::noteTable_[120]));
    }
    {
        // VPM: VCO 2 at half VCO 1's increment for "VCO 2 Semitone" 0, capped for +24.
        LurvikTG tg;
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kOscMod, 1);
        setRow(tg, kOscModType, 3);
        setRow(tg, kVco2Semi, 0);
        tg.NoteOn(60, 100);
        const auto& g = tg.VoiceGroup(0);
        EXPECT_NEAR(g.vcoIncrement[1][0], g.vcoIncrement[0][0] / 2, 1);
        setRow(tg, kVco2Semi, 24);
        tg.NoteOn(108, 100);
        EXPECT_EQ(tg.VoiceGroup(0).vcoIncrement[1][1], INT_MAX);
    }
    {
        // Cross-modulation depth 0.9 x intensity^2, written with "VCO Modulation" OFF.
        LurvikTG tg;
        initProgram(tg, HespaTG::kLPF12);
        setRow(tg, kOscMod, 0);
        setRow(tg, kXModInt, 5);
        tg.NoteOn(60, 100);
        EXPECT_FLOAT_EQ(tg.VoiceGroup(0).xmodAmount[0], 0.9f * 0.25f);
    }
}

TEST(LurvikTGVoices, GateModeSustainsAtFullLevelAndAReleasedVoiceEnds) {
    LurvikTG tg;
    initProgram(tg, HespaTG::kSR4);
    setRow(tg, kAmpD, 0);
    setRow(tg, kAmpS, 0);
    setRow(tg, kAmpR, 0);
    setRow(tg, kAmpMode, 1); // GATE: the envelope's knobs count as 0, the sustain as full
    render(tg, 60, 0.3);
    EXPECT_FLOAT_EQ(tg.VoiceGroup(0).ampEgLevel[0], 1.0f);
    EXPECT_EQ(tg.PlayingVoices().count(), 1);
    tg.NoteOff(60);
    render(tg, -1, 0.2);
    EXPECT_EQ(tg.VoiceGroup(0).activeMask, 0u);
    EXPECT_EQ(tg.PlayingVoices().count(), 0);
}

// Note 69 sounds at 440 Hz through every filter type and every oscillator mode.
class LurvikTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(LurvikTGFilterTypeTest, Note69SoundsAt440HzInEveryMode) {
    for (int mode = 0; mode < 5; ++mode) {
        LurvikTG tg;
        initProgram(tg, GetParam());
        for (int row : {kVco2Level, kVco3Level, kVco4Level})
            setRow(tg, row, 0);
        if (GetParam() == HespaTG::kHPF)
            setRow(tg, kCutoff, 3);
        else if (GetParam() == HespaTG::kBPF)
            setRow(tg, kCutoff, 5.5f);
        if (mode > 0) {
            setRow(tg, kOscMod, 1);
            setRow(tg, kOscModType, float(mode - 1));
        }
        const std::vector<float> x = render(tg, 69, 0.6);
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(rms(x), GetParam() == HespaTG::kVQ40 ? 0.0005 : 0.002) << "mode " << mode;
        EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, LurvikTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
