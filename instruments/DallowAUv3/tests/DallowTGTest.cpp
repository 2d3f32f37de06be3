#include "DallowAUv3/DallowTG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "PalvioAUv3/PalvioKernels.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "TempDir.h"
#include "plugin/MultiSoundWriter.h"

using namespace velmar::sorvik::plugin;
using dallow::DallowTG;
using multisound::MultiSoundWriter;
using palvio::PalvioKernels;

namespace {

constexpr int kVco1Wave = 1;
constexpr int kVco1Level = 3;
constexpr int kVco2Level = 7;
constexpr int kVco3Wave = 9;
constexpr int kVco3Level = 11;
constexpr int kVco4Level = 15;
constexpr int kTranspose = 18;
constexpr int kNoise = 23;
constexpr int kTrigger = 56;
constexpr int kKeyAssign = 58;
constexpr int kVco1Pcm = 97;
constexpr int kVco3Pcm = 99;
constexpr int kFilterType = 101;
constexpr int kLevelCurve = 103;
constexpr float kPcmWave = 1.0f; // the last of five waveforms

MultiSoundWriter::Zone zone(int topKey, int rootKey, std::vector<int16_t> frames, int loopFrame,
                            uint16_t level = 65535)
{
    MultiSoundWriter::Zone z;
    z.parameter.topKey = uint8_t(topKey);
    z.parameter.rootKey = uint8_t(rootKey);
    z.parameter.level = level;
    z.frames = std::move(frames);
    z.loopFrame = loopFrame;
    return z;
}

std::vector<int16_t> constant(int16_t value, size_t n)
{
    return std::vector<int16_t>(n, value);
}

// Source 0 "Zones": three zones (top keys 40, 59, 120) of constant values 100, 200, 300
// and levels 1/4, 1/2, 1; source 1 "Seam": one zone whose frames 0..106 are 1000 + 10 i,
// looped from 100 (so the loop is 100..107 in a buffer); source 2 "Third".
class DallowTGFixture : public testing::Test {
protected:
    void SetUp() override
    {
        MultiSoundWriter writer(DallowTG::kBufferSize);
        ASSERT_TRUE(writer.addMultiSound("Zones", {zone(40, 36, constant(100, 64), 0, 16384),
                                                   zone(59, 48, constant(200, 64), 0, 32768),
                                                   zone(120, 72, constant(300, 64), 0, 65535)}));
        std::vector<int16_t> seam(108);
        for (int i = 0; i < 107; ++i)
            seam[size_t(i)] = int16_t(1000 + 10 * i);
        ASSERT_TRUE(writer.addMultiSound("Seam", {zone(120, 60, seam, 100)}));
        ASSERT_TRUE(writer.addMultiSound("Third", {zone(120, 60, constant(-50, 16), -1)}));
        ASSERT_TRUE(writer.writeTo(dir.path(), "Dallow"));
    }

    std::unique_ptr<DallowTG> makeTG()
    {
        auto tg = std::make_unique<DallowTG>(dir.file("Dallow_mspara.bin.mod"), dir.file("Dallow_smplpara.bin.mod"),
                                             dir.file("Dallow_smpldata.bin.mod"));
        applyDefaults(*tg);
        tg->SetProgParameter(kVco1Wave, kPcmWave, false);
        tg->SetProgParameter(kVco1Level, 1.0f, false);
        for (int row : {kVco2Level, kVco3Level, kVco4Level})
            tg->SetProgParameter(row, 0.0f, false);
        // Voice-count changes take effect at the start of a block.
        renderFrames(*tg, 64);
        return tg;
    }

    // The instrument's defaults (a tone generator alone starts from the lowest values).
    static void applyDefaults(DallowTG& tg)
    {
        for (int i = 0; i < DallowTG::kProgParams; ++i) {
            const auto& d = palvio::PalvioParameterTables::sm_amProgParamDesc[i];
            if (i < kVco1Pcm || i > kVco1Pcm + 3)
                tg.SetProgParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
        }
        for (int i = 0; i < DallowTG::kGlobalParams; ++i) {
            const auto& d = palvio::PalvioParameterTables::sm_amGlobalParamDesc[i];
            tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
        }
    }

    // The group and lane of the sounding voice that plays `note`.
    static std::pair<const DallowTG::VOICE_PARAM*, int> voiceOf(const DallowTG& tg, int note)
    {
        for (int g = 0; g < DallowTG::kVoiceGroups; ++g) {
            const auto& group = tg.VoiceGroup(g);
            for (int l = 0; l < DallowTG::kLanes; ++l)
                if ((group.activeMask & (1u << l)) != 0 && group.gate[l] != 0 && group.note[l] == note)
                    return {&group, l};
        }
        return {nullptr, -1};
    }

    static void renderFrames(DallowTG& tg, int frames)
    {
        std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
        float* outs[2] = {l.data(), r.data()};
        tg.ProcessReplacing(nullptr, outs, frames);
    }

    TempDir dir;
};

TEST_F(DallowTGFixture, VoicesStartInTheZoneOfTheirKey)
{
    auto tg = makeTG();
    ASSERT_EQ(tg->GetMultiSoundCount(), 3);
    tg->SetProgParameter(kVco1Pcm, 0.0f, false);
    // Every zone is 64 frames (the last one the loop's seam), packed in order.
    struct Case {
        int note;
        float transpose; // normalised, 0.5 = none
        int zone;
        uint32_t start;
        float level;
    } const cases[] = {
        {40, 0.5f, 0, 0, 16384.0f / 65535.0f},   // the top key itself
        {41, 0.5f, 1, 64, 32768.0f / 65535.0f},
        {59, 0.5f, 1, 64, 32768.0f / 65535.0f},
        {60, 0.5f, 2, 128, 1.0f},
        {127, 0.5f, 2, 128, 1.0f},               // keys above 120 play as 120
        {0, 0.5f, 0, 0, 16384.0f / 65535.0f},
        {50, 1.0f, 2, 128, 1.0f},                // +24 transposes into the top zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        tg->SetProgParameter(kTranspose, c.transpose, false);
        tg->AllSoundOff();
        tg->NoteOn(c.note, 100);
        const auto [g, lane] = voiceOf(*tg, c.note);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->pcmZone[0][lane], c.zone);
        EXPECT_EQ(g->pcmPosition[0][lane], int64_t(c.start) * 8192);
        EXPECT_EQ(g->pcmEnd[0][lane], c.start + 63);
        EXPECT_FLOAT_EQ(g->pcmLevel[0][lane], c.level);
        tg->NoteOff(c.note);
    }
    tg->SetProgParameter(kTranspose, 0.5f, false);
}

// The loop 100..107 reads 100, 101, ..., 106 and then 100 again; frame 107 holds a copy of
// frame 100, so interpolation across the seam reads the right neighbour.
TEST_F(DallowTGFixture, LoopsWrapAtTheirEndAndLargeStepsWrapToo)
{
    auto tg = makeTG();
    tg->SetProgParameter(kVco1Pcm, 0.5f, false); // source 1 of 3
    ASSERT_EQ(tg->ProgParam(kVco1Pcm).intValue, 1);
    tg->NoteOn(60, 100);
    renderFrames(*tg, 1);
    const auto [voice, lane] = voiceOf(*tg, 60);
    ASSERT_NE(voice, nullptr);
    PalvioKernels::Group g = *voice;
    ASSERT_EQ(g.pcmLoopStart[0][lane], 100u);
    ASSERT_EQ(g.pcmEnd[0][lane], 107u);
    // Lane 0 of the copy plays the voice's zone.
    g.pcmLoopStart[0][0] = g.pcmLoopStart[0][lane];
    g.pcmEnd[0][0] = g.pcmEnd[0][lane];
    const auto& ctx = tg->KernelContext();
    ASSERT_NE(ctx.pcm[0], nullptr);
    EXPECT_EQ(ctx.pcm[0][107], ctx.pcm[0][100]);

    auto indexOf = [](float out) { return int(std::lround((out * 32767.0f - 1000.0f) / 10.0f)); };
    g.pcmPosition[0][0] = 0;
    g.pcmStep[0][0] = 8192;
    g.pcmLoopStep[0][0] = 8192;
    for (int n = 0; n < 130; ++n) {
        float out = 0.0f;
        PalvioKernels::GenerateOscPCM(out, g, 0, 0, ctx);
        EXPECT_EQ(indexOf(out), n < 107 ? n : 100 + (n - 107) % 7) << "sample " << n;
    }
    // A step of 20 samples wraps by whole loop lengths: 20 mod 7 = 6 on each step.
    g.pcmPosition[0][0] = int64_t(100) * 8192;
    g.pcmLoopStep[0][0] = 20 * 8192;
    for (int n = 0; n < 20; ++n) {
        float out = 0.0f;
        PalvioKernels::GenerateOscPCM(out, g, 0, 0, ctx);
        EXPECT_EQ(indexOf(out), 100 + (6 * n) % 7);
    }
}

TEST_F(DallowTGFixture, OscillatorLevelsAreHalvedAndNoiseIsUnscaledForEveryFilterType)
{
    auto tg = makeTG();
    tg->SetProgParameter(kVco1Pcm, 1.0f, false); // "Third", level 65535
    tg->SetProgParameter(kLevelCurve, 0.5f, false); // linear
    tg->SetProgParameter(kNoise, 0.6f, false);
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        tg->SetProgParameter(kFilterType, float(type) / 5.0f, false);
        tg->AllSoundOff();
        renderFrames(*tg, 64);
        tg->NoteOn(60, 100);
        renderFrames(*tg, 256);
        const auto [g, lane] = voiceOf(*tg, 60);
        ASSERT_NE(g, nullptr);
        EXPECT_FLOAT_EQ(g->vcoLevel[0].target[lane], 0.5f);
        EXPECT_NEAR(g->noiseLevel.target[lane], 0.36f + 1e-5f, 1e-6f);
        tg->NoteOff(60);
    }
}

TEST_F(DallowTGFixture, SelectingReadsNoFileAndCutsTheVoices)
{
    auto tg = makeTG();
    // The files are gone: every source was read when the tone generator was made.
    std::filesystem::remove_all(dir.path());
    tg->SetProgParameter(kVco1Pcm, 0.5f, false);
    tg->NoteOn(60, 100);
    ASSERT_GT(tg->VoicesInUse(), 0);
    ASSERT_FALSE(tg->PlayingVoices().empty());
    tg->SetProgParameter(kVco1Pcm, 0.5f, false); // the same value again
    EXPECT_TRUE(tg->PlayingVoices().empty());
    tg->NoteOn(60, 100);
    std::vector<float> l(2048), r(2048);
    float* outs[2] = {l.data(), r.data()};
    tg->ProcessReplacing(nullptr, outs, 2048);
    float peak = 0.0f;
    for (float v : l)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 1e-3f);
}

// VCO k plays only while the bank has more than k sources; with one source every value
// selects it, with none the PCM oscillators are silent.
TEST_F(DallowTGFixture, FewSourcesLeaveHigherOscillatorsSilent)
{
    struct Case {
        int sources;
        bool vco1Plays;
        bool vco3Plays;
    } const cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources);
        TempDir bankDir;
        MultiSoundWriter writer(DallowTG::kBufferSize);
        for (int s = 0; s < c.sources; ++s)
            ASSERT_TRUE(writer.addMultiSound("S" + std::to_string(s), {zone(120, 60, constant(500, 32), 0)}));
        ASSERT_TRUE(writer.writeTo(bankDir.path(), "Dallow"));
        DallowTG tg(bankDir.file("Dallow_mspara.bin.mod"), bankDir.file("Dallow_smplpara.bin.mod"),
                    bankDir.file("Dallow_smpldata.bin.mod"));
        tg.SetProgParameter(kVco1Wave, kPcmWave, false);
        tg.SetProgParameter(kVco3Wave, kPcmWave, false);
        tg.SetProgParameter(kVco1Pcm, 0.7f, false);
        tg.SetProgParameter(kVco3Pcm, 1.0f, false);
        if (c.sources == 1) {
            EXPECT_EQ(tg.ProgParam(kVco1Pcm).intValue, 0);
        }
        tg.NoteOn(60, 100);
        renderFrames(tg, 1);
        EXPECT_EQ(tg.KernelContext().pcm[0] != nullptr, c.vco1Plays);
        EXPECT_EQ(tg.KernelContext().pcm[2] != nullptr, c.vco3Plays);
    }
}

// In unison with single trigger a new note while a key is held re-pitches the voice: the
// PCM restarts from its new zone's start while the envelopes go on.
TEST_F(DallowTGFixture, LegatoNotesRestartThePcmFromTheNewZone)
{
    auto tg = makeTG();
    tg->SetProgParameter(kVco1Pcm, 0.0f, false);
    tg->SetProgParameter(kKeyAssign, 1.0f / 3.0f, false); // unison
    tg->SetProgParameter(kTrigger, 1.0f, false);          // single
    renderFrames(*tg, 64);
    tg->NoteOn(36, 100);
    renderFrames(*tg, 2000);
    const auto [voice, lane] = voiceOf(*tg, 36);
    ASSERT_NE(voice, nullptr);
    const auto& g = *voice;
    const float envelope = g.ampEgLevel[lane];
    ASSERT_GT(envelope, 0.0f);
    ASSERT_EQ(g.pcmZone[0][lane], 0);
    tg->NoteOn(72, 100);
    EXPECT_EQ(g.note[lane], 72);
    EXPECT_EQ(g.pcmZone[0][lane], 2);
    EXPECT_EQ(g.pcmPosition[0][lane], int64_t(128) * 8192);
    EXPECT_NE(g.ampEgState[lane], int(DallowTG::kEgRestart));
    EXPECT_GT(g.ampEgLevel[lane], 0.5f * envelope);
}

} // namespace
