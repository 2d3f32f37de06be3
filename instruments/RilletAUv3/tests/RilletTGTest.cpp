// The Rillet tone generator: its kernel set, its levels and gains beside Pendro's, the
// tempo-synchronised wobble and its sound through every filter type.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HespaAUv3/HespaKernels.h"
#include "LurvikAUv3/tests/FamilyTGTestSupport.h"
#include "PendroAUv3/PendroTG.h"
#include "RilletAUv3/RilletKernels.h"
#include "RilletAUv3/RilletTG.h"
#include "SoltraAUv3/SoltraKernels.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::pendro::PendroTG;
using velmar::sorvik::plugin::rillet::RilletKernels;
using velmar::sorvik::plugin::rillet::RilletTG;
using velmar::sorvik::plugin::soltra::SoltraKernels;

enum Row : int {
    kVco1Level = 3,
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Semi = 10,
    kVco3Level = 11,
    kVco4Level = 15,
    kDetune = 17,
    kCutoff = 24,
    kResonance = 25,
    kOscMod = 36,
    kOscModType = 37,
    kXModInt = 39,
    kMg1Wave = 43,
    kMg1TempoSync = 46,
    kMg1BaseNote = 47,
    kMg1Times = 48,
    kLevelCurve = 103,
};

TEST(RilletTGKernels, VectorSetPlaysDoubleCrossModulationInEveryMode) {
    for (int type : {2, 3, 4}) {
        RilletTG tg(type);
        for (int slot = 0; slot < HespaTG::kVcoModeSlots; ++slot)
            EXPECT_EQ(tg.OscillatorKernel(slot), HespaKernels::OscillatorKernelFor(type, 1)) << slot;
        EXPECT_EQ(tg.VoiceKernelInUse(), RilletKernels::VoiceKernelFor(type));
    }
    RilletTG portable(0);
    const HespaTG::VcoKernel expected[9] = {
        &HespaKernels::VcoCpp,         &HespaKernels::VcoXModDouble,  &SoltraKernels::VcoSyncXModDouble,
        &SoltraKernels::VcoSyncDouble, &SoltraKernels::VcoXModSingle, &SoltraKernels::VcoSyncXModSingle,
        &SoltraKernels::VcoSyncSingle, &SoltraKernels::VcoVPMDouble,  &SoltraKernels::VcoVPMDouble};
    for (int slot = 0; slot < HespaTG::kVcoModeSlots; ++slot)
        EXPECT_EQ(portable.OscillatorKernel(slot), expected[slot]) << slot;
    EXPECT_EQ(portable.VoiceKernelInUse(), &RilletKernels::TGCpp);
}

// With "VCO Modulation" OFF the vector set still bends VCO 2 by VCO 1 and VCO 4 by VCO 3;
// each pair alone shows it.
TEST(RilletTGKernels, BothPairsCrossModulateWithVcoModulationOff) {
    auto play = [](int pair, float intensity) {
        RilletTG tg;
        initProgram(tg, HespaTG::kLPF12);
        for (int row : {kVco1Level, kVco2Level, kVco3Level, kVco4Level})
            setRow(tg, row, 0);
        setRow(tg, pair == 0 ? kVco2Level : kVco4Level, 10); // the carrier is heard alone
        setRow(tg, kDetune, 0);
        setRow(tg, kOscMod, 0);
        setRow(tg, kXModInt, intensity);
        return render(tg, 69, 0.6);
    };
    const size_t from = size_t(0.2 * kRate), n = 8192;
    auto share = [&](const std::vector<float>& x) {
        return std::abs(component(x, from, n, 440.0)) / (rms(x, from, from + n) * double(n));
    };
    for (int pair : {0, 1}) {
        const std::vector<float> plain = play(pair, 0);
        EXPECT_NEAR(measuredFrequency(plain, 440.0), 440.0, 0.5) << pair;
        EXPECT_LT(share(play(pair, 7)), 0.7 * share(plain)) << pair;
    }
}

// Levels 1.3333 x the curve where Pendro has 0.25, VPM modulators scaled by their carrier,
// and "VQ40" doubling both gains.
TEST(RilletTGVoices, LevelsAndGainsBesidePendros) {
    struct Case {
        int filterType;
        bool vpm;
        float gainRatio;
    };
    for (const Case c : {Case{HespaTG::kLPF24, false, 1.0f}, Case{HespaTG::kVQ40, false, 2.0f},
                         Case{HespaTG::kVQ40, true, 2.0f}}) {
        RilletTG rillet;
        PendroTG pendro;
        for (HespaTG* tg : {static_cast<HespaTG*>(&rillet), static_cast<HespaTG*>(&pendro)}) {
            initProgram(*tg, c.filterType);
            setRow(*tg, kLevelCurve, 1);
            setRow(*tg, kVco1Level, 10);
            setRow(*tg, kVco2Level, 10);
            setRow(*tg, kOscMod, c.vpm ? 1.0f : 0.0f);
            setRow(*tg, kOscModType, 3);
            tg->NoteOn(36, 100);
        }
        const auto& r = rillet.VoiceGroup(0);
        const auto& p = pendro.VoiceGroup(0);
        EXPECT_FLOAT_EQ(r.vcoLevel[0].target[0], 1.3333f);
        EXPECT_FLOAT_EQ(p.vcoLevel[0].target[0], 0.25f);
        const float vpm = c.vpm ? std::min(float(r.vcoIncrement[0][0]) / 33554432.0f, 0.5f) : 1.0f;
        EXPECT_FLOAT_EQ(r.vcoLevel[1].target[0], 1.3333f * vpm) << c.vpm;
        EXPECT_NEAR(r.gainLeft.target[0], c.gainRatio * p.gainLeft.target[0], 1e-6f) << c.filterType;
        EXPECT_NEAR(r.gainRight.target[0], c.gainRatio * p.gainRight.target[0], 1e-6f) << c.filterType;
    }
}

// The wobble: MG 1 synchronised to 120 BPM with base note 1/4 and times 1 runs one cycle
// in half a second, in the common generator (its LED) and in the voice.
TEST(RilletTGWobble, QuarterNoteAt120BpmLastsHalfASecond) {
    RilletTG tg;
    initProgram(tg, HespaTG::kVQ40);
    tg.SetTempo(120.0f);
    setRow(tg, kMg1Wave, 2); // saw up: the LED rises through the cycle
    setRow(tg, kMg1TempoSync, 1);
    tg.SetProgParameter(kMg1BaseNote, 3.0f / 9.0f, false); // "1/4"
    tg.SetProgParameter(kMg1Times, 1.0f, false);           // "01"
    std::vector<float> l(64), r(64);
    renderInto(tg, l, r);
    tg.NoteOn(36, 100);
    std::vector<int> ledWraps, voiceWraps;
    float led = tg.GetMg1LedStatus();
    float phase = tg.VoiceGroup(0).mg1Phase[0];
    for (int block = 1; block <= int(2.0 * kRate) / 64; ++block) {
        renderInto(tg, l, r, 64);
        const float nowLed = tg.GetMg1LedStatus();
        const float nowPhase = tg.VoiceGroup(0).mg1Phase[0];
        if (nowLed < led - 0.5f)
            ledWraps.push_back(block * 64);
        if (nowPhase < phase - 1.0f)
            voiceWraps.push_back(block * 64);
        led = nowLed;
        phase = nowPhase;
    }
    for (const auto* wraps : {&ledWraps, &voiceWraps}) {
        ASSERT_GE(wraps->size(), 3u);
        for (size_t i = 1; i < wraps->size(); ++i)
            EXPECT_NEAR((*wraps)[i] - (*wraps)[i - 1], 0.5 * kRate, 128);
    }
}

// A reset (a program or a state landing) puts the common MGs back at the start of their
// cycle while the tempo clock runs on: a note at the first frame after it takes the synced
// wobble where the clock stands, as the same note struck 10 ms later does.
TEST(RilletTGWobble, FirstFrameNoteAfterAResetStartsWhereTheClockStands) {
    auto phaseAt200ms = [](int noteFrame) {
        RilletTG tg;
        initProgram(tg, HespaTG::kVQ40);
        tg.SetTempo(120.0f);
        setRow(tg, kMg1TempoSync, 1);
        tg.SetProgParameter(kMg1BaseNote, 1.0f / 9.0f, false); // "1/2"
        tg.SetProgParameter(kMg1Times, 1.0f, false);
        std::vector<float> l(4608), r(4608);
        renderInto(tg, l, r, 256); // the clock runs through a tenth of a second
        tg.Setup();
        tg.MidiEvents(0x90, 69, 100, noteFrame);
        l.assign(size_t(0.2 * kRate), 0.0f);
        r.assign(l.size(), 0.0f);
        renderInto(tg, l, r);
        return tg.VoiceGroup(0).mg1Phase[0];
    };
    EXPECT_NEAR(phaseAt200ms(0), phaseAt200ms(441), 0.01f);
}

// Every filter type sounds; "VQ40" stays within the limiter's ceiling however hard the
// oscillators drive it, and rings at full resonance without running away.
class RilletTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(RilletTGFilterTypeTest, Note69SoundsAt440Hz) {
    RilletTG tg;
    initProgram(tg, GetParam());
    for (int row : {kVco2Level, kVco3Level, kVco4Level})
        setRow(tg, row, 0);
    setRow(tg, kXModInt, 0);
    if (GetParam() == HespaTG::kHPF)
        setRow(tg, kCutoff, 3);
    else if (GetParam() == HespaTG::kBPF)
        setRow(tg, kCutoff, 5.5f);
    const std::vector<float> x = render(tg, 69, 0.6);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(rms(x), 0.002);
    EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Types, RilletTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

TEST(RilletTGVq40, StaysBoundedAtFullDriveAndResonance) {
    RilletTG tg;
    initProgram(tg, HespaTG::kVQ40);
    setRow(tg, kVco2Semi, 7);
    setRow(tg, kVco3Semi, -12);
    setRow(tg, kXModInt, 10);
    setRow(tg, kResonance, 10);
    setRow(tg, kCutoff, 6);
    tg.SetProgParameter(102, 1.0f, false); // "VCO Gain": drive x4
    std::vector<float> right;
    const std::vector<float> left = render(tg, 33, 1.0, &right);
    float peak = 0.0f;
    for (float v : left) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    // Limiter ceiling x the doubled gain at velocity 100: (100/127 x 0.5)^2 x 0.64 x 2.
    const float ceiling = 0.2335366f * (100.0f / 127.0f * 0.5f) * (100.0f / 127.0f * 0.5f) * 0.64f * 2.0f;
    EXPECT_LE(peak, ceiling * 1.001f);
    EXPECT_GT(peak, 0.2f * ceiling);
}

} // namespace
