// The Vossel processor through process2 as the runtime drives it: the enable flag, the
// resend of every parameter, poly, mono and pedal note handling, the wheel's LFO, the
// score and the game's notes from the main thread.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "FreshProcess.h"
#include "VosselProcessor.h"
#include "Wsg.h"
#include "plugin/tests/PluginTestFixtures.h"

namespace {

using velmar::pelk::MidiMessage;
using velmar::pelk::ValueChange;

// The processor fed as the runtime feeds it: parameter changes and MIDI queued for the
// next block, rendered into a block of its own size.
struct Harness {
    VosselProcessor processor;
    std::vector<ValueChange<float>> changes;
    std::vector<MidiMessage> midi;
    std::vector<float> left, right;

    // The offset is the frame within the next block at which the change is due. Nothing reaches
    // the processor until run() hands over the queue.
    void set(int index, float normalised, uint32_t offset = 0) {
        changes.push_back({index, normalised, offset, 0});
    }
    // Takes the parameter's own units and converts them, since the queue carries normalised
    // values. setPlain(kLfo2Depth, 2400) is a depth in cents, for instance.
    void setPlain(unsigned index, float plain) {
        set(int(index), Vossel::getNormalizedParamFromPlain(index, plain));
    }
    void note(uint8_t status, uint8_t key, uint8_t velocity, uint64_t time = 0) {
        midi.emplace_back(status, key, velocity, time);
    }
    // Builds a fresh block per call, copies the queued events into it and empties the queues
    // afterwards, so an event is delivered to one block and not repeated. left and right are
    // replaced, not appended to.
    void run(uint32_t frames) {
        plugin_test::Block block(frames);
        for (const auto& change : changes)
            block.changes.push(change);
        block.midiIn = midi;
        processor.process2(block.data);
        changes.clear();
        midi.clear();
        left = block.left;
        right = block.right;
    }
    // The void pointer holds an IWsg, so it must be cast back to IWsg before the downcast to Wsg;
    // going straight from void to Wsg would skip any pointer adjustment between the two.
    rvq::Wsg& wsg() const {
        void* out = nullptr;
        processor.generator()->QueryInterface(0, &out);
        return *static_cast<rvq::Wsg*>(static_cast<rvq::IWsg*>(out));
    }
    // Returns the live state, not a snapshot: a reference kept across run() shows the values after
    // the latest block.
    const rvq::Wsg::Channel& channel(uint32_t c) const { return *wsg().ChannelState(c); }
};

// Expects at least one sample; an empty vector would divide zero by zero and give NaN.
double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return std::sqrt(sum / double(x.size()));
}

// The flag is process-wide and never cleared: checked in a fresh process.
TEST(VosselProcessor, StaysSilentUntilEnabledKeepingItsInputPending) {
    checkInFreshProcess([] {
        EXPECT_FALSE(VosselProcessor::isTGEnabled());
        Harness h;
        // This block is built by hand and passed to process2 twice. run() would drop it after one
        // call, and with it the evidence of whether its events were consumed.
        plugin_test::Block block(256);
        block.changes.push({int(Vossel::kDetuneType), 1.0f, 0, 0});
        block.midiIn.emplace_back(0x90, 69, 127, 0);
        h.processor.process2(block.data);
        EXPECT_EQ(rms(block.left), 0.0);
        EXPECT_EQ(rms(block.right), 0.0);
        EXPECT_FALSE(block.changes.empty());
        EXPECT_EQ(block.midiIn.size(), 1u);
        EXPECT_EQ(h.channel(0).state, rvq::Wsg::State::Off);

        VosselProcessor::setTGEnabled();
        // The same block again, with nothing queued anew: the detune change and the note left over
        // from the silent call must take effect now.
        h.processor.process2(block.data);
        EXPECT_TRUE(block.changes.empty());
        EXPECT_EQ(h.channel(0).key, 69u);
        uint32_t detune = 0;
        h.wsg().GetDetuneLevel(0, &detune);
        // Normalised 1.0 is the last of the three detune types, numbered 0 to 2.
        EXPECT_EQ(detune, 2u);
        h.run(4096);
        EXPECT_GT(rms(h.left), 0.05);
        EXPECT_EQ(h.left, h.right); // output 1 is a copy of output 0
    });
}

TEST(VosselProcessor, DescribesItsParametersWithTheWheelAndBendContinuous) {
    VosselProcessor processor;
    EXPECT_EQ(processor.numOutputs(), 2);
    EXPECT_EQ(processor.numInputs(), 0);
    velmar::pelk::ParameterDescription description;
    ASSERT_TRUE(processor.getParameterDescription(Vossel::kDetuneType, &description));
    EXPECT_STREQ(description.name, "Detune Type");
    EXPECT_EQ(description.steps, 3.0f);
    ASSERT_TRUE(processor.getParameterDescription(Vossel::kPitchStartLevel, &description));
    EXPECT_EQ(description.minimum, -2400.0f);
    // Steps count the positions, both ends included: 2400 below zero, zero itself and 2400 above
    // make 4801.
    EXPECT_EQ(description.steps, 4801.0f);
    // A step count of 0 marks a continuous parameter.
    for (int index : {int(Vossel::kModWheel), int(Vossel::kPitchBend)}) {
        ASSERT_TRUE(processor.getParameterDescription(index, &description));
        EXPECT_EQ(description.steps, 0.0f) << description.name;
    }
    // kNumParams is one past the last valid index, so this and -1 probe both ends of the range.
    EXPECT_FALSE(processor.getParameterDescription(Vossel::kNumParams, &description));
    EXPECT_FALSE(processor.getParameterDescription(-1, &description));
    EXPECT_EQ(processor.getParameterDisplay(Vossel::kPitchBendRange), "P-Bend Range");
    // getParameter answers in normalised form. 0.5 is the centre of the bend, which the generator
    // receives as 0 cents; the release default of 0.05 arrives there as 0.25 seconds.
    EXPECT_FLOAT_EQ(processor.getParameter(Vossel::kPitchBend), 0.5f);
    EXPECT_FLOAT_EQ(processor.getParameter(Vossel::kAmpRelease), 0.05f);
}

// A set-up changed behind the processor's back comes back whole after any setParameter.
TEST(VosselProcessor, ResendsEveryParameterAfterAnySetParameter) {
    // Each test that needs sound sets the flag itself, so that it also passes when run alone or in
    // another order.
    VosselProcessor::setTGEnabled();
    Harness h;
    // One block runs before the overwrites, so that the values restored later cannot be put down
    // to the processor's first set-up.
    h.run(64);
    rvq::IWsg* g = h.processor.generator();
    const uint8_t zeros[32] = {};
    for (uint32_t c = 0; c < 8; ++c) {
        g->SetWaveForm(c, zeros);
        g->SetDetuneLevel(c, 2);
        g->SetVolumeADSR(c, 1, 1, 0, 1);
        g->SetPitchADSR(c, 100, 1, 100, 1, 100, 1, 100);
        g->SetDelay(c, 1, 1, 5);
        g->SetPitchLFO(c, 3, 1, 50, 1, 0);
        g->SetVolumeLFO(c, 3, 1, 0.5f, 1, 0);
        g->SetPortamento(c, 1);
        g->SetReverb(c, 1, 1);
        g->SetPitchBend(c, 300);
    }
    // One parameter is touched, and it is the delay count. The other settings coming back below
    // therefore shows a full resend rather than an update of what changed.
    h.processor.setParameter(Vossel::kDelayCount, 0.0f);
    h.run(64);
    for (uint32_t c = 0; c < 8; ++c) {
        uint8_t wave[32];
        g->GetWaveForm(c, wave);
        // The overwrite left all 32 bytes at 0, so 255 here means the wave table was sent again.
        EXPECT_EQ(wave[0], 255);
        EXPECT_EQ(wave[31], 0);
        // detune, count, waveform, bend, portamento and depth start away from the zeros expected
        // of them, so a getter that wrote nothing would fail the check. level and time are reused
        // by several getters, so each check on them must directly follow its own call.
        uint32_t detune = 9, count = 9, waveform = 9;
        float a = 0, d = 0, s = 0, r = 0, level = 0, bend = 1, portamento = 1, depth = 1, time = 1;
        g->GetDetuneLevel(c, &detune);
        g->GetVolumeADSR(c, &a, &d, &s, &r);
        g->GetDelay(c, &time, &level, &count);
        g->GetPitchBend(c, &bend);
        g->GetPortamento(c, &portamento);
        EXPECT_EQ(detune, 0u);
        EXPECT_FLOAT_EQ(r, 0.25f);
        EXPECT_FLOAT_EQ(s, 1.0f);
        EXPECT_EQ(count, 0u);
        EXPECT_FLOAT_EQ(bend, 0.0f);
        EXPECT_EQ(portamento, 0.0f);
        g->GetPitchADSR(c, &level, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(level, 0.0f);
        g->GetPitchLFO(c, &waveform, nullptr, &depth, nullptr, nullptr);
        EXPECT_EQ(waveform, 0u);
        EXPECT_EQ(depth, 0.0f);
        g->GetReverb(c, &time, &level);
        EXPECT_EQ(time, 0.0f);
        EXPECT_FLOAT_EQ(level, 0.02f);
    }
}

TEST(VosselProcessor, MonoReturnsToTheHeldKeyByGlideWithItsFirstVelocity) {
    VosselProcessor::setTGEnabled();
    Harness h;
    h.setPlain(Vossel::kPolyMono, 1);
    // The time is in milliseconds: 100 ms at 44100 Hz is a glide of 4410 samples.
    h.setPlain(Vossel::kPortamentoTime, 100);
    h.note(0x90, 69, 127);
    h.run(512);
    h.note(0x90, 72, 40);
    // 5000 frames outlast the 4410-sample glide up to key 72, so the way back starts from a
    // settled pitch.
    h.run(5000);
    EXPECT_EQ(h.channel(0).key, 72u);
    // Velocity 127 of the first key maps to 1.0 and stays; the 40 of the second key is not taken
    // over while the channel sounds.
    EXPECT_FLOAT_EQ(h.channel(0).velocity, 1.0f);
    h.note(0x80, 72, 0);
    // A single frame lets the note-off act while the glide has barely begun, so its full span can
    // still be read.
    h.run(1);
    const auto& c = h.channel(0);
    EXPECT_EQ(c.key, 69u);
    EXPECT_FLOAT_EQ(c.velocity, 1.0f);
    EXPECT_EQ(c.state, rvq::Wsg::State::Sounding);
    // 512 + 5000 + 1 frames since the first note-on; a restarted envelope would read about 1 here.
    EXPECT_EQ(c.sinceOn, 5513u); // the envelope ran on
    // Target minus source: from key 72 down to 69 is three semitones of 100 cents.
    EXPECT_NEAR(c.glideCents, -300.0f, 0.5f);
    // With the frame already run this makes 4411, one more than the glide lasts, after which the
    // increment must equal the key's exactly.
    h.run(4410);
    EXPECT_EQ(c.increment, h.wsg().NoteIncrement(69));
    for (uint32_t other = 1; other < 8; ++other)
        EXPECT_EQ(h.channel(other).state, rvq::Wsg::State::Off);
    h.note(0x80, 69, 0);
    h.run(1);
    EXPECT_EQ(c.state, rvq::Wsg::State::Released);
}

TEST(VosselProcessor, PolyNotesTakeTheirOwnChannelsAndReleaseTheirKeys) {
    VosselProcessor::setTGEnabled();
    Harness h;
    h.note(0x90, 60, 100);
    // The last argument is the frame within the block at which the note starts.
    h.note(0x90, 64, 100, 10);
    h.note(0x90, 67, 100, 20);
    h.run(64);
    for (uint32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(h.channel(c).key, 60u + (c == 0 ? 0 : c == 1 ? 4 : 7));
        EXPECT_EQ(h.channel(c).state, rvq::Wsg::State::Sounding);
    }
    // 64 frames rendered, less the 10 before its start.
    EXPECT_EQ(h.channel(1).sinceOn, 54u); // started at its frame
    h.note(0x90, 64, 0);                  // note-on at velocity 0 releases
    h.note(0x80, 50, 0);                  // a key no channel plays
    h.run(1);
    EXPECT_EQ(h.channel(1).state, rvq::Wsg::State::Released);
    EXPECT_EQ(h.channel(0).state, rvq::Wsg::State::Sounding);
}

// The pedal holds note-offs, poly and mono, until it comes up.
TEST(VosselProcessor, TheSustainPedalHoldsNotesUntilItIsReleased) {
    VosselProcessor::setTGEnabled();
    for (const float mode : {0.0f, 1.0f}) {
        // A new harness per mode, 0 for poly and 1 for mono, keeps held keys and pedal state from
        // carrying over.
        Harness h;
        h.setPlain(Vossel::kPolyMono, mode);
        h.setPlain(Vossel::kSustainPedal, 1);
        h.note(0x90, 60, 100);
        h.run(64);
        h.note(0x80, 60, 0);
        h.run(64);
        EXPECT_EQ(h.channel(0).state, rvq::Wsg::State::Sounding) << "mode " << mode;
        h.setPlain(Vossel::kSustainPedal, 0);
        h.run(64);
        // The pedal change alone must trigger the held release. The default release of 0.25 s,
        // 11025 samples, is far longer than this block, so the channel is still Released and not
        // yet Off.
        EXPECT_EQ(h.channel(0).state, rvq::Wsg::State::Released) << "mode " << mode;
    }
}

TEST(VosselProcessor, ModModePitchWithTheWheelDownGivesNoPitchLfo) {
    VosselProcessor::setTGEnabled();
    Harness h;
    h.setPlain(Vossel::kModMode, 1);
    h.setPlain(Vossel::kLfo2Depth, 2400);
    h.set(Vossel::kModWheel, 0.0f);
    h.run(64);
    // Non-zero start values, so that the zeros below must have been written by the getter.
    float depth = 1, delay = 1;
    h.processor.generator()->GetPitchLFO(0, nullptr, nullptr, &depth, &delay, nullptr);
    EXPECT_EQ(depth, 0.0f);
    EXPECT_EQ(delay, 0.0f);
    h.set(Vossel::kModWheel, 0.5f);
    h.run(64);
    h.processor.generator()->GetPitchLFO(0, nullptr, nullptr, &depth, nullptr, nullptr);
    // The wheel scales the set depth: 0.5 x 2400 cents.
    EXPECT_FLOAT_EQ(depth, 1200.0f);
    // "Amp" moves LFO 1's depth with the wheel instead, and leaves the pitch LFO as set.
    h.setPlain(Vossel::kModMode, 2);
    h.setPlain(Vossel::kLfo1Depth, 80);
    h.run(64);
    h.processor.generator()->GetVolumeLFO(0, nullptr, nullptr, &depth, &delay, nullptr);
    // The wheel is still at 0.5 from the earlier block, and a depth of 80 percent gives 0.5 x 0.8
    // = 0.4.
    EXPECT_FLOAT_EQ(depth, 0.4f);
    EXPECT_EQ(delay, 0.0f);
    h.processor.generator()->GetPitchLFO(0, nullptr, nullptr, &depth, &delay, nullptr);
    EXPECT_FLOAT_EQ(depth, 2400.0f);
    // LFO 2 has its own delay again. While the wheel drives an LFO, that LFO's delay is sent as 0,
    // so the wheel acts at once.
    EXPECT_FLOAT_EQ(delay, 0.5f);
}

TEST(VosselProcessor, BendsByTheBendRange) {
    VosselProcessor::setTGEnabled();
    Harness h;
    h.setPlain(Vossel::kPitchBendRange, 12);
    h.set(Vossel::kPitchBend, 1.0f);
    h.run(16);
    float cents = 0;
    // Full bend over a range of 12 semitones is 12 x 100 cents. Reading channel 7, with no note
    // played, shows that the bend is not limited to sounding channels.
    h.processor.generator()->GetPitchBend(7, &cents);
    EXPECT_FLOAT_EQ(cents, 1200.0f);
}

TEST(VosselProcessor, ScoresTenANoteAndAHundredAPointUpToTheCap) {
    VosselProcessor::setTGEnabled();
    Harness h;
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusBestScore), 76500.0f);
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 0.0f);
    h.note(0x90, 60, 100);
    h.note(0x90, 62, 100);
    h.run(16);
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 20.0f);
    // This status index is a command: reading it adds one point, worth 100, and returns 0. Every
    // extra read changes the score, here from 20 to 120.
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusAddScore), 0.0f);
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 120.0f);
    EXPECT_EQ(h.processor.getStatus(131), 0.0f);
    // 100000 points of 100 on top of 120 would give 10000120, which is beyond the cap of 9999900.
    for (int i = 0; i < 100000; ++i)
        h.processor.getStatus(VosselProcessor::kStatusAddScore);
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 9999900.0f);
    // The best score stays at its starting 76500 until the score passes it, then follows.
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusBestScore), 9999900.0f);
    h.note(0x90, 64, 100);
    h.run(16);
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 9999900.0f);
}

// A key the game asks for from the main thread while blocks render plays in the next block
// as a short soft note.
TEST(VosselProcessor, AGameNoteAskedForDuringRenderingPlaysInTheNextBlock) {
    VosselProcessor::setTGEnabled();
    Harness h;
    h.run(64);
    std::atomic<bool> asked{false};
    std::thread game([&] {
        // A status index can also be a key number: asking for 76 requests that note, from a thread
        // other than the one rendering.
        h.processor.getStatus(76);
        asked = true;
    });
    while (!asked)
        h.run(64);
    game.join();
    // The request may land after the loop's last block has taken its input, so one more block is
    // needed before the note is certain to have started.
    h.run(64);
    uint32_t channel = 99;
    ASSERT_EQ(h.processor.generator()->GetPlayingChannel(76, &channel), rvq::RVQ_OK);
    EXPECT_FLOAT_EQ(h.channel(channel).velocity, 0.5f);
    // The gate is 0.016 s, 705.6 samples cut to 705. How many blocks ran after the request depends
    // on thread timing, so a note already past its gate is accepted too.
    EXPECT_TRUE(h.channel(channel).gateSamples == 705u ||
                h.channel(channel).state == rvq::Wsg::State::Released);
    // A note from the game earns nothing, whereas a MIDI note-on adds 10.
    EXPECT_EQ(h.processor.getStatus(VosselProcessor::kStatusScore), 0.0f);
}

} // namespace
