/*
 * Drives the instrument through its host calls and compares the audio, the stored programs and the
 * state it reports. Parameters are set directly and MIDI is handed over as events, then blocks are
 * rendered, because fades, ramps and mutes advance with the rendered frames. The audio tests play
 * no notes: an effect that adds a constant replaces one in the first slot, so the output level
 * shows the gain applied to it. Most timings are counted in frames at 44100 per second. The last
 * test reaches the same instrument through its synth adapter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "KrevisSynth.h"
#include "QRNVst.h"
#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/MultiEffector.h"
#include "plugin/MidiMessage.h"

using velmar::sorvik::plugin::krevis::KrevisAllData;
using velmar::sorvik::plugin::krevis::QRNVst;

namespace {

constexpr int kFx1Pre = 202;
constexpr int kTgLevel = 200;
constexpr int kFx1Switch = 165;

// An effect whose wet signal is the dry one plus a constant, so a fade shows as its gain.
class PlusConstant : public velmar::pellux::effect::BastelEffect {
public:
    // The default of 0.5 is the highest level that passes the output stage unbent, so the
    // crossfade test can read gains straight from the samples.
    explicit PlusConstant(float amount = 0.5f) : amount_(amount) {}
    // Adds in place, so with silence coming in the slot's wet signal is the constant itself.
    void Process(float** stereo, unsigned frames) noexcept override {
        for (unsigned i = 0; i < frames; ++i) {
            stereo[0][i] += amount_;
            stereo[1][i] += amount_;
        }
    }
    int SetParameter(int, int value) noexcept override { return value; }
    void Reset() noexcept override {}
    void SetImmediate(bool) noexcept override {}
    void Notify(int) noexcept override {}

private:
    float amount_;
};

struct Block {
    std::vector<float> left, right;
    explicit Block(int n, float fill = 0.0f) : left(size_t(n), fill), right(size_t(n), fill) {}
    float* channels[2];
    // The pointers are set afresh on each call and are unset before the first one. They point into
    // this block's vectors, so the block must outlive their use.
    float** outputs() {
        channels[0] = left.data();
        channels[1] = right.data();
        return channels;
    }
};

// Renders exactly the frames asked for, with a shorter last block: 100 frames in blocks of 64 come
// as 64 and 36. The block size must be positive or the loop would not advance. Only the left
// channel is collected.
void render(QRNVst& vst, int frames, int block, std::vector<float>* out = nullptr) {
    for (int done = 0; done < frames; done += block) {
        Block b(std::min(block, frames - done));
        vst.processReplacing(nullptr, b.outputs(), int32_t(b.left.size()));
        if (out)
            out->insert(out->end(), b.left.begin(), b.left.end());
    }
}

// Hands over a single event. The tests render a block after their messages before they look at the
// effect.
void midi(QRNVst& vst, uint8_t status, uint8_t d1, uint8_t d2, uint64_t frame = 0) {
    std::vector<velmar::pelk::MidiMessage> events{velmar::pelk::MidiMessage(status, d1, d2, frame)};
    vst.processMidiEvents(&events);
}

std::string programName(QRNVst& vst, int bank, int program, bool edit) {
    char text[32] = {};
    vst.GetProgramNameIndexed(bank, program, text, edit);
    return text;
}

// Writes straight into the stored program, not through the instrument's own naming call. The 18
// bytes are cleared first so that no tail of a longer old name remains; the name must fit in them,
// as its length is not checked here.
void nameProgram(QRNVst& vst, int bank, int program, const char* name) {
    uint8_t* record = vst.AllData().Program(bank, program);
    std::memset(record + KrevisAllData::kProgName, 0, 18);
    std::memcpy(record + KrevisAllData::kProgName, name, std::strlen(name));
}

} // namespace

TEST(QRNVst, IndicesBeyondTheMapAreIgnoredAndReadAsZero) {
    QRNVst vst;
    // Every value is kept, so a write at a bad index that landed on some other parameter would
    // show up.
    std::vector<float> before;
    for (int i = 0; i < QRNVst::kHostParameters; ++i)
        before.push_back(vst.getParameter(i));
    vst.setParameter(204, 0.7f);
    vst.setParameter(-1, 0.7f);
    for (int i = 0; i < QRNVst::kHostParameters; ++i)
        EXPECT_EQ(vst.getParameter(i), before[size_t(i)]) << i;
    EXPECT_EQ(vst.getParameter(250), 0.0f);
    EXPECT_EQ(vst.getParameter(204), 0.0f);
    EXPECT_FALSE(vst.canParameterBeAutomated(204));
    EXPECT_TRUE(vst.canParameterBeAutomated(170));
    EXPECT_EQ(vst.GetParameterDisplay(204), "");
}

TEST(QRNVst, TgLevelRampsToTheSquareInAFifteenHundredthOfASecond) {
    QRNVst vst;
    vst.setParameter(kTgLevel, 0.5f);
    EXPECT_EQ(vst.getParameter(kTgLevel), 0.5f);
    // 44100 / 1500 is 29.4, so the ramp takes 29 whole frames. After 28 the gain is still above
    // 0.26, the 29th brings it to 0.5 * 0.5 = 0.25 within rounding, and the 30th makes it exact.
    render(vst, 28, 28);
    EXPECT_GT(vst.TgGain(), 0.26f);
    render(vst, 1, 1);
    EXPECT_NEAR(vst.TgGain(), 0.25f, 1e-5f);
    render(vst, 1, 1);
    EXPECT_EQ(vst.TgGain(), 0.25f);
}

TEST(QRNVst, FxPositionRoundsAtOneHalfAndTheSamePositionStartsNoCrossfade) {
    QRNVst vst;
    EXPECT_EQ(vst.FxPosition(0), 0);
    // 0.49 still rounds to the current position, so the counter stays at 2, its value when no fade
    // is running.
    vst.setParameter(kFx1Pre, 0.49f);
    EXPECT_EQ(vst.FxPosition(0), 0);
    EXPECT_EQ(vst.FxCrossfadeCounter(0), 2);
    vst.setParameter(kFx1Pre, 0.5f);
    EXPECT_EQ(vst.FxPosition(0), 1);
    EXPECT_EQ(vst.FxCrossfadeCounter(0), 0);
    // The counter goes from 0 to 2 over two phases of kCrossfadeFrames each.
    render(vst, 2 * QRNVst::kCrossfadeFrames, 64);
    EXPECT_EQ(vst.FxCrossfadeCounter(0), 2);
    // 1.0 rounds to position 1 just as 0.5 did, so nothing moves and no fade starts.
    vst.setParameter(kFx1Pre, 1.0f);
    EXPECT_EQ(vst.FxCrossfadeCounter(0), 2);
    EXPECT_EQ(vst.GetParameterDisplay(kFx1Pre), "Post");
}

// Output up to 0.5 passes untouched; above it bends below full scale, however loud.
TEST(QRNVst, LoudOutputBendsBelowFullScale) {
    // 0.25 and 0.5 must come out as they are; 1.0 and 4.0 must both land above 0.7 and no higher
    // than 0.75.
    for (const float amount : {0.25f, 0.5f, 1.0f, 4.0f}) {
        QRNVst vst;
        vst.Slot(0).ReplaceEffect(0, std::make_unique<PlusConstant>(amount));
        vst.setParameter(kFx1Switch, 1.0f);
        // One second of output lets the switch-on glide settle before the level is measured.
        render(vst, 44100, 512);
        std::vector<float> settled;
        render(vst, 8, 8, &settled);
        if (amount <= 0.5f)
            EXPECT_NEAR(settled.back(), amount, 1e-5f);
        else
            EXPECT_TRUE(settled.back() > 0.7f && settled.back() <= 0.75f) << amount << ": " << settled.back();
    }
}

// Slot 1 moves from before to after the amp slot: faded out at the old place, faded in at
// the new one, each with a <- 0.99 a + 0.0099 from 0, then unmixed; any block size alike.
TEST(QRNVst, PositionChangeCrossfadesOverTwoPhasesWhateverTheBlockSize) {
    std::vector<std::vector<float>> runs;
    // The first size puts each phase change on a block boundary and serves as the reference for
    // the others.
    for (int block : {QRNVst::kCrossfadeFrames, 64, 7, 4096}) {
        QRNVst vst;
        vst.Slot(0).ReplaceEffect(0, std::make_unique<PlusConstant>());
        vst.setParameter(kFx1Switch, 1.0f);
        render(vst, 44100, 512);
        std::vector<float> settled;
        render(vst, 8, 8, &settled);
        // The slot's own wet share, which its switch-on glide left just below 1.
        const float wet = settled.back();
        ASSERT_NEAR(wet, 0.5f, 1e-5f);
        vst.setParameter(kFx1Pre, 1.0f);
        std::vector<float> out;
        render(vst, 3 * QRNVst::kCrossfadeFrames, block, &out);
        runs.push_back(out);
        float a = 0.0f;
        // The sample is compared before a advances, so the first one is still at full level. With
        // wet at 0.5 the output runs 0.5, 0.49505, 0.49015 and so on.
        for (int i = 0; i < QRNVst::kCrossfadeFrames; ++i) {
            ASSERT_NEAR(out[size_t(i)], wet * (1.0f - a), 1e-6f) << "fade-out " << i;
            a = 0.99f * a + 0.0099f;
        }
        // The gain starts again from 0, so the new place comes in from silence.
        a = 0.0f;
        for (int i = 0; i < QRNVst::kCrossfadeFrames; ++i) {
            ASSERT_NEAR(out[size_t(QRNVst::kCrossfadeFrames + i)], wet * a, 1e-6f) << "fade-in " << i;
            a = 0.99f * a + 0.0099f;
        }
        // The recurrence settles at 0.0099 / 0.01 = 0.99 and never reaches 1. Exact equality here
        // therefore shows that the fade gain is dropped after the second phase, not just nearly
        // complete.
        for (int i = 2 * QRNVst::kCrossfadeFrames; i < 3 * QRNVst::kCrossfadeFrames; ++i)
            ASSERT_EQ(out[size_t(i)], wet) << i;
        EXPECT_EQ(vst.FxCrossfadeCounter(0), 2);
    }
    // Compared bit for bit, so even a rounding difference between block sizes fails.
    for (size_t r = 1; r < runs.size(); ++r)
        EXPECT_EQ(runs[r], runs[0]) << "run " << r;
}

TEST(QRNVst, ProgramChangeOnAnyChannelSelectsWithinTheBankCc32Selects0To3) {
    QRNVst vst;
    nameProgram(vst, 2, 5, "Bank2 Prog5");
    nameProgram(vst, 2, 0, "Bank2 Prog0");
    // Controller 32 on the fourth channel; the program change below comes on the eighth.
    midi(vst, 0xB3, 32, 2);
    render(vst, 64, 64);
    EXPECT_EQ(vst.GetCurrentBank(), 2);
    EXPECT_EQ(programName(vst, 2, 0, true), "Bank2 Prog0");
    midi(vst, 0xC7, 5, 0);
    render(vst, 64, 64);
    EXPECT_EQ(vst.getProgram(), 5);
    EXPECT_EQ(programName(vst, 2, 5, true), "Bank2 Prog5");
    char name[32] = {};
    vst.getProgramName(name);
    EXPECT_STREQ(name, "Bank2 Prog5");
    // Bank 4 is outside 0 to 3, so the message changes neither the bank nor the program.
    midi(vst, 0xB0, 32, 4);
    render(vst, 64, 64);
    EXPECT_EQ(vst.GetCurrentBank(), 2);
    EXPECT_EQ(vst.getProgram(), 5);
}

TEST(QRNVst, ProgramChangeMutesFor20MsAndAppliesTheValuesSentMeanwhileTogether) {
    QRNVst vst;
    vst.setProgram(1); // the first selection after construction refreshes without the mute
    EXPECT_EQ(vst.MuteState(), 0);
    // Program 2 plays MONO; a transpose sent during the mute waits for its end as well.
    namespace kp = velmar::sorvik::plugin::krevis;
    const int up = 24, down = -24;
    uint8_t* record = vst.AllData().Program(0, 2);
    // Parameters are stored as four-byte floats, so parameter 1 lies four bytes past kProgTimbre1.
    // The record is changed before the program is selected, so the selection finds the new value.
    KrevisAllData::WriteF32(record + KrevisAllData::kProgTimbre1 + 4 * 1, 0.0f);
    vst.setProgram(2);
    EXPECT_EQ(vst.MuteState(), 1);
    vst.setParameter(kp::kTranspose, 1.0f);
    EXPECT_EQ(vst.Engine().TimbreInteger(0, 1), 1); // still the old program's POLY
    EXPECT_NE(vst.Engine().TimbreInteger(0, kp::kTranspose), up);
    // 20 ms are 882 frames. This renders 881 of them in uneven blocks, and both values must still
    // be held back.
    render(vst, 44100 / 50 - 1, 97);
    EXPECT_EQ(vst.MuteState(), 1);
    EXPECT_EQ(vst.Engine().TimbreInteger(0, 1), 1);
    // Frame 882 ends the first stage, and the program's value and the transpose reach the engine
    // together.
    render(vst, 1, 1);
    EXPECT_EQ(vst.MuteState(), 2);
    EXPECT_EQ(vst.Engine().TimbreInteger(0, 1), 0);
    EXPECT_EQ(vst.Engine().TimbreInteger(0, kp::kTranspose), up);
    render(vst, 44100 / 50, 64);
    EXPECT_EQ(vst.MuteState(), 0);
    // Outside the mute a value goes straight to the engine.
    vst.setParameter(kp::kTranspose, 0.0f);
    EXPECT_EQ(vst.Engine().TimbreInteger(0, kp::kTranspose), down);
}

TEST(QRNVst, WriteProgramOutsideTheFourBanksStoresNothing) {
    QRNVst vst;
    // An unsaved edit makes a stray write visible: if a refused call stored the program anyway,
    // the image would differ.
    vst.setParameter(21, 0.3f);
    std::vector<uint8_t> image(vst.AllData().Image(), vst.AllData().Image() + KrevisAllData::kImageSize);
    EXPECT_EQ(vst.WriteProgram(4, 0), 0);
    EXPECT_EQ(vst.WriteProgram(0, 128), 0);
    EXPECT_EQ(vst.WriteProgram(-1, 3), 0);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), vst.AllData().Image()));
    EXPECT_EQ(vst.WriteProgram(1, 7), 1);
    // Parameter 21 lies 84 bytes past kProgTimbre1, and the stored float must match exactly.
    EXPECT_EQ(KrevisAllData::ReadF32(vst.AllData().Program(1, 7) + KrevisAllData::kProgTimbre1 + 4 * 21), 0.3f);
    EXPECT_EQ(vst.GetCurrentBank(), 1);
    EXPECT_EQ(vst.getProgram(), 7);
}

TEST(QRNVst, HostTempoIsClampedTo20To400AndReachesTheSlotsTimesTen) {
    // One tempo above the range, one below and one inside it, each on a new instrument.
    for (auto [host, used] : {std::pair{500.0, 400.0f}, {10.0, 20.0f}, {133.5, 133.5f}}) {
        QRNVst vst;
        vst.setTimeInfoTempo(host);
        render(vst, 64, 64);
        EXPECT_EQ(vst.Tempo(), used);
        // The slots hold whole tenths of a beat per minute: 133.5 becomes 1335.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(vst.Slot(s).tempo(), int(used * 10.0f)) << host;
    }
}

TEST(QRNVst, AnEmptyBlockLeavesTheOutputsAndASuspendedOneWritesZeros) {
    QRNVst vst;
    // The fill of 7 tells samples left alone from samples overwritten with zeros.
    Block b(64, 7.0f);
    vst.processReplacing(nullptr, b.outputs(), 0);
    EXPECT_EQ(b.left[0], 7.0f);
    // Null outputs with a nonzero frame count must simply return.
    vst.processReplacing(nullptr, nullptr, 64);
    vst.suspend();
    EXPECT_FALSE(vst.Resumed());
    vst.processReplacing(nullptr, b.outputs(), 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(b.left[size_t(i)] + b.right[size_t(i)], 0.0f);
    vst.resume();
    EXPECT_TRUE(vst.Resumed());
}

TEST(QRNVst, KeyAndDamperBookkeeping) {
    QRNVst vst;
    // Notes from two channels go into one shared count of keys.
    midi(vst, 0x90, 60, 100);
    midi(vst, 0x91, 64, 90);
    // This 64 is the damper controller, not key 64. It goes down before key 60 is released, so
    // that key stops counting as down but keeps sounding.
    midi(vst, 0xB0, 64, 127);
    midi(vst, 0x80, 60, 0);
    render(vst, 64, 64);
    EXPECT_EQ(vst.KeysDown(), 1);
    EXPECT_EQ(vst.SoundingKeys(), 2); // the damper holds key 60
    midi(vst, 0xB0, 64, 0);
    // The low seven bits come first: 0x50 * 128 + 0x10 = 10256.
    midi(vst, 0xE0, 0x10, 0x50);
    render(vst, 64, 64);
    EXPECT_EQ(vst.SoundingKeys(), 1);
    EXPECT_EQ(vst.NoteSounding(60), 0);
    EXPECT_EQ(vst.PitchBendValue(), 0x50 * 128 + 0x10);
    // Controller 121 resets the controllers: the bend returns to its centre, 8192, and controller
    // 100 reads 127, the value for no parameter number selected.
    midi(vst, 0xB0, 121, 0);
    render(vst, 64, 64);
    EXPECT_EQ(vst.PitchBendValue(), 8192);
    EXPECT_EQ(vst.Controller(100), 127);
}

TEST(QRNVst, TheAmpSlotAlwaysPlaysTheAmpModel) {
    QRNVst vst;
    // Neither a parameter change nor a program change may put another effect type into the third
    // slot.
    vst.setParameter(188, 0.0f);
    render(vst, 64, 64);
    EXPECT_EQ(vst.Slot(2).GetParameter(0), QRNVst::kAmpType);
    vst.setProgram(3);
    EXPECT_EQ(vst.Slot(2).GetParameter(0), QRNVst::kAmpType);
}

TEST(QRNVst, BankChunkRoundTripsAndARefusedChunkLeavesEveryProgram) {
    QRNVst vst;
    nameProgram(vst, 3, 9, "Kept");
    vst.setParameter(21, 0.25f);
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    ASSERT_GT(size, 32);
    // The bytes are copied so that the later calls work on a buffer the test owns.
    std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

    QRNVst other;
    other.setChunk(chunk.data(), int32_t(chunk.size()), false);
    EXPECT_EQ(programName(other, 3, 9, false), "Kept");
    // The current value of parameter 21 was never written to a program, yet it travels in the bank
    // chunk.
    EXPECT_EQ(other.getParameter(21), 0.25f);

    // The first 200 bytes of a good chunk: it begins correctly but ends too soon, and nothing may
    // be taken from it.
    std::vector<uint8_t> broken(chunk.begin(), chunk.begin() + 200);
    other.setChunk(broken.data(), int32_t(broken.size()), false);
    EXPECT_EQ(programName(other, 3, 9, false), "Kept");
    EXPECT_EQ(other.getParameter(21), 0.25f);
    // Program chunks are not taken.
    EXPECT_EQ(other.setChunk(chunk.data(), int32_t(chunk.size()), true), 0);
}

TEST(QRNVst, AdapterDrainsTheRingWritesBankZeroAndReadsTheLeds) {
    velmar::sorvik::plugin::krevis::KrevisSynth<QRNVst> synth;
    EXPECT_EQ(synth.numOutputs(), 2);
    EXPECT_EQ(synth.numInputs(), 0);
    EXPECT_EQ(synth.numParameters(), QRNVst::kAnnouncedParameters);
    EXPECT_EQ(synth.numPrograms(), 128);
    EXPECT_EQ(synth.getEngineType(), "krevis");
    // No audio is rendered between these calls, so the edits have to reach the instrument without
    // a process call.
    synth.setParameter(21, 0.5f);
    synth.setProgramName("Adapter");
    synth.writeProgram(4);
    EXPECT_EQ(synth.getProgramName(4), "Adapter");
    // The adapter's program number carries no bank, and the write stays in bank 0.
    EXPECT_EQ(synth.getInstrument().GetCurrentBank(), 0);
    EXPECT_EQ(synth.getStatus(7), 0.0f);
    velmar::pelk::ParameterDescription d;
    ASSERT_TRUE(synth.getParameterDescription(21, &d));
    EXPECT_STREQ(d.name, "Filter Cutoff");
    ASSERT_TRUE(synth.getParameterDescription(164, &d));
    // The description gives the range in the parameter's own units, so the maximum need not be 1.
    EXPECT_EQ(d.maximum, 45.0f);
}
