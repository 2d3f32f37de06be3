/*
 * Drives the plugin's pattern sequencer directly and checks the messages it puts out, with no
 * audio rendered. The fixture opens one render call when the sequencer is first used and closes it
 * when the test ends; loops are loaded before that. Each step hands in MIDI and clocks, advances
 * the sequencer, then moves its output into one list stamped with a running frame count. Under
 * external clocks a block is one frame long, so a frame number there is also a count of clocks.
 * Under the internal clock a quarter note lasts 22050 frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MedrinDescriptor.h"
#include "MedrinTestSupport.h"

using namespace medrin_test;
using Tessaro::SorvikRexPatternSequencer;
using velmar::pelk::MidiMessage;
using velmar::sorvik::plugin::rex::RexPlugin;

namespace {

// One message as the sequencer sent it: `frame` counts from the start of the test, not of the
// block, and `loop` is the message's extra value.
struct Sent {
    int64_t frame;
    int status, note, velocity, loop;
};

// A processor with loops in its slots, its sequencer driven directly inside one render call.
struct SequencerFixture {
    SequencerFixture() {
        REX::SorvikInitializeRexDLL();
        RexPlugin::DspActivity.store(true);
        plugin.resumeFromSetup();
    }
    // Ends the render call only if seq() opened one; the members, the plugin among them, are still
    // alive while this body runs.
    ~SequencerFixture() {
        if (inCall)
            plugin.engine().endRenderCall();
    }
    void load(int slot, loopwriter::LoopCut cut) {
        plugin.engine().loadFileFromPath(slot, writeLoopFile(folder, "loop" + std::to_string(slot) + ".rx2", cut));
        plugin.engine().waitUntilIdle();
    }
    // Opens the render call on first use and keeps it open, so begin and end stay paired however
    // often a test asks for the sequencer.
    SorvikRexPatternSequencer& seq() {
        if (!inCall) {
            plugin.engine().beginRenderCall();
            inCall = true;
        }
        return plugin.sequencer();
    }
    // Runs `frames` frames on the internal clock in blocks of `block`, `midi` at the first block.
    void run(int64_t frames, std::vector<MidiMessage> midi = {}, int block = 512) {
        for (int64_t at = 0; at < frames; at += block) {
            const int n = int(std::min<int64_t>(block, frames - at));
            // Clock times are offsets within the block, so they must be read before collect_ moves
            // `now` on.
            seq().generatePPQMessages(n);
            for (const auto& m : seq().clocks())
                clockFrames.push_back(now + int64_t(m.getTime()));
            seq().processEvents(&midi);
            seq().processSequencer(n);
            collect_(n);
            // Without this the messages left in the vector would be sent again with the next
            // block.
            midi.clear();
        }
    }
    // One external clock command (or `midi` before it), as a one-frame block.
    void clock(int count = 1, std::vector<MidiMessage> midi = {}) {
        for (int i = 0; i < count; ++i) {
            // The clock goes in behind the caller's messages, so a key pressed here is already
            // known when this clock is counted. The first clock of a test is frame 0.
            midi.emplace_back(uint8_t(0xF4), uint8_t(4), uint8_t(0), uint64_t(0));
            seq().processEvents(&midi);
            seq().processSequencer(1);
            collect_(1);
            midi.clear();
        }
    }
    // Slice notes start at 36. The default leaves out the loop keys from 28 up, which the
    // sequencer also sends as note-ons when a loop starts.
    std::vector<Sent> noteOns(int minNote = 36) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.status == 0x90 && s.note >= minNote)
                out.push_back(s);
        return out;
    }
    void collect_(int n) {
        for (const MidiMessage& m : seq().output()) {
            const uint8_t* b = m.getData();
            sent.push_back({now + int64_t(m.getTime()), b[0], b[1], b[2], m.getExtra()});
        }
        seq().clearOutput();
        now += n;
    }

    // Declared before the plugin and therefore destroyed after it, so the loop files outlast the
    // engine that loads them.
    TempDir folder;
    RexPlugin plugin;
    bool inCall = false;
    int64_t now = 0;
    std::vector<int64_t> clockFrames;
    std::vector<Sent> sent;
};

MidiMessage note(int status, int key, int velocity, uint64_t frame = 0) {
    return MidiMessage(uint8_t(status), uint8_t(key), uint8_t(velocity), frame);
}

loopwriter::LoopCut bar(int slices, int numerator = 4, int denominator = 4) {
    loopwriter::LoopCut cut = loopCut(slices);
    cut.timeSignNumerator = numerator;
    cut.timeSignDenominator = denominator;
    // Computed after the time signature is set, because the onsets are worked out from the cut as
    // it stands.
    cut.onsets = loopwriter::evenOnsets(cut, slices);
    return cut;
}

} // namespace

TEST(MedrinSequencer, QuantumFollowsModeAndTimeSignature) {
    SequencerFixture f;
    // The expected counts equal numerator times denominator times 6: 3/4 gives 72 and 6/8 gives
    // 288.
    const struct {
        int numerator, denominator, clocks;
    } bars[] = {{4, 4, 96}, {3, 4, 72}, {6, 8, 288}, {2, 2, 24}};
    for (int k = 0; k < 4; ++k)
        f.load(k, bar(4, bars[k].numerator, bars[k].denominator));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Not playing: the pressed loop becomes the playing loop at once.
        f.seq().handleNoteOn(28 + k, 100, 0);
        f.seq().setTriggerMode(2);
        EXPECT_EQ(f.seq().quantum(), bars[k].clocks);
        f.seq().handleNoteOff(28 + k, 0, 0);
    }
    // These two modes ignore the bar: with 24 clocks to a quarter note, 6 clocks are a sixteenth
    // and 24 a quarter.
    f.seq().setTriggerMode(0);
    EXPECT_EQ(f.seq().quantum(), 6);
    f.seq().setTriggerMode(1);
    EXPECT_EQ(f.seq().quantum(), 24);
}

TEST(MedrinSequencer, InternalClockTicksEvery918AndThreeQuarterFrames) {
    SequencerFixture f;
    EXPECT_DOUBLE_EQ(f.seq().samplesPerTick(), 45.9375);
    // A block of 333 frames is shorter than a clock, so clocks land at changing offsets and some
    // blocks hold none. 80000 / 918.75 gives 87 clocks, enough for index 80.
    f.run(80000, {}, 333);
    ASSERT_GT(f.clockFrames.size(), 81u);
    EXPECT_EQ(f.clockFrames[0], 918);
    // Checks that fractions are carried over: dropping 0.75 frame at each clock would put the 80th
    // interval 60 frames early.
    EXPECT_NEAR(double(f.clockFrames[80] - f.clockFrames[0]), 80 * 918.75, 1.0);
    for (size_t i = 1; i < f.clockFrames.size(); ++i)
        EXPECT_NEAR(double(f.clockFrames[i]), 918.75 * double(i + 1) - 1, 1.0) << i;
}

TEST(MedrinSequencer, HeldKeyTriggersEachSliceAtItsPosition) {
    SequencerFixture f;
    // Slice positions off the clock grid: each onset falls inside a clock.
    loopwriter::LoopCut cut = loopCut(8);
    cut.ppqPositions = {0, 1000, 5000, 7000, 15360, 20000, 30000, 45000};
    const double framesPerPpq = 22050.0 / 15360.0;
    cut.onsets.clear();
    // Keeps the audio onsets in step with the musical positions: 1000 units become frame 1436.
    for (int32_t p : cut.ppqPositions)
        cut.onsets.push_back(int64_t(std::llround(p * framesPerPpq)));
    f.load(0, cut);
    // Two passes of 88200 frames, plus a tail for the delay before the first clock.
    f.run(2 * 88200 + 20000, {note(0x90, 28, 100)});
    const std::vector<Sent> ons = f.noteOns();
    ASSERT_GE(ons.size(), 16u);
    const double start = 918.75; // the first clock after the press
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // i / 8 is an integer division giving the pass. For i = 9 the position is 61440 + 1000,
        // about 89635.6 frames, plus 918.75 for the start.
        const double expected = start + (double(i / 8) * 61440 + cut.ppqPositions[i % 8]) * framesPerPpq;
        EXPECT_EQ(ons[i].note, 36 + int(i % 8));
        EXPECT_EQ(ons[i].loop, 0);
        EXPECT_EQ(ons[i].velocity, 100);
        EXPECT_NEAR(double(ons[i].frame), expected, 2.0);
    }
}

TEST(MedrinSequencer, VelocityByteWithBitSevenCarriesTheStartSlice) {
    SequencerFixture f;
    f.load(0, bar(8));
    // 0x85: start at slice 5, play at velocity 100.
    f.clock(1, {note(0x90, 28, 0x85)});
    // Eight slices share 96 clocks, 12 each, so 31 clocks reach past the start of slice 6.
    f.clock(30);
    const std::vector<Sent> ons = f.noteOns();
    ASSERT_GE(ons.size(), 2u);
    EXPECT_EQ(ons[0].note, 36 + 5);
    EXPECT_EQ(ons[0].velocity, 100);
    EXPECT_EQ(ons[1].note, 36 + 6);
    // Slice 5 plays its whole length (12 clocks) before slice 6.
    EXPECT_EQ(ons[1].frame - ons[0].frame, 12);
}

TEST(MedrinSequencer, ReleasingTheNewerKeyReturnsToTheOlderLoopAtTheQuantum) {
    SequencerFixture f;
    f.load(0, bar(8));
    f.load(1, bar(4));
    f.seq().setTriggerMode(2);
    f.clock(1, {note(0x90, 28, 100)});
    // The second key arrives at clock 1 of the bar, so loop 0 must go on until the quantum of 96
    // is reached.
    f.clock(10, {note(0x90, 29, 100)});
    EXPECT_EQ(f.seq().playingLoop(), 0);
    f.clock(100);
    ASSERT_EQ(f.seq().playingLoop(), 1);
    // A loop's start shows as a note-on of its own key. The -1 for a missing start also fails the
    // modulo check below, since (-1 - 96) % 96 is -1.
    const auto started = [&](int loopKey) {
        for (const Sent& s : f.sent)
            if (s.status == 0x90 && s.note == loopKey)
                return s.frame;
        return int64_t(-1);
    };
    // Loop 1 started on the bar of loop 0's pass (clock 1 + 96).
    const int64_t loop1 = started(29);
    EXPECT_EQ(loop1, 96);
    f.clock(20, {note(0x80, 29, 0)});
    EXPECT_EQ(f.seq().playingLoop(), 1);
    // Drops loop 0's first start at frame 0, so that started(28) finds its return.
    f.sent.clear();
    f.clock(200);
    EXPECT_EQ(f.seq().playingLoop(), 0);
    EXPECT_EQ((started(28) - loop1) % 96, 0);
}

TEST(MedrinSequencer, LatchKeepsAReleasedLoopUntilItIsTurnedOff) {
    SequencerFixture f;
    f.load(0, bar(8));
    f.plugin.setParameter(712, 1.0f);
    f.clock(1, {note(0x90, 28, 100)});
    f.clock(10, {note(0x80, 28, 0)});
    f.sent.clear();
    // 200 clocks hold two full passes of 96, hence at least 16 slice notes with no key down.
    f.clock(200);
    EXPECT_TRUE(f.seq().playing());
    EXPECT_GE(f.noteOns().size(), 16u);
    // With no key held, switching the latch off stops the loop at once; no further clock is
    // needed.
    f.plugin.setParameter(712, 0.0f);
    EXPECT_FALSE(f.seq().playing());
    f.sent.clear();
    f.clock(200);
    EXPECT_TRUE(f.noteOns().empty());
}

TEST(MedrinSequencer, StartCommandAndStopNoteClearTheKeys) {
    // Three different messages must have the same effect, each on a fresh fixture: 0xFA, 0xF4 with
    // data 3, and a note-on of key 27, just below the loop keys.
    for (const MidiMessage& stop : {MidiMessage(uint8_t(0xFA), uint8_t(0), uint8_t(0), uint64_t(0)),
                                    MidiMessage(uint8_t(0xF4), uint8_t(3), uint8_t(0), uint64_t(0)),
                                    note(0x90, 27, 100)}) {
        SequencerFixture f;
        f.load(0, bar(8));
        f.clock(30, {note(0x90, 28, 100)});
        ASSERT_TRUE(f.seq().playing());
        f.clock(1, {stop});
        EXPECT_EQ(f.seq().heldKeys(), 0);
        EXPECT_FALSE(f.seq().playing());
        f.sent.clear();
        f.clock(100);
        EXPECT_TRUE(f.noteOns().empty());
    }
}

TEST(MedrinSequencer, AFullRingIsProcessedBeforeTheNextMessage) {
    SequencerFixture f;
    // One message more than the ring holds: processEvents has to work off the full ring before it
    // can store the last one, which then waits for processSequencer.
    std::vector<MidiMessage> clocks(SorvikRexPatternSequencer::kRingSize + 1,
                                    MidiMessage(uint8_t(0xF4), uint8_t(4), uint8_t(0), uint64_t(0)));
    f.seq().processEvents(&clocks);
    EXPECT_EQ(f.seq().clockCounter(), SorvikRexPatternSequencer::kRingSize);
    f.seq().processSequencer(1);
    EXPECT_EQ(f.seq().clockCounter(), SorvikRexPatternSequencer::kRingSize + 1);
}

TEST(MedrinSequencer, LoopKeysAreTakenFromTheBlockAndEmptySlotsIgnored) {
    SequencerFixture f;
    f.load(0, bar(8));
    // Key 30 belongs to slot 2, which is empty, and key 40 is no loop key. Only the press of key
    // 30 leaves the block; its release stays behind key 40.
    std::vector<MidiMessage> block = {note(0x90, 30, 100), note(0x90, 40, 100), note(0x80, 30, 0)};
    f.seq().processEvents(&block);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].getData()[1], 40);
    f.seq().processSequencer(1);
    f.clock(100);
    EXPECT_EQ(f.seq().heldKeys(), 0);
    EXPECT_FALSE(f.seq().playing());
    EXPECT_TRUE(f.noteOns().empty());
}

TEST(MedrinSequencer, NoteTwentySixPlaysTheNoteSlotsLoopOnce) {
    SequencerFixture f;
    f.load(3, bar(4));
    // The slot is chosen in sevenths, so 3/7 selects slot 3.
    f.plugin.setParameter(58, 3.0f / 7.0f);
    f.clock(1, {note(0x90, 26, 90)});
    // Long enough for four passes, so exactly four notes prove that the loop ran once.
    f.clock(400);
    const std::vector<Sent> ons = f.noteOns();
    ASSERT_EQ(ons.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ons[size_t(i)].note, 36 + i);
        EXPECT_EQ(ons[size_t(i)].loop, 3);
        EXPECT_EQ(ons[size_t(i)].velocity, 90);
        EXPECT_EQ(ons[size_t(i)].frame, 24 * i);
    }
    // The last slice is released too, so no note is left hanging when the loop ends.
    EXPECT_EQ(f.sent.back().status, 0x80);
}
