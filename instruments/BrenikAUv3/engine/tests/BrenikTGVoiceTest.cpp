// Note and voice allocation, voice set-up, wave sequences, envelopes and rendering of the
// tone generator, on performances built from the template patch over fixture waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "BrenikTGFixtures.h"
#include "host/BrenikHost.h"

using namespace brenik_tg_fixtures;

namespace {

struct Playing {
    RecordingHost host;
    std::unique_ptr<progbrenik> perf;
    std::unique_ptr<BrenikTG> tg;

    explicit Playing(int structure, const std::vector<Step>& steps = {{32, 500, 0}}, int ratio = 2) {
        EXPECT_TRUE(LoadFixtureBank());
        perf = MakePerformance(structure, steps, ratio);
        tg = std::make_unique<BrenikTG>(&host);
        tg->SetDataPtr(perf.get());
        PinFixtureWaves(*tg);
    }
    void note(int key, int velocity = 100, int offset = 0) { tg->MidiEvents(0x90, uint8_t(key), uint8_t(velocity), offset, 0); }
    void off(int key) { tg->MidiEvents(0x80, uint8_t(key), 0, 0, 0); }
    void cc(int c, int v) { tg->MidiEvents(0xB0, uint8_t(c), uint8_t(v), 0, 0); }
    std::set<int> voicesOf(int key) const {
        std::set<int> out;
        for (int v = 0; v < tg->CurrentVoiceNum(); ++v)
            if (tg->VoiceActive(v) && tg->VoiceEntry(v).note == key) out.insert(v);
        return out;
    }
};

} // namespace

TEST(BrenikTGAllocation, FourOscillatorPatchAllowsEightKeysAndStealsTheOldestWhole) {
    Playing p(2);
    for (int k = 0; k < 8; ++k) p.note(60 + k), Render(*p.tg, 64);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(p.voicesOf(60 + k).size(), 4u) << k;
    const std::set<int> oldest = p.voicesOf(60);
    p.note(70);
    Render(*p.tg, 64);
    EXPECT_TRUE(p.voicesOf(60).empty());
    EXPECT_EQ(p.voicesOf(70), oldest);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(p.voicesOf(60 + k).size(), 4u);
    // Slots: the lowest voice number of the instance is slot 0.
    const int first = *oldest.begin();
    EXPECT_EQ(p.tg->VoiceEntry(first).slot, 0);
    EXPECT_EQ(p.tg->VoiceEntry(first).oscCount, 4);
}

TEST(BrenikTGAllocation, WithOmniOffOnlyNotesOfTheReceiveChannelPlay) {
    Playing p(0);
    p.tg->SetOmni(false, 3);
    p.tg->MidiEvents(0x90, 60, 100, 0, 0); // channel 1
    Render(*p.tg, 64);
    EXPECT_TRUE(p.voicesOf(60).empty());
    p.tg->MidiEvents(0x93, 62, 100, 0, 0); // channel 4
    Render(*p.tg, 64);
    EXPECT_FALSE(p.voicesOf(62).empty());
    p.tg->MidiEvents(0x80, 62, 0, 0, 0); // a note-off of another channel leaves it held
    Render(*p.tg, 64);
    EXPECT_EQ(p.tg->HeldKeys(), 1);
    p.tg->MidiEvents(0x83, 62, 0, 0, 0);
    Render(*p.tg, 64);
    EXPECT_EQ(p.tg->HeldKeys(), 0);
}

TEST(BrenikTGAllocation, SilentLowVoicePreferredElseTheOneReleasedLongestAgo) {
    Playing p(0);
    p.tg->SetVoiceNumImmediately(4);
    for (int k = 0; k < 4; ++k) p.note(60 + k), Render(*p.tg, 40);
    // Release 62 first, then 60: both still sound (release stage).
    p.off(62), Render(*p.tg, 8);
    p.off(60), Render(*p.tg, 8);
    const int v62 = p.tg->VoiceEntry(2).note == 62 ? 2 : -1;
    ASSERT_EQ(v62, 2);
    ASSERT_TRUE(p.tg->VoiceSounding(0) && p.tg->VoiceSounding(2));
    p.note(70), Render(*p.tg, 40);
    EXPECT_EQ(p.tg->VoiceEntry(2).note, 70); // released longest ago
    // A voice decayed to silence is preferred, lowest number first.
    Render(*p.tg, 44100);
    EXPECT_FALSE(p.tg->VoiceSounding(0));
    p.off(61), p.off(63), Render(*p.tg, 44100);
    p.note(72), Render(*p.tg, 40);
    EXPECT_EQ(p.tg->VoiceEntry(0).note, 72);
}

TEST(BrenikTGAllocation, EveryVoiceStarts32SamplesAfterItsNoteOn) {
    Playing p(1);
    p.note(69, 100, 7);
    std::vector<float> out;
    Render(*p.tg, 39, &out);
    EXPECT_TRUE(p.tg->VoicePending(0));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    out.clear();
    Render(*p.tg, 1, &out); // sample 39 = 7 + 32
    EXPECT_FALSE(p.tg->VoicePending(0));
    EXPECT_TRUE(p.tg->VoiceSounding(0) && p.tg->VoiceSounding(1));
    EXPECT_NE(out[0], 0.0f);
}

TEST(BrenikTGAllocation, PartDelayWithAndWithoutHold) {
    Playing p(0);
    p.perf->Part[0].Delay.set(500);
    p.note(60);
    Render(*p.tg, 44100 / 2 - 100);
    EXPECT_TRUE(p.voicesOf(60).empty());
    Render(*p.tg, 200 + 32);
    EXPECT_EQ(p.voicesOf(60).size(), 1u);
    // Released before the delay: cancelled.
    p.off(60), Render(*p.tg, 44100);
    p.note(62), Render(*p.tg, 1000);
    p.off(62), Render(*p.tg, 44100);
    EXPECT_TRUE(p.voicesOf(62).empty());
    EXPECT_EQ(p.tg->numberOfVoices(0), 0);
    // With the hold pedal down the note starts sustained and ends at the hold release.
    p.cc(64, 127);
    p.note(64), Render(*p.tg, 1000);
    p.off(64), Render(*p.tg, 44100 / 2);
    ASSERT_EQ(p.voicesOf(64).size(), 1u);
    EXPECT_EQ(p.tg->VoiceEntry(*p.voicesOf(64).begin()).sustained, 1);
    p.cc(64, 0), Render(*p.tg, 8);
    EXPECT_TRUE(p.voicesOf(64).empty());
}

TEST(BrenikTGAllocation, TransposeAbove127IsSilentInThatPart) {
    Playing p(0);
    p.perf->Part[0].Transpose = 12;
    p.note(120), Render(*p.tg, 64);
    EXPECT_TRUE(p.voicesOf(120).empty());
    p.note(115), Render(*p.tg, 64);
    EXPECT_EQ(p.voicesOf(115).size(), 1u);
}

TEST(BrenikTGAllocation, LegatoReturnsWithoutRetriggerAndRestartsBeyondNineSemitones) {
    Playing p(0);
    p.perf->Part[0].Mode = uint8_t(3 << 2 | 2); // legato, last
    p.note(60), Render(*p.tg, 2000);
    const int v = *p.voicesOf(60).begin();
    p.note(64), Render(*p.tg, 2000);
    EXPECT_EQ(p.voicesOf(64), std::set<int>{v});
    EXPECT_FALSE(p.tg->VoicePending(v));
    p.off(64), Render(*p.tg, 1);
    EXPECT_EQ(p.voicesOf(60), std::set<int>{v}); // back to C4, same voice, no restart
    EXPECT_FALSE(p.tg->VoicePending(v));
    // A jump of more than 1,152 (nine semitones) from the start pitch restarts.
    p.note(70), Render(*p.tg, 1);
    EXPECT_EQ(p.voicesOf(70).size(), 1u);
    EXPECT_TRUE(p.tg->VoicePending(*p.voicesOf(70).begin()));
}

TEST(BrenikTGAllocation, PriorityHighIgnoresLowerKeysUntilTheHigherIsReleased) {
    Playing p(0);
    p.perf->Part[0].Mode = uint8_t(0 << 2 | 1); // mono retrigger, high
    p.note(67), Render(*p.tg, 100);
    p.note(60), Render(*p.tg, 100);
    EXPECT_TRUE(p.voicesOf(60).empty());
    EXPECT_EQ(p.voicesOf(67).size(), 1u);
    p.off(67), Render(*p.tg, 100);
    EXPECT_EQ(p.voicesOf(60).size(), 1u);
    EXPECT_TRUE(p.voicesOf(67).empty());
}

TEST(BrenikTGAllocation, PureMicroTuningTables) {
    const int major[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    const int minor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(BrenikTG::MicroTuneTable(2, i), major[i]);
        EXPECT_EQ(BrenikTG::MicroTuneTable(3, i), minor[i]);
    }
}

TEST(BrenikTGSequence, MixGainsOfAFourOscillatorPatchAtTheCentre) {
    int g[4];
    BrenikTG::VectorGains(0, 0, g);
    EXPECT_EQ(g[0], 16383);
    EXPECT_EQ(g[1], 16382);
    EXPECT_EQ(g[2], 16383);
    EXPECT_EQ(g[3], 16387);
    Playing p(2);
    p.note(60), Render(*p.tg, 40);
    for (int v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(p.tg->MixGain(v), float(g[p.tg->VoiceEntry(v).slot]) / 65535.0f);
}

namespace {

// Samples from the voice's start until its step ordinal first changes, and the ordinals
// seen at every change.
std::vector<int> ordinals(Playing& p, int frames, std::vector<int>* changes = nullptr) {
    std::vector<int> seen;
    int last = -1;
    for (int f = 0; f < frames; f += 32) {
        Render(*p.tg, 32);
        const int o = p.tg->currentWaveSeqStep(0, 0, 0);
        if (o != last) {
            seen.push_back(o);
            if (changes) changes->push_back(f);
            last = o;
        }
    }
    return seen;
}

} // namespace

TEST(BrenikTGSequence, StepRatioAndDurationsAtTheFreeClockAndTheHostTempo) {
    // Free running a tick is 24 ms: duration 24 at ratio 2 lasts 24 ticks.
    int lengths[2] = {};
    for (int r = 0; r < 2; ++r) {
        Playing p(0, {{32, 24, 0}, {33, 24, 0}, {34, 500, 0}}, r == 0 ? 2 : 8);
        p.note(60);
        std::vector<int> at;
        ordinals(p, 44100 * 6, &at);
        ASSERT_GE(at.size(), 3u);
        lengths[r] = at[2] - at[1];
    }
    EXPECT_NEAR(lengths[0], 24 * 0.024 * 44100, 64);
    EXPECT_NEAR(lengths[1], 4 * lengths[0], 64);
    // With the host tempo, 24 ticks are a quarter note (0.5 s at 120).
    Playing p(0, {{32, 24, 0}, {33, 24, 0}, {34, 500, 0}});
    p.tg->SetTempoSync(true, false);
    p.tg->SetTempo(120.0);
    p.note(60);
    std::vector<int> at;
    ordinals(p, 44100 * 2, &at);
    ASSERT_GE(at.size(), 3u);
    EXPECT_NEAR(at[2] - at[1], 22050, 64);
}

// Dynamic start by velocity: the position in the sequence is start time + velocity x amount /
// 128, so a harder key starts further into it.
TEST(BrenikTGSequence, VelocityDrivenDynamicStartBeginsHarderKeysFurtherIn) {
    const struct { int velocity, ordinal; } cases[] = {{1, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {127, 2}};
    for (const auto& c : cases) {
        // Steps of 100, 100, 100 and a hold; the position is 2 x velocity.
        Playing p(0, {{32, 100, 0}, {33, 100, 0}, {34, 100, 0}, {35, 500, 0}});
        BRENIK_WAVESEQ& h = p.perf->Patch[0].Osc[0].WaveSeq.Header;
        h.ModSrc = 4; // the key's velocity
        h.ModulatedLength.set(256);
        h.StartTime.set(0);
        h.TotalTime.set(800);
        p.note(60, c.velocity);
        Render(*p.tg, 64 + 32);
        EXPECT_EQ(p.tg->currentWaveSeqStep(0, 0, 0), c.ordinal) << "velocity " << c.velocity;
    }
}

TEST(BrenikTGSequence, BackAndForthLoopWithRepeatsThenOn) {
    Playing p(0, {{32, 2, 0}, {33, 2, 0}, {34, 2, 0}, {35, 2, 0}, {32, 500, 0}});
    INDIV_BRENIK& osc = p.perf->Patch[0].Osc[0];
    osc.WaveSeq.Steps[2].LoopLink.set(0xFFFE);
    osc.WaveSeq.Steps[4].LoopLink.set(2);
    osc.WaveSeq.Header.LoopStart = 1, osc.WaveSeq.Header.LoopEnd = 3;
    osc.WaveSeq.Header.LoopDirRepeats = 0x80 | 2;
    p.note(60);
    const std::vector<int> seen = ordinals(p, 44100 * 4);
    const std::vector<int> expected = {0, 1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3, 4}; // steps 1 2 3 4 3 2 3 4 3 2 3 4 5
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + long(expected.size())), expected);
}

TEST(BrenikTGSequence, Repeats127LoopsForEverAndDuration500Holds) {
    Playing p(0, {{32, 2, 0}, {33, 2, 0}});
    INDIV_BRENIK& osc = p.perf->Patch[0].Osc[0];
    osc.WaveSeq.Steps[1].LoopLink.set(0xFFFE);
    osc.WaveSeq.Steps[2].LoopLink.set(1);
    osc.WaveSeq.Header.LoopStart = 0, osc.WaveSeq.Header.LoopEnd = 1;
    osc.WaveSeq.Header.LoopDirRepeats = 127;
    p.note(60);
    const std::vector<int> seen = ordinals(p, 44100 * 10);
    EXPECT_GT(seen.size(), 150u);
    EXPECT_TRUE(p.tg->VoiceSounding(0));

    Playing hold(0, {{33, 500, 0}, {32, 2, 0}});
    hold.note(60);
    EXPECT_EQ(ordinals(hold, 44100 * 3), std::vector<int>{0});
}

TEST(BrenikTGRender, Note69At440HzAndStepsChangingAtTheirDurations) {
    for (int structure : {0, 1, 2}) {
        Playing p(structure, {{32, 24, 0}, {33, 500, 0}});
        p.note(69);
        std::vector<float> out;
        Render(*p.tg, 44100, &out);
        // Step 1 (440 Hz) lasts 24 ticks of 24 ms from the voice start; then 880 Hz.
        EXPECT_NEAR(MeasureHz(out, 2000, 20000), 440.0, 0.5) << structure;
        EXPECT_NEAR(MeasureHz(out, 30000, 44000), 880.0, 1.0) << structure;
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST(BrenikTGRender, CrossFadeBlendsBothWaves) {
    Playing p(0, {{32, 10, 20}, {33, 500, 0}});
    p.note(69);
    std::vector<float> out;
    Render(*p.tg, 44100, &out);
    EXPECT_NEAR(MeasureHz(out, 40000, 44000), 880.0, 1.0);
}

TEST(BrenikTGRender, SlotZeroLeadsTheReleaseAndOutputClips) {
    Playing p(1);
    p.note(60), Render(*p.tg, 2000);
    p.off(60), Render(*p.tg, 1);
    EXPECT_EQ(p.tg->Block(0).mixStage[0], 6);
    EXPECT_EQ(p.tg->Block(0).mixStage[1], -1);

    // Loud dense playing clips at +-1.
    Playing loud(2);
    loud.tg->SetVoiceNumImmediately(64);
    for (INDIV_BRENIK& osc : loud.perf->Patch[0].Osc) osc.AmpEgAmtVelAmt = 127;
    for (int k = 0; k < 16; ++k) loud.note(69 + 12 * (k % 2), 127);
    std::vector<float> out;
    Render(*loud.tg, 8000, &out);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_EQ(peak, 1.0f);
}

TEST(BrenikTGRender, HardSyncSlotZeroSoundsWhileASiblingDoes) {
    Playing p(1);
    p.perf->Patch[0].HardSync = 1;
    p.perf->Patch[0].Osc[0].AmpEgRate[3] = 1;  // slot 0 releases at once
    p.perf->Patch[0].Osc[2].AmpEgRate[3] = 60; // slot 2 slowly
    p.note(60), Render(*p.tg, 2000);
    p.off(60), Render(*p.tg, 44100 / 2);
    EXPECT_TRUE(p.tg->VoiceSounding(1));
    EXPECT_TRUE(p.tg->VoiceSounding(0));
}

// A one-shot that ends before its step is silence until the next step: the voices of a
// polyphonic part live on while their sequence runs (before, the voice update returned
// them once both layers had run out, and the sequence stopped on its first step).
TEST(BrenikTGRender, OneShotStepEndsInSilenceAndTheSequenceGoesOn) {
    for (int structure : {0, 1, 2}) {
        SCOPED_TRACE(structure);
        Playing p(structure, {{kOneShotWave, 24, 0}, {33, 500, 0}});
        ASSERT_EQ(p.perf->Part[0].Mode >> 2 & 3, 1); // polyphonic
        p.note(69);
        std::vector<float> out;
        Render(*p.tg, 44100, &out);
        auto peak = [&](size_t from, size_t to) {
            float m = 0;
            for (size_t i = from; i < to; ++i) m = std::max(m, std::fabs(out[i]));
            return m;
        };
        // Step 1 sounds for 50 ms of the 576 ms it lasts, then the voice is silent, then
        // step 2 (880 Hz) starts 24 ticks of 24 ms after the voice start.
        EXPECT_NEAR(MeasureHz(out, 200, 1800), 440.0, 2.0);
        EXPECT_LT(peak(6000, 24000), 1e-6f);
        EXPECT_GT(peak(30000, 44100), 0.01f);
        EXPECT_NEAR(MeasureHz(out, 30000, 44000), 880.0, 1.0);
        EXPECT_EQ(p.tg->currentWaveSeqStep(0, 0, 0), 1);
        EXPECT_TRUE(p.tg->VoiceActive(0));
        EXPECT_TRUE(p.tg->VoiceSounding(0));
    }
}

// The slot-2 gain of a two-oscillator patch follows the mix position (0.5 at the centre,
// 0 at 0x80, about 1 at 0x7F). The slopes are derived as the host derives them, between
// the points as unsigned bytes; a segment across 0x7F/0x80 moves through the centre, and a
// release that would move past an edge stops there (before, the position overflowed and
// the mix jumped to the other edge).
TEST(BrenikTGSequence, MixEnvelopeMovesMonotonicallyAcrossTheMiddleAndStopsAtTheEdges) {
    struct Case {
        const char* what;
        uint8_t x[5];
        int releaseAt; // frame of the note-off (64 + a multiple of 32, in stage 0), or -1
    };
    const Case cases[] = {
        {"right of the centre to the left", {0x40, 0xC0, 0xC0, 0xC0, 0xC0}, -1},
        {"left of the centre to the right", {0xC0, 0x40, 0x40, 0x40, 0x40}, -1},
        {"edge to edge", {0x80, 0x7F, 0x7F, 0x7F, 0x7F}, -1},
        {"on one side", {0x10, 0x30, 0x30, 0x30, 0x30}, -1},
        {"release past the edge", {0x70, 0x70, 0x70, 0x00, 0x7F}, 64 + 32 * 400},
    };
    auto gainAt = [](uint8_t point) { return float(int(int8_t(point)) * 256 + 32768) / 65536.0f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playing p(1);
        tagPATCH_BRENIK& patch = p.perf->Patch[0];
        for (int k = 0; k < 5; ++k) patch.MixX[k] = c.x[k];
        for (int k = 0; k < 4; ++k) patch.MixRate[k] = 19; // 20 updates of 42 ms each
        BrenikHost::UpdateMixEnvelope(patch);
        p.note(60);
        Render(*p.tg, 64);
        ASSERT_EQ(p.tg->VoiceEntry(1).slot, 2);
        EXPECT_FLOAT_EQ(p.tg->MixGain(1), gainAt(c.x[0]));
        const int direction = c.releaseAt >= 0 ? 1 : int8_t(c.x[1]) > int8_t(c.x[0]) ? 1 : -1;
        float last = p.tg->MixGain(1);
        for (int f = 64; f < 44100 * 2; f += 32) {
            if (f == c.releaseAt) {
                EXPECT_EQ(p.tg->Block(0).mixStage[0], 0);
                p.off(60);
            }
            Render(*p.tg, 32);
            const float g = p.tg->MixGain(1);
            ASSERT_GE((g - last) * float(direction), 0.0f) << "frame " << f << ": " << last << " to " << g;
            last = g;
        }
        EXPECT_FLOAT_EQ(last, gainAt(c.releaseAt >= 0 ? c.x[4] : c.x[1]));
    }
}

TEST(BrenikTGWaves, WaveAboveTheCountPlaysTheLastAndADoubleLoadIsReleasedOnce) {
    ASSERT_TRUE(LoadFixtureBank());
    BrenikTG tg;
    auto& reader = BrenikTG::BankReader();
    EXPECT_EQ(BrenikTG::GetFELDANEWaveNum(), 32 + kFixtureWaves);
    tg.LoadFeldaneMSWaveData(3, 999);
    ASSERT_EQ(tg.LoadedSamples().size(), 1u);
    EXPECT_EQ(tg.LoadedSamples().front(), 3);
    const int uses = reader.UseCount(3);
    tg.LoadFeldaneMSWaveData(3, 35);
    EXPECT_EQ(tg.LoadedSamples().size(), 2u);
    EXPECT_EQ(reader.UseCount(3), uses + 1);
    tg.DeleteFeldaneWaveData();
    EXPECT_TRUE(tg.LoadedSamples().empty());
    EXPECT_EQ(reader.UseCount(3), uses - 1);
    EXPECT_EQ(tg.LoadFeldaneMSWaveData(2, 40), 0); // bank 2 is not the PCM bank
    EXPECT_TRUE(tg.LoadedSamples().empty());
    EXPECT_EQ(tg.getFeldaneWaveformPtr(3, 31, 60).samples, nullptr);
}

TEST(BrenikTGRender, HostileSequencesEndTheirChainsInsideTheBlock) {
    Playing p(2, {{32, 2, 1}, {33, 2, 1}, {34, 2, 1}});
    for (int o = 0; o < 4; ++o) {
        tagmvblockbrenik& seq = p.perf->Patch[0].Osc[o].WaveSeq;
        switch (o) {
        case 0: // a cycle: 1 -> 2 -> 3 -> 1
            seq.Steps[3].NextLink.set(1);
            break;
        case 1: // links out of range
            seq.Steps[1].NextLink.set(200), seq.Steps[2].PrevLink.set(0xFFFF), seq.Header.StartLink.set(9999);
            break;
        case 2: // loop marks pointing outside and endless back-and-forth
            seq.Steps[2].LoopLink.set(0x7FFF), seq.Header.LoopDirRepeats = 0xFF, seq.Header.LoopStart = 250;
            break;
        case 3: // dynamic start with wild times and wave numbers past every bank
            seq.Header.ModSrc = 4, seq.Header.TotalTime.set(0xFFFF), seq.Header.StartTime.set(0xFFFE);
            seq.Header.ModulatedLength.set(-32768), seq.Header.FirstLink.set(127);
            seq.Steps[127] = seq.Steps[1];
            seq.Steps[127].NextLink.set(127);
            velmar::brenik::SetStepWave(seq.Steps[127], 7, 1023, 0);
            break;
        }
    }
    p.tg->SetTempoSync(true, false);
    p.tg->SetTempo(400.0);
    for (int k = 0; k < 8; ++k) p.note(40 + 9 * k, 127);
    std::vector<float> out;
    Render(*p.tg, 44100 * 3, &out);
    for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    for (int v = 0; v < 32; ++v) ASSERT_LT(p.tg->Block(v / 4).wsOrdinal[v % 4], 127);
}

TEST(BrenikTGRender, PitchBaseApproachesANewTuningInQuartersWithoutOvershoot) {
    Playing p(0);
    p.note(69);
    Render(*p.tg, 8000);
    const float start = p.tg->LayerIncrement(0, 0);
    ASSERT_GT(start, 0.0f);
    p.perf->Patch[0].Osc[0].WaveSemi = 12; // an edit reaching the sounding voice
    std::vector<float> seen;
    for (int k = 0; k < 44100 * 3 / 10 / 32; ++k) {
        Render(*p.tg, 32);
        seen.push_back(p.tg->LayerIncrement(0, 0));
    }
    std::set<float> distinct(seen.begin(), seen.end());
    EXPECT_GE(distinct.size(), 4u); // glides through steps instead of jumping
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 2.0f * start * 1.0001f);
    EXPECT_NEAR(seen.back(), 2.0f * start, 2.0f * start * 0.003f);
    EXPECT_GT(seen.front(), start * 0.9999f);
}

TEST(BrenikTGRender, SoundEditOffsetsMoveCutoffResonanceLfoAndEnvelopeRates) {
    using TG = BrenikTG;
    struct Case {
        TG::SoundEdit knob;
        int value;
    };
    auto play = [](std::initializer_list<Case> edits, auto&& prepare) {
        auto p = std::make_unique<Playing>(0);
        INDIV_BRENIK& osc = p->perf->Patch[0].Osc[0];
        osc.FilterCutoff = 50, osc.FilterKbdAmt = 0, osc.FilterSrc1Amt = osc.FilterSrc2Amt = 0;
        prepare(osc);
        for (const Case& c : edits) p->tg->SetSoundEditOffset(c.knob, c.value);
        p->note(69);
        return p;
    };
    auto rms = [](const std::vector<float>& x, size_t from, size_t to) {
        double s = 0;
        for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
        return std::sqrt(s / double(to - from));
    };

    // Cutoff: the centre leaves the patch's value; 0 closes the filter, 127 opens it.
    const auto typeOne = [](INDIV_BRENIK& osc) { osc.FilterExciter = 0; };
    std::vector<double> level;
    for (int v : {0, 64, 127}) {
        auto p = play({{TG::kEditCutoff, v}}, typeOne);
        std::vector<float> out;
        Render(*p->tg, 12000, &out);
        EXPECT_FLOAT_EQ(p->tg->Block(0).cutoffBase[0], TG::LevelCurve(v == 0 ? 0 : v == 64 ? 50 : 99)) << v;
        level.push_back(rms(out, 6000, 12000));
    }
    EXPECT_LT(level[0], level[1]);
    EXPECT_LT(level[1], level[2]);

    // Resonance: exciter 50 plus the offset, 128 or less giving none, capped at 227.
    const auto typeOneFive = [](INDIV_BRENIK& osc) { osc.FilterExciter = 0x80 | 50; };
    const std::pair<int, float> resonance[] = {{0, 0.0f}, {64, 50 * 0.03348485f + 0.585f}, {127, 99 * 0.03348485f + 0.585f}};
    for (const auto& [v, expected] : resonance) {
        auto p = play({{TG::kEditResonance, v}}, typeOneFive);
        Render(*p->tg, 64);
        EXPECT_FLOAT_EQ(p->tg->Block(0).resonance[0], expected) << v;
    }

    // Amp rates: the offset adds to the rate values (times): below the centre the attack
    // shortens (at 0 it is skipped), above it lengthens.
    const auto slowAttack = [](INDIV_BRENIK& osc) {
        osc.FilterExciter = 0, osc.FilterCutoff = 99;
        osc.AmpEgRate[0] = 30, osc.AmpEgLevel[0] = 0, osc.AmpEgLevel[1] = 99;
    };
    std::vector<double> early;
    for (int v : {0, 64, 127}) {
        auto p = play({{TG::kEditAmp, v}}, slowAttack);
        std::vector<float> out;
        Render(*p->tg, 3000, &out);
        early.push_back(rms(out, 1000, 3000));
    }
    EXPECT_GT(early[0], early[1]);
    EXPECT_GT(early[1], early[2]);

    // LFO: with no amount of its own, the knob above the centre gives the LFO a depth.
    const auto quietLfo = [](INDIV_BRENIK& osc) { osc.Lfo1Amt = 0, osc.Lfo1Rate = 40, osc.Lfo1Delay = 0, osc.Lfo1FadeIn = 0; };
    for (int v : {64, 127}) {
        auto p = play({{TG::kEditLfo, v}}, quietLfo);
        int deepest = 0;
        for (int k = 0; k < 44100 / 32; ++k) {
            Render(*p->tg, 32);
            deepest = std::max(deepest, std::abs(p->tg->Block(0).modSrc[0][0]));
        }
        if (v == 64) EXPECT_EQ(deepest, 0);
        else EXPECT_GT(deepest, 40);
    }
    BrenikTG tg(nullptr);
    tg.SetSoundEditOffset(TG::kEditCutoff, 500);
    EXPECT_EQ(tg.SoundEditOffset(TG::kEditCutoff), 127);
}

// Samples between control steps render together; calls of one sample, where every sample
// takes its own step, give the same four buses bit for bit: one-shots that end and loops
// that wrap inside a stretch, cross-fades, the resonant filter, hard sync and releases,
// and so do the editor's scope buffers. So do the render loops' four-lane forms, which
// processors without eight-lane vectors run.
TEST(BrenikTGRender, OutputIsTheSameInCallsOfOneSampleAndInTheFourLaneForms) {
    struct Case {
        const char* name;
        int structure;
        std::vector<Step> steps;
        bool hardSync, resonant;
        bool mixAtA = false; // the vector mix at its A end: the C oscillators step unheard
    };
    const Case cases[] = {
        {"one-shot then loop", 2, {{kOneShotWave, 24, 0}, {33, 500, 0}}, false, false},
        {"cross-fade", 1, {{32, 10, 20}, {33, 10, 20}, {34, 500, 0}}, false, true},
        {"hard sync", 2, {{33, 500, 0}}, true, true},
        {"mix at A", 1, {{33, 500, 0}}, false, false, true},
    };
    constexpr size_t kLength = 32 * 940, kRelease = 32 * 620;
    auto render = [](const Case& c, int frames) {
        Playing p(c.structure, c.steps);
        p.tg->SetVoiceNumImmediately(64);
        p.tg->PrepareDrawBuffers();
        p.perf->Patch[0].HardSync = c.hardSync ? 1 : 0;
        if (c.mixAtA)
            for (uint8_t& x : p.perf->Patch[0].MixX)
                x = 0x80;
        for (INDIV_BRENIK& osc : p.perf->Patch[0].Osc) {
            osc.FilterExciter = c.resonant ? 0x80 | 60 : 0;
            osc.FilterCutoff = 60;
        }
        p.perf->Patch[0].Osc[1].WaveSemi = 7; // the slot-1 oscillator a fifth up
        float bus[4][32];
        float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
        std::vector<float> out;
        for (size_t done = 0; done < kLength; done += size_t(frames)) {
            if (done == 0)
                for (int k = 0; k < 6; ++k) p.note(48 + 5 * k, 60 + 10 * k);
            if (done == kRelease)
                for (int k = 0; k < 6; k += 2) p.off(48 + 5 * k);
            p.tg->ProcessReplacing(nullptr, outs, frames);
            p.tg->ApplyHostRequests();
            for (auto& channel : bus) out.insert(out.end(), channel, channel + frames);
        }
        // The editor's scope buffers follow.
        const BrenikBufferManager& scope = *p.tg->DrawBuffers();
        for (int c = 0; c < BrenikBufferManager::kChannels; ++c)
            for (int g = 0; g < BrenikBufferManager::kGenerations; ++g) {
                const float* drawn = scope.GetDrawBuffer(c, g);
                out.insert(out.end(), drawn, drawn + BrenikBufferManager::kLength);
            }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> whole = render(c, 32), single = render(c, 1);
        ASSERT_EQ(whole.size(), single.size());
        const bool wide = BrenikTG::WideVectors();
        BrenikTG::UseWideVectors(false);
        const std::vector<float> narrow = render(c, 32);
        BrenikTG::UseWideVectors(wide);
        ASSERT_EQ(whole.size(), narrow.size());
        EXPECT_EQ(std::memcmp(whole.data(), narrow.data(), whole.size() * sizeof(float)), 0);
        // Interleaved per call, so compare per sample and bus.
        auto at = [](const std::vector<float>& v, int frames, size_t sample, int bus) {
            return v[sample / size_t(frames) * 4 * size_t(frames) + size_t(bus) * size_t(frames) + sample % size_t(frames)];
        };
        size_t differ = 0;
        for (size_t i = 0; i < kLength; ++i)
            for (int k = 0; k < 4; ++k) {
                const float a = at(whole, 32, i, k), b = at(single, 1, i, k);
                differ += std::memcmp(&a, &b, sizeof a) != 0;
            }
        EXPECT_EQ(differ, 0u);
        const size_t scope = 4 * kLength;
        EXPECT_EQ(std::memcmp(whole.data() + scope, single.data() + scope, (whole.size() - scope) * sizeof(float)), 0);
        float peak = 0;
        for (float v : whole) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.001f);
    }
}
