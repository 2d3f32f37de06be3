/*
 * Drives the tone generator at three depths: whole instruments fed with MIDI and rendered in
 * blocks, a bare CSR4TG whose parameter and event steps are called by hand, and single voice
 * blocks run against scalar reference routines. The helper Playing owns an instrument for the
 * first route; tests read envelopes, notes and gains from its voice blocks, four voices to a
 * block. A render call usually follows a parameter or note, since the effect is observed after
 * processing. Comparisons between rendering paths demand exactly equal samples, not closeness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/SR4Vst.h"

namespace {

long long toneGeneratorHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct Playing {
    std::unique_ptr<SR4::CSR4Vst> instrument;
    float rate;

    explicit Playing(float r = 44100.0f) : rate(r) {
        // The factory returns the C interface, whose object field leads back to the C++
        // instrument; the unique_ptr takes it over. Rate and block size are set before resume(),
        // as VST hosts do.
        AEffect* effect = CreateSR4Instance(&toneGeneratorHost);
        instrument.reset(static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object)));
        instrument->setSampleRate(rate);
        instrument->setBlockSize(64);
        instrument->resume();
    }
    CSR4TG& tg() { return *instrument->TG(); }
    // Program parameter by its integer form.
    void set(int index, int value) { instrument->SetProgParameter(0, index, value, false); }
    void midi(uint8_t s, uint8_t a, uint8_t b) { instrument->MidiProc(s, a, b, 0); }
    // Frames are rounded up to whole blocks of 64, so render(4410) plays 69 blocks or 4416 frames.
    // The result is the highest absolute sample of both channels.
    float render(int frames) {
        std::vector<float> l(64), r(64);
        float peak = 0.0f;
        for (int done = 0; done < frames; done += 64) {
            float* out[2] = {l.data(), r.data()};
            instrument->processReplacing(nullptr, out, 64);
            for (int i = 0; i < 64; ++i)
                peak = std::max(peak, std::max(std::fabs(l[size_t(i)]), std::fabs(r[size_t(i)])));
        }
        return peak;
    }
    // Seconds until voice 0 reaches a VCA state (or -1).
    double timeUntil(int state, double limit) {
        // The state is read before each block, so times have a grain of 64 frames, 1.45 ms at
        // 44100 Hz.
        for (int frames = 0; frames < int(limit * rate); frames += 64) {
            if (tg().Block(0).vcaState[0] == state)
                return frames / double(rate);
            render(64);
        }
        return -1.0;
    }
};

int allocatedNote(const CSR4TG& tg, int voice) {
    return tg.Block(voice / 4).note[voice % 4];
}

} // namespace

TEST(SR4ToneGenerator, AttackAndReleaseTimesFollowTheEnvelopeFormulas) {
    Playing p;
    p.set(32, 500); // VCA EG Attack 0.5
    p.midi(0x90, 60, 100);
    // level' = (1.3 - level) / (fs (13 r^4 + 0.001)) reaches 1 after tau ln(1.3 / 0.3).
    const double tau = 13.0 * std::pow(0.5, 4) + 0.001;
    // With r = 0.5, tau is 0.8135 s and the expected attack 0.8135 x 1.466 = 1.19 s, well within
    // the 3 s limit.
    EXPECT_NEAR(p.timeUntil(kEgDecay, 3.0), tau * std::log(1.3 / 0.3), 0.03 * tau * std::log(1.3 / 0.3));

    p.set(32, 0);
    p.set(35, 300); // VCA EG Release 0.3
    p.midi(0x90, 64, 100);
    // A fifth of a second lets the shortest attack finish, so the release starts from level 1, as
    // the formula assumes.
    p.render(8820);
    // The first note is still held, so the voice of note 64 has to be looked up.
    const int voice = p.tg().Block(0).note[1] == 64 ? 1 : 0;
    p.midi(0x80, 64, 0);
    // From 1 down to 0.01 takes tau ln 100, then a few halving ticks until 0.001.
    const double release = (25.0 * std::pow(0.3, 4) + 0.002) * std::log(100.0);
    double ended = -1.0;
    for (int frames = 0; frames < 3 * 44100; frames += 64) {
        if (p.tg().Block(0).vcaState[voice] == kEgOff) {
            ended = frames / 44100.0;
            break;
        }
        p.render(64);
    }
    // tau is 25 x 0.0081 + 0.002 = 0.2045 s and ln 100 is 4.605, about 0.94 s in all. If the voice
    // does not end, ended stays -1 and the check fails.
    EXPECT_NEAR(ended, release + 0.003, 0.03 * release);
}

TEST(SR4ToneGenerator, UnisonCountNeverExceedsTotalVoices) {
    CSR4TG tg;
    tg.SetProgParameter(kKeyAssignMode, 1.0f, 0);
    // 7/127 comes out as 8 voices, because the integer range starts at 1.
    tg.SetProgParameter(kTotalVoices, 7.0f / 127.0f, 0);
    tg.SetProgParameter(kUnisonVoices, 1.0f, 0);
    EXPECT_EQ(tg.ProgParam(kUnisonVoices).ivalue, 8);
    float l[4], r[4];
    float* out[2] = {l, r};
    tg.ProcessReplacing(nullptr, out, 4);
    EXPECT_EQ(tg.UnisonVoices(), 8);
    EXPECT_EQ(tg.VoiceGroups(), 1);
    EXPECT_EQ(tg.ActiveVoices(), 8);
}

TEST(SR4ToneGenerator, UnisonVoicesSpreadDetuneAndPan) {
    Playing p;
    p.set(kUnisonVoices, 3);
    p.render(64);
    p.midi(0x90, 60, 100);
    p.render(256);
    // A reference into the live generator, so the same b shows the new gains after the later
    // render.
    const auto& b = p.tg().Block(0);
    const float detunes[3] = {0.5f, 0.0f, -0.5f};
    // Lane order is not stage order: lane 0 sits in the middle at position 1, lane 1 at position 0
    // and lane 2 at position 2, which is why gain index 1 is tested for position 0.
    const int pans[3] = {1, 0, 2};
    for (int l = 0; l < 3; ++l) {
        EXPECT_FLOAT_EQ(b.detune[l], detunes[l]) << l;
        EXPECT_EQ(b.panPos[l], pans[l]) << l;
    }
    // Unison Spread 0.5: position 0 is (0.25, 0.75), position 2 the mirror, position 1 centred.
    EXPECT_NEAR(b.gainL.tgt[1] / b.gainR.tgt[1], 1.0 / 3.0, 1e-4);
    EXPECT_NEAR(b.gainL.tgt[2] / b.gainR.tgt[2], 3.0, 1e-3);
    EXPECT_NEAR(b.gainL.tgt[0] / b.gainR.tgt[0], 1.0, 1e-6);
    // Panpot hard right silences the left side: min((2 - q)^2, 1) with q = 2.
    p.set(kPanpot, 1000);
    p.render(44100 / 10);
    EXPECT_NEAR(b.gainL.tgt[0], 0.0f, 1e-6f);
    EXPECT_GT(b.gainR.tgt[0], 0.0f);
}

TEST(SR4ToneGenerator, PolyAllocatesAndStealsTheOldestVoice) {
    Playing p;
    p.set(kTotalVoices, 2);
    p.render(64);
    EXPECT_EQ(p.tg().ActiveVoices(), 2);
    p.midi(0x90, 60, 100);
    p.midi(0x90, 62, 100);
    p.render(64);
    EXPECT_EQ(p.tg().AllocatedCount(), 2);
    // Both voices are busy, so the third key has to take one of them and the allocated count
    // remains 2.
    p.midi(0x90, 65, 100);
    p.render(64);
    // The stolen voice parks the new note and starts it from silence within two control ticks.
    p.render(128);
    const bool started = allocatedNote(p.tg(), 0) == 65 || allocatedNote(p.tg(), 1) == 65;
    EXPECT_TRUE(started);
    EXPECT_EQ(p.tg().AllocatedCount(), 2);
}

TEST(SR4ToneGenerator, UnisonSingleTriggerIsLegatoAndReturnsToTheEarlierKey) {
    Playing p;
    p.set(kKeyAssignMode, 1);
    p.set(kTriggerMode, 1); // SINGLE
    p.render(64);
    p.midi(0x90, 60, 100);
    // The envelope is past its attack before the second key arrives; a retrigger would send it
    // back there, so finding kEgDecay again shows legato.
    p.render(4410);
    ASSERT_EQ(p.tg().Block(0).vcaState[0], kEgDecay);
    p.midi(0x90, 64, 100);
    p.render(128);
    EXPECT_EQ(allocatedNote(p.tg(), 0), 64);
    EXPECT_EQ(p.tg().Block(0).vcaState[0], kEgDecay); // envelopes not restarted
    p.midi(0x80, 64, 0);
    p.render(128);
    // Key 60 is still down, so releasing 64 returns to it with the gate open; releasing 60 as well
    // closes it.
    EXPECT_EQ(allocatedNote(p.tg(), 0), 60);
    EXPECT_EQ(p.tg().Block(0).gate[0], 1);
    p.midi(0x80, 60, 0);
    p.render(128);
    EXPECT_EQ(p.tg().Block(0).gate[0], 0);
}

TEST(SR4ToneGenerator, OriginalPolyGivesEachKeyAnOscillatorAndAFifthKeyTakesTheOldestSlot) {
    Playing p;
    p.set(kKeyAssignMode, 2);
    p.render(64);
    const int keys[5] = {60, 64, 67, 71, 74};
    for (int k : keys) {
        p.midi(0x90, uint8_t(k), 100);
        p.render(64);
    }
    // One status bit for each of four oscillators. Key 74 has replaced 60, the oldest, on
    // oscillator 0, while 64 and 71 stay on oscillators 1 and 3.
    EXPECT_EQ(p.tg().GetVcoLedStatus(), 15);
    const auto& b = p.tg().Block(0);
    EXPECT_NEAR(b.pitchTarget[0][0], 74.0f, 1e-4f);
    EXPECT_NEAR(b.pitchTarget[1][0], 64.0f, 1e-4f);
    EXPECT_NEAR(b.pitchTarget[3][0], 71.0f, 1e-4f);
}

TEST(SR4ToneGenerator, ChordMemoryPlaysTheChordFromTheKey) {
    Playing p;
    p.set(kKeyAssignMode, 0);
    p.render(64);
    p.midi(0x90, 62, 100);
    p.render(128);
    std::vector<int> notes;
    // The mask has one bit per active lane. Key 62 is expected to sound with the notes 4 and 7
    // semitones above it.
    for (int v = 0; v < p.tg().ActiveVoices(); ++v)
        if (p.tg().Block(v / 4).mask & (1 << (v % 4)))
            notes.push_back(allocatedNote(p.tg(), v));
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<int>{62, 66, 69}));
}

TEST(SR4ToneGenerator, DamperHoldsAt64AndReleasesAt63) {
    Playing p;
    p.render(64);
    p.midi(0xB0, 64, 64);
    p.midi(0x90, 60, 100);
    // The key is released while the damper is down, so the gate stays open until controller 64
    // falls below 64.
    p.midi(0x80, 60, 0);
    p.render(128);
    EXPECT_EQ(p.tg().Block(0).gate[0], 1);
    p.midi(0xB0, 64, 63);
    p.render(128);
    EXPECT_EQ(p.tg().Block(0).gate[0], 0);
}

TEST(SR4ToneGenerator, PitchBendTopIsExactlyOne) {
    CSR4TG tg;
    // Status 0xE0 carries the low seven bits first: 127, 127 is 16383, and (16383 - 8192) / 8192
    // would end at 0.99988, short of the 1 required here. 0, 64 is the centre, 8192.
    tg.MidiEvents(0xE0, 127, 127, 0);
    tg.DecodeEvents(0);
    EXPECT_FLOAT_EQ(tg.PitchBend(), 1.0f);
    tg.MidiEvents(0xE0, 0, 0, 0);
    tg.DecodeEvents(0);
    EXPECT_FLOAT_EQ(tg.PitchBend(), -1.0f);
    // The last argument is the frame of the event; decoding up to frame 4 leaves it queued for
    // frame 5.
    tg.MidiEvents(0xE0, 0, 64, 5);
    tg.DecodeEvents(4);
    EXPECT_FLOAT_EQ(tg.PitchBend(), -1.0f); // not due yet
    tg.DecodeEvents(5);
    EXPECT_FLOAT_EQ(tg.PitchBend(), 0.0f);
}

TEST(SR4ToneGenerator, SmoothedParametersGlideOverFsOver150Samples) {
    for (float rate : {44100.0f, 48000.0f}) {
        CSR4TG tg;
        tg.SetSampleRate(rate);
        tg.SetProgParameter(kVcfCutoff, 1.0f, 0);
        // Settle at 1 first, so that the two glides measured below start from a known value.
        while (tg.ProgParam(kVcfCutoff).changed)
            tg.UpdateParameter();
        for (float target : {0.0f, 0.9f}) {
            tg.SetProgParameter(kVcfCutoff, target, 0);
            int samples = 0;
            while (tg.ProgParam(kVcfCutoff).changed) {
                tg.UpdateParameter();
                ++samples;
            }
            // The time is fixed and not the slope: distances of 1 and 0.9 both take about 294
            // samples at 44100 Hz and 320 at 48000 Hz.
            EXPECT_NEAR(samples, int(rate / 150.0f), 1) << rate;
        }
        // A new value during a glide starts from the previous target.
        tg.SetProgParameter(kVcfCutoff, 0.2f, 0);
        tg.UpdateParameter();
        // After one step the value has barely left 0.9, yet the new glide begins at 0.2, the
        // target it was heading for.
        tg.SetProgParameter(kVcfCutoff, 0.5f, 0);
        EXPECT_FLOAT_EQ(tg.ProgParam(kVcfCutoff).current, 0.2f);
    }
    CSR4TG tg;
    tg.SetProgParameter(kVcfKbdTrack, 0.666f, 0);
    // This parameter is read with no update in between, so it jumps instead of gliding; 0.5 maps
    // to 0.75, and 0.666 has to land on exactly 1.
    EXPECT_EQ(tg.ProgParam(kVcfKbdTrack).current, 1.0f);
    tg.SetProgParameter(kVcfKbdTrack, 0.5f, 0);
    EXPECT_FLOAT_EQ(tg.ProgParam(kVcfKbdTrack).current, 0.75f);
}

TEST(SR4ToneGenerator, LimiterMapsOneAndAboveToThreeQuarters) {
    CSR4TG tg;
    float in[6] = {1.0f, 2.0f, -1.5f, 0.5f, 0.25f, 0.75f};
    float out[6];
    float* ins[2] = {in, in};
    float* outs[2] = {out, out};
    // Up to 0.5 the signal passes unchanged; above it, with d = x - 0.5, the output is 0.5 + d (1
    // - d). At x = 1 that gives 0.75 with a slope of zero, so the clip joins without a corner.
    tg.PostProcessReplacingCPP(ins, outs, 6, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.75f);
    EXPECT_FLOAT_EQ(out[2], -0.75f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 0.25f);
    EXPECT_FLOAT_EQ(out[5], 0.5f + 0.25f * (1.0f - 0.25f));

    // A long call (its samples taken several at a time) gives what calls of one sample give:
    // both signs, the knee, the clip, zeros of either sign.
    std::vector<float> input, left(23), right(23), single(23);
    // A ramp from -1.7 to 1.7 over 21 values, a negative zero and 0.5 make 23 samples, an odd
    // count that leaves a remainder after groups of 2, 4 or 8.
    for (int i = 0; i < 21; ++i)
        input.push_back(-1.7f + 0.17f * float(i));
    input.push_back(-0.0f);
    input.push_back(0.5f);
    std::vector<float> copy = input;
    float* longIns[2] = {input.data(), copy.data()};
    float* longOuts[2] = {left.data(), right.data()};
    tg.PostProcessReplacingCPP(longIns, longOuts, 23, 0.9f, 0.0f);
    for (size_t i = 0; i < input.size(); ++i) {
        float* oneIn[2] = {&input[i], &input[i]};
        float* oneOut[2] = {&single[i], &single[i]};
        tg.PostProcessReplacingCPP(oneIn, oneOut, 1, 0.9f, 0.0f);
        // Bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(left[i]), std::bit_cast<uint32_t>(single[i])) << "sample " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(right[i]), std::bit_cast<uint32_t>(single[i])) << "sample " << i;
    }
}

TEST(SR4ToneGenerator, PulseWidthAtEitherEndIsSilent) {
    struct Case {
        int width;
        bool audible;
    } cases[] = {{1000, false}, {0, false}, {500, true}};
    for (const auto& c : cases) {
        Playing p;
        p.set(1, 3); // VCO 1 PW
        // Muting the other levels leaves VCO 1 alone, so its pulse width decides whether anything
        // is heard.
        for (int level : {7, 11, 15})
            p.set(level, 0);
        p.set(kPwWidth, c.width);
        p.render(64);
        p.midi(0x90, 57, 100);
        p.render(4410);
        // The first 4410 frames are thrown away, so the start of the note does not count toward
        // the peak.
        const float peak = p.render(4410);
        if (c.audible)
            EXPECT_GT(peak, 0.01f) << c.width;
        else
            EXPECT_LT(peak, 1e-3f) << c.width;
    }
}

TEST(SR4ToneGenerator, VirtualPatchesAddUpAndClampPerDestination) {
    Playing p;
    for (int route = 0; route < 2; ++route) {
        p.set(64 + route, 8);    // Mod.Wheel (+)
        p.set(72 + route, 1);    // VCO Pitch
        p.set(80 + route, 1000); // intensity +1
    }
    p.render(64);
    p.midi(0x90, 40, 100);
    p.render(256);
    EXPECT_NEAR(p.tg().Block(0).pitch[0][0], 40.0f, 0.1f);
    p.midi(0xB0, 1, 127);
    p.render(256);
    // Two full routes give +1 (48 semitones), not +2.
    EXPECT_NEAR(p.tg().Block(0).pitch[0][0], 88.0f, 0.1f);
    p.set(72, 0); // destination 0: the route does nothing
    p.set(73, 0);
    p.render(256);
    EXPECT_NEAR(p.tg().Block(0).pitch[0][0], 40.0f, 0.1f);
}

TEST(SR4ToneGenerator, FourLaneVoiceBlocksEqualTheScalarReference) {
    // A block whose lanes ring at different states: resonance, coefficients, ramps on the way.
    CSR4TG::VOICE_PARAM block;
    // Lanes get different values so that mixed-up lanes would show. The slowest ramp, the noise of
    // lane 0, needs about 200 samples to climb 0.2 in steps of 0.001, so 500 samples cover the
    // ramps and the time after them.
    for (int l = 0; l < 4; ++l) {
        block.mix[l] = 0.3f - 0.2f * float(l);
        block.noiseReg[l] = uint32_t(l + 1) * 0x1234567u;
        block.noise.cur[l] = 0.00001f;
        block.noise.tgt[l] = 0.2f;
        block.noise.step[l] = 0.001f * float(l + 1);
        block.lpf.cur[l] = 0.2f + 0.15f * float(l);
        block.lpf.tgt[l] = 0.6f;
        block.lpf.step[l] = 0.01f;
        block.apf.cur[l] = block.apf.tgt[l] = -0.3f + 0.1f * float(l);
        block.res.cur[l] = block.res.tgt[l] = 0.25f * float(l);
        block.res.step[l] = -0.002f;
        block.gainL.cur[l] = 0.1f * float(l);
        block.gainL.tgt[l] = 0.5f;
        block.gainL.step[l] = 0.003f;
        block.gainR.cur[l] = block.gainR.tgt[l] = 0.4f;
        block.s[0][l] = 0.5f * float(l) - 0.7f;
        block.ap[l] = 0.1f;
    }
    // Copied before the first sample, so both routines start from the same state and each advances
    // its own copy.
    CSR4TG::VOICE_PARAM scalar = block;
    for (int i = 0; i < 500; ++i) {
        float accL[4] = {}, accR[4] = {};
        CSR4TG::VoiceBlockSample(block, accL, accR);
        for (int l = 0; l < 4; ++l) {
            float left = 0.0f, right = 0.0f;
            CSR4TG::VoiceLaneSample(scalar, l, &left, &right);
            ASSERT_EQ(accL[l], left) << "sample " << i << " lane " << l;
            ASSERT_EQ(accR[l], right) << "sample " << i << " lane " << l;
            ASSERT_EQ(block.noiseReg[l], scalar.noiseReg[l]);
        }
    }
}

// Blocks of plain oscillators rendered in runs, one block or two together, against the
// scalar lane routines sample by sample: oscillators that sound, fade out, stay silent or
// pulse, idle lanes, phases about to wrap, ramps on the way; each oscillator reading one
// table on every lane or lanes reading different ones, the same oscillator silent in both
// blocks or in one only.
TEST(SR4ToneGenerator, RunsOfVoiceBlocksEqualTheScalarReferenceSampleBySample) {
    // The blocks below hold raw pointers into this set, so it is kept for the whole test.
    const auto tables = CSR4Tables::ForRate(44100.0f);
    // steady: every oscillator sounding or silent on every lane, no pulse; `quiet` is the
    // silent oscillator; oneTable: every lane of an oscillator reads the same table.
    auto makeBlock = [&](int mask, float seed, bool steady, int quiet, bool oneTable) {
        CSR4TG::VOICE_PARAM b;
        b.mask = mask;
        for (int l = 0; l < 4; ++l) {
            const float k = seed + 0.37f * float(l);
            for (int o = 0; o < 4; ++o) {
                const bool tri = oneTable ? o % 2 == 1 : (o + l) % 3 == 0;
                b.table[o][l] = tri ? tables->fTriTBL.data() : tables->fSawTBL.data();
                b.row[o][l] = (40 + 13 * o + 7 * l) * CSR4Tables::kColumns;
                // Oscillator 1 starts close to the table end at 2048; with a step of at least 9.6
                // columns it wraps on the first sample.
                b.phase[o][l] = o == 1 ? 2047.5f - float(l) : std::fmod(300.0f * k * float(o + 1), 2048.0f);
                b.inc[o][l] = 3.0f + 11.0f * k * float(o + 1);
                b.level[o].cur[l] = o == quiet ? 0.0f : 0.2f + 0.1f * float(o);
                // This level falls from 0.4 to 0 in steps of 0.05, about eight samples, so the
                // oscillator goes silent while the runs are under way.
                const bool fading = !steady && o == 2 && l == 1;
                b.level[o].tgt[l] = fading || o == quiet ? 0.0f : 0.5f;
                b.level[o].step[l] = fading ? -0.05f : 0.004f;
            }
            b.pulseFlag[0][l] = !steady && l == 2;
            b.pulseOffset[0][l] = 700.0f + 100.0f * float(l);
            b.mix[l] = 0.1f * k;
            b.noiseReg[l] = uint32_t(l + 1) * 0x1234567u + uint32_t(seed * 1000.0f);
            b.noise.cur[l] = 0.00001f;
            b.noise.tgt[l] = 0.2f;
            b.noise.step[l] = 0.001f * float(l + 1);
            b.lpf.cur[l] = 0.2f + 0.15f * float(l);
            b.lpf.tgt[l] = 0.6f;
            b.lpf.step[l] = 0.01f;
            b.apf.cur[l] = b.apf.tgt[l] = -0.3f + 0.1f * float(l);
            b.res.cur[l] = 0.25f * float(l);
            b.res.tgt[l] = 0.1f;
            b.res.step[l] = -0.002f;
            b.gainL.cur[l] = 0.1f * float(l);
            b.gainL.tgt[l] = 0.5f;
            b.gainL.step[l] = 0.003f;
            b.gainR.cur[l] = b.gainR.tgt[l] = 0.4f;
            b.s[0][l] = 0.5f * float(l) - 0.7f;
            b.ap[l] = 0.1f;
        }
        return b;
    };
    // The reference: per sample the lane oscillators of the active lanes, then every lane's filter.
    auto reference = [](CSR4TG::VOICE_PARAM& b, float(*accL)[4], float(*accR)[4], int count) {
        for (int s = 0; s < count; ++s)
            for (int l = 0; l < 4; ++l) {
                // Idle lanes do not advance their oscillators, but their filter stage still runs.
                // The lane routine adds to the accumulators, which is how two blocks can share
                // them.
                if (b.mask & (1 << l))
                    CSR4TG::PlainOscillatorLaneSample(b, l);
                CSR4TG::VoiceLaneSample(b, l, &accL[s][l], &accR[s][l]);
            }
    };
    // Equal output is not enough: phases, filter memory and noise registers must also agree, or a
    // later run would diverge.
    auto same = [](const CSR4TG::VOICE_PARAM& x, const CSR4TG::VOICE_PARAM& y) {
        for (int l = 0; l < 4; ++l) {
            for (int o = 0; o < 4; ++o) {
                EXPECT_EQ(x.phase[o][l], y.phase[o][l]);
                EXPECT_EQ(x.level[o].cur[l], y.level[o].cur[l]);
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(x.s[k][l], y.s[k][l]);
            EXPECT_EQ(x.ap[l], y.ap[l]);
            EXPECT_EQ(x.mix[l], y.mix[l]);
            EXPECT_EQ(x.noiseReg[l], y.noiseReg[l]);
            EXPECT_EQ(x.lastNoise[l], y.lastNoise[l]);
            EXPECT_EQ(x.gainL.cur[l], y.gainL.cur[l]);
        }
    };
    // Every ramp at its target or on a step too small to move it.
    auto hold = [](CSR4TG::VOICE_PARAM& b) {
        for (CSR4TG::Ramp4* r : {&b.level[0], &b.level[1], &b.level[2], &b.level[3], &b.lpf, &b.apf, &b.res,
                                 &b.noise, &b.gainL, &b.gainR})
            for (int l = 0; l < 4; ++l) {
                r->cur[l] = r->tgt[l];
                // Lane 2 has a step that is not zero but vanishes when added to a level such as
                // 0.5, where neighbouring floats are about 6e-8 apart.
                r->step[l] = l == 2 ? 1e-12f : 0.0f;
            }
    };
    // Cases: masks, steady, held, one table per oscillator, the second block's silent oscillator.
    for (const auto& [maskA, maskB, steady, held, oneTable, quietB] :
         {std::tuple{15, 15, false, false, false, 3}, std::tuple{15, 5, false, false, false, 3},
          std::tuple{2, 15, false, false, false, 3}, std::tuple{15, 15, true, false, false, 3},
          std::tuple{15, 6, true, false, false, 3}, std::tuple{9, 15, true, false, false, 3},
          std::tuple{15, 15, true, true, false, 3}, std::tuple{15, 3, true, true, false, 3},
          std::tuple{15, 15, true, false, true, 3}, std::tuple{15, 15, true, true, true, 3},
          std::tuple{15, 6, true, false, true, 1}, std::tuple{9, 15, true, true, true, 0},
          std::tuple{15, 15, false, false, true, 3}}) {
        CSR4TG::VOICE_PARAM a = makeBlock(maskA, 0.3f, steady, 3, oneTable),
                            b = makeBlock(maskB, 1.1f, steady, quietB, oneTable);
        if (held) {
            hold(a);
            hold(b);
        }
        CSR4TG::VOICE_PARAM refA = a, refB = b, soloA = a, soloB = b;
        // The runs follow on from one another without a reset, so ramps and wraps meet different
        // run boundaries. No count may exceed kChunk, the size of the buffers.
        for (int count : {1, 7, CSR4TG::kChunk, 30}) {
            float pairL[CSR4TG::kChunk][4] = {}, pairR[CSR4TG::kChunk][4] = {};
            float soloL[CSR4TG::kChunk][4] = {}, soloR[CSR4TG::kChunk][4] = {};
            float refL[CSR4TG::kChunk][4] = {}, refR[CSR4TG::kChunk][4] = {};
            // The pair call adds both blocks into one buffer; the two single calls do the same one
            // after the other, and so does the reference.
            CSR4TG::RenderPlainRunPair(a, b, count, pairL, pairR);
            CSR4TG::RenderPlainRun(soloA, count, soloL, soloR);
            CSR4TG::RenderPlainRun(soloB, count, soloL, soloR);
            reference(refA, refL, refR, count);
            reference(refB, refL, refR, count);
            for (int s = 0; s < count; ++s)
                for (int l = 0; l < 4; ++l) {
                    ASSERT_EQ(pairL[s][l], refL[s][l]) << "masks " << maskA << "/" << maskB
                                                       << (oneTable ? " one table" : "") << " sample " << s;
                    ASSERT_EQ(pairR[s][l], refR[s][l]) << "masks " << maskA << "/" << maskB
                                                       << (oneTable ? " one table" : "") << " sample " << s;
                    ASSERT_EQ(soloL[s][l], refL[s][l]) << "masks " << maskA << "/" << maskB
                                                       << (oneTable ? " one table" : "") << " sample " << s;
                    ASSERT_EQ(soloR[s][l], refR[s][l]) << "masks " << maskA << "/" << maskB
                                                       << (oneTable ? " one table" : "") << " sample " << s;
                }
        }
        same(a, refA);
        same(b, refB);
        same(soloA, refA);
        same(soloB, refB);
    }
}

// The voice blocks render behind the control in runs: what they play must not depend on
// where the calls end. Notes over four blocks at scattered frames, steals of a small pool,
// releases; the tone generator alone, in one-frame calls and in long ones.
// Lanes of a block that tick at the same sample are updated together: the voices must come
// out as the one-lane-at-a-time update makes them. Chords struck at once and released,
// programs with patches, pulse widths, sync, cross modulation, tempo-synced and random
// modulation generators, unison spread, at two rates.
TEST(SR4ToneGenerator, LanesTickingTogetherPlayAsLanesTickingOneByOne) {
    auto play = [](bool together, int config, float rate) {
        Playing p(rate);
        // This switch is the sole difference between the two renderings compared below.
        p.tg().SetLaneTicks(together);
        // The seed depends on config alone, so both renderings and both rates draw the same
        // program; config 0 draws nothing.
        uint32_t seed = 0x2545F491u + uint32_t(config) * 7919u;
        auto next = [&seed](uint32_t range) {
            // Unsigned overflow wraps by definition, which the generator relies on; the low eight
            // bits are dropped because they repeat with short periods in such a generator.
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % range);
        };
        // Up to twenty parameters drawn at random (the pool size kept), patches among them.
        for (int k = 0; k < 5 * config; ++k) {
            const int index = next(97);
            if (index != kTotalVoices)
                p.set(index, next(1024));
        }
        for (int r = 0; r < 2 * (config % 3); ++r) {
            p.set(64 + r, next(160));
            p.set(72 + r, next(36));
            p.set(80 + r, next(1024));
        }
        p.render(64);
        CSR4TG& tg = p.tg();
        constexpr int kFrames = 9000;
        std::vector<float> left(kFrames), right(kFrames);
        for (int done = 0; done < kFrames; done += 256) {
            const int n = std::min(256, kFrames - done);
            const int call = done / 256;
            // Six keys struck at the same frame start their voices together, the condition under
            // test.
            if (call % 9 == 0)
                for (int k = 0; k < 6; ++k)
                    tg.MidiEvents(0x90, uint8_t(36 + 5 * k + call % 7), uint8_t(50 + 12 * k), 17);
            // Five calls later three of the six keys are released. Subtracting 5 recreates the
            // pitch offset of the strike: call 14 uses 9 % 7 = 2, the same as call 9.
            if (call % 9 == 5)
                for (int k = 0; k < 6; k += 2)
                    tg.MidiEvents(0x80, uint8_t(36 + 5 * k + (call - 5) % 7), 0, 3);
            if (call == 20)
                tg.MidiEvents(0xE0, 0, 100, 40);
            if (call == 25)
                tg.MidiEvents(0xB0, 1, 90, 0);
            float* out[2] = {left.data() + done, right.data() + done};
            tg.ProcessReplacing(nullptr, out, n);
        }
        // Both channels are joined into one vector, so a single comparison loop covers them; index
        // 9000 is the first right-hand sample.
        left.insert(left.end(), right.begin(), right.end());
        return left;
    };
    for (float rate : {44100.0f, 48000.0f})
        for (int config = 0; config < 12; ++config) {
            const std::vector<float> reference = play(false, config, rate);
            const std::vector<float> output = play(true, config, rate);
            for (size_t i = 0; i < output.size(); ++i)
                ASSERT_EQ(output[i], reference[i])
                    << "configuration " << config << " at " << rate << ", frame " << i;
        }
}

TEST(SR4ToneGenerator, VoiceBlocksPlayTheSameInCallsOfOneFrameAndOfMany) {
    // Configurations: plain, cross modulated and synced, arpeggiated with tempo-synced MGs
    // (the tempo clocks step the arpeggio inside long calls).
    auto play = [](int callFrames, int config) {
        Playing p(48000.0f);
        // Fourteen voices occupy three blocks and half of a fourth, fewer than the twenty notes
        // played below.
        p.set(kTotalVoices, 14);
        if (config == 1) {
            p.set(kVcoModulation, 1);
            p.set(kVcoModType, 2);
        } else if (config == 2) {
            p.set(kMg1Waveform + 3, 1);
            p.set(kMg1Waveform + 6 + 3, 1);
            p.set(kArpSwitch, 1);
        }
        p.render(64);
        CSR4TG& tg = p.tg();
        constexpr int kFrames = 6000;
        std::vector<float> left(kFrames), right(kFrames);
        for (int done = 0; done < kFrames;) {
            const int n = std::min(callFrames, kFrames - done);
            // The call's events in the order of their frames: (frame, status, note, velocity).
            std::vector<std::array<int, 4>> events;
            for (int k = 0; k < 20; ++k) {
                // Event times belong to the whole timeline, for example 97 x 19 + 20 = 1863 for
                // the last key. A call picks those in its window and makes them relative to its
                // start, so the music is the same for all call lengths.
                const int at = 97 * k + (k * k) % 31;
                events.push_back({at, 0x90, 40 + 3 * k, 60 + k});
                if (k % 3 == 0)
                    events.push_back({at + 900 + 37 * k, 0x80, 40 + 3 * k, 0});
            }
            // The sort places releases among the later strikes; being stable, it keeps the order
            // of events at the same frame.
            std::stable_sort(events.begin(), events.end(),
                             [](const auto& a, const auto& b) { return a[0] < b[0]; });
            for (const auto& [at, status, note, velocity] : events)
                if (at >= done && at < done + n)
                    tg.MidiEvents(uint8_t(status), uint8_t(note), uint8_t(velocity), at - done);
            float* out[2] = {left.data() + done, right.data() + done};
            tg.ProcessReplacing(nullptr, out, n);
            done += n;
        }
        left.insert(left.end(), right.begin(), right.end());
        return left;
    };
    for (int config : {0, 1, 2}) {
        // Calls of one frame serve as the reference because no run can be longer than a frame
        // there.
        const std::vector<float> reference = play(1, config);
        for (int callFrames : {5, 64, 4096}) {
            const std::vector<float> output = play(callFrames, config);
            for (size_t i = 0; i < output.size(); ++i)
                ASSERT_EQ(output[i], reference[i])
                    << "configuration " << config << ", calls of " << callFrames << ", frame " << i;
        }
    }
}

TEST(SR4ToneGenerator, RandomScaleStaysWithinItsRange) {
    CSR4TG tg;
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 70000; ++i) {
        const float r = tg.RandomScale();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_GE(lowest, -16.0f);
    EXPECT_LE(highest, 15.0f);
    // Both extremes start at 0, so these two checks prove that negative and positive values were
    // drawn.
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 0.0f);
}

namespace {

std::vector<int> arpeggio(float mode, float range, int steps) {
    CSR4TG tg;
    tg.SetProgParameter(kKeyAssignMode, 1.0f, 0);
    tg.SetProgParameter(kTotalVoices, 15.0f / 127.0f, 0);
    // Mode and range sit just before the switch in the parameter order. The one-frame call below
    // then sets the arpeggiator running.
    tg.SetProgParameter(kArpSwitch - 1, mode, 0);
    tg.SetProgParameter(kArpSwitch - 2, range, 0);
    tg.SetProgParameter(kArpSwitch, 1.0f, 0);
    float l[1], r[1];
    float* out[2] = {l, r};
    tg.ProcessReplacing(nullptr, out, 1);
    EXPECT_TRUE(tg.ArpRunning());
    tg.NoteOn(60, 100);
    tg.NoteOn(64, 100);
    std::vector<int> played;
    for (int i = 0; i < steps; ++i) {
        // Calling the step by hand replaces the tempo clock, so one call gives the next note.
        tg.Arpeggiator();
        played.push_back(tg.LastNote());
    }
    return played;
}

} // namespace

TEST(SR4ToneGenerator, ArpeggiatorScansUpAndUpDown) {
    // A range of 0.5 spans two octaves, so 60 and 64 come back as 72 and 76 before the cycle
    // restarts. Mode 0 turns round at the ends and plays them twice; mode 1/3 runs downward.
    EXPECT_EQ(arpeggio(2.0f / 3.0f, 0.5f, 5), (std::vector<int>{60, 64, 72, 76, 60}));
    EXPECT_EQ(arpeggio(0.0f, 0.0f, 6), (std::vector<int>{60, 64, 64, 60, 60, 64}));
    EXPECT_EQ(arpeggio(1.0f / 3.0f, 0.0f, 3), (std::vector<int>{64, 60, 64}));
}

TEST(SR4ToneGenerator, ArpeggioStopsWhenKeysAreReleasedUnlessTheDamperLatchesIt) {
    Playing p;
    p.set(kArpSwitch, 1);
    p.render(64);
    p.midi(0x90, 60, 100);
    p.render(44100 / 2);
    EXPECT_GT(p.tg().AllocatedCount(), 0);
    // The damper goes down before the key is released, so the key is still held when it is
    // latched.
    p.midi(0xB0, 64, 127);
    p.midi(0x80, 60, 0);
    p.render(44100 / 2);
    EXPECT_GT(p.tg().AllocatedCount(), 0); // the latched key keeps playing
    p.midi(0xB0, 64, 0);
    p.render(44100 / 2);
    EXPECT_EQ(p.tg().AllocatedCount(), 0);
}

// Parameters glide on while any of them moves: one that started later goes on after the
// first has arrived, and one started after all had settled moves too.
TEST(SR4ToneGenerator, EveryGlideRunsToItsTargetWhileOthersEnd) {
    CSR4TG tg;
    tg.SetSampleRate(44100.0f);
    tg.SetProgParameter(kVcfCutoff, 1.0f, 0);
    tg.SetProgParameter(26, 1.0f, 0);
    for (int i = 0; i < 1000; ++i)
        tg.UpdateParameter();
    tg.SetProgParameter(kVcfCutoff, 0.0f, 0);
    for (int i = 0; i < 100; ++i)
        tg.UpdateParameter();
    // Parameter 26 starts 100 samples after the cutoff, so with equal glide times of about 294
    // samples it arrives about 100 samples later.
    tg.SetProgParameter(26, 0.0f, 0);
    int cutoffDone = -1, otherDone = -1;
    for (int i = 0; i < 1000; ++i) {
        tg.UpdateParameter();
        if (cutoffDone < 0 && !tg.ProgParam(kVcfCutoff).changed)
            cutoffDone = i;
        if (otherDone < 0 && !tg.ProgParam(26).changed)
            otherDone = i;
    }
    EXPECT_GT(cutoffDone, 0);
    EXPECT_NEAR(otherDone - cutoffDone, 100, 2);
    // Exact equality: the glide ends on the target itself with no rounding residue.
    EXPECT_EQ(tg.ProgParam(26).current, tg.ProgParam(26).target);
}
