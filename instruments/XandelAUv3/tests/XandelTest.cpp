// The drum machine engine: pad notes, event order and carry-over, exclusive groups, the
// arpeggiator over pads, pitch bend, bus 0, parameter texts and the chunk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "XandelFixtures.h"

namespace {

using velmar::sorvik::plugin::xandel::Xandel;
using velmar::sorvik::plugin::xandel::Xandel_Program;
using xandel_fixtures::Rig;

constexpr int kF = Xandel::kPartFields;
// The master fields follow the fields of all 20 parts, so this is the index of the first one.
constexpr int kXandelMaster = 20 * kF;

// The normalised value that stores `value` in a range.
float norm(int value, int minimum, int maximum) {
    // norm(12, -24, 24) is 36 / 48 = 0.75.
    return float(value - minimum) / float(maximum - minimum);
}

// This is a sum and not a mean, so it grows with the length of the block and covers both channels.
double energy(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return sum;
}

} // namespace

TEST(Xandel, PadNotesStartBothPartsOfTheirPad) {
    Rig rig;
    // Notes 35 and 46 lie just outside the ten pads, which answer to 36..45.
    rig.note(35, 100);
    rig.note(46, 100);
    rig.render(64);
    for (int p = 0; p < 20; ++p)
        EXPECT_FALSE(rig.engine->part(p).isPlaying()) << p;
    // Only the six pads that the rig fills are tried, each on a fresh rig so that no earlier part
    // is still playing.
    for (int note = 36; note <= 41; ++note) {
        Rig fresh;
        fresh.note(note, 100);
        fresh.render(64);
        const int pad = note - 36;
        for (int p = 0; p < 20; ++p)
            EXPECT_EQ(fresh.engine->part(p).isPlaying(), p / 2 == pad) << note << " " << p;
    }
}

TEST(Xandel, AParameterChangeGoesBeforeAPadEventAtTheSameOffset) {
    Rig rig;
    // The note is queued first, yet the mute must win at frame 10. Part 1 is not muted and shows
    // that the note itself arrived.
    rig.note(36, 100, 10);
    rig.change(0 * kF + Xandel::kMute, 1.0f, 10);
    rig.render(64);
    EXPECT_FALSE(rig.engine->part(0).isPlaying());
    EXPECT_TRUE(rig.engine->part(1).isPlaying());
}

// A program arrives as a parameter change of every field at the block's first frame; a
// controller mapped to one of them in the same frame (CC 7 on the master level) comes after
// it and must be the value that stays.
TEST(Xandel, ParameterChangesAtOneOffsetLandInTheirArrivalOrder) {
    Rig rig;
    const int master = kXandelMaster + Xandel::kMasterLevel;
    // With the last one below, 221 changes are queued, which stays under the ring's 256 entries.
    // All share offset 0, so a sort that does not keep ties in order could let an earlier 101 end
    // up last.
    for (int i = 0; i < 200; ++i) {
        rig.change(i % 20 * kF + Xandel::kLevel, norm(100 - i % 7, 0, 127));
        if (i % 10 == 0)
            rig.change(master, norm(101, 0, 127));
    }
    rig.change(master, norm(40, 0, 127));
    rig.render(64);
    EXPECT_FLOAT_EQ(rig.engine->getParameterValueAsFloat(master), norm(40, 0, 127));
}

TEST(Xandel, EventsBeyondTheBlockAreCarriedAndBlockSizeDoesNotMatter) {
    Rig whole, split;
    whole.note(37, 90, 100);
    whole.change(kXandelMaster + Xandel::kMasterLevel, norm(90, 0, 127), 300);
    const std::vector<float> one = whole.render(512);
    split.note(37, 90, 100);
    split.change(kXandelMaster + Xandel::kMasterLevel, norm(90, 0, 127), 300);
    std::vector<float> left, right;
    // The blocks add up to 512. The note at 100 falls at frame 32 of the fourth block, which
    // starts at 68, and the change at 300 at frame 32 of the fifth, which starts at 268. Both must
    // therefore survive several calls.
    for (uint32_t n : {64u, 1u, 3u, 200u, 244u}) {
        std::vector<float> block = split.render(n);
        // Each block comes back as left then right, so the halves are gathered apart and joined at
        // the end to match the layout of the single render.
        left.insert(left.end(), block.begin(), block.begin() + n);
        right.insert(right.end(), block.begin() + n, block.end());
        // After the first block the note is still 36 frames away, so an engine that played late
        // events early would fail here.
        if (left.size() == 64) {
            EXPECT_FALSE(split.engine->part(2).isPlaying());
        }
    }
    left.insert(left.end(), right.begin(), right.end());
    EXPECT_EQ(left, one);
    EXPECT_GT(energy(one), 0.0);
    EXPECT_EQ(split.engine->masterOut().level(), 90);
}

TEST(Xandel, ExclusiveGroupsChokeOtherPadsButSpareThePartner) {
    Rig rig;
    // Both takes of pad 0 and the dry take of pad 1 share group 3. Pad 0 starting whole shows that
    // a part does not choke its partner.
    for (int p : {0, 1, 2})
        rig.engine->setParameterValueAsFloat(p * kF + Xandel::kExAssign, norm(3, 0, 19));
    rig.note(36, 100);
    rig.render(256);
    EXPECT_TRUE(rig.engine->part(0).isPlaying());
    EXPECT_TRUE(rig.engine->part(1).isPlaying());
    rig.note(37, 100);
    // One frame is enough to see the choke begin: the old parts are fading and the new ones have
    // started.
    rig.render(1);
    EXPECT_TRUE(rig.engine->part(0).stopping());
    EXPECT_TRUE(rig.engine->part(1).stopping());
    EXPECT_TRUE(rig.engine->part(2).isPlaying());
    EXPECT_TRUE(rig.engine->part(3).isPlaying());
}

TEST(Xandel, ArpeggiatorStepsEverySixteenthAtTempo120) {
    const struct {
        uint32_t frames;
        size_t steps;
    } cases[] = {{5513 * 3, 3}, {5513 * 3 + 1, 4}, {1, 1}};
    // A sixteenth at 120 BPM is 5512.5 frames at 44.1 kHz and the engine steps every 5513. Steps
    // fall on frames 0, 5513 and 11026, and the fourth on 16539, which needs one frame more than 3
    // * 5513. The log holds the pad of each step, here 0.
    for (const auto& c : cases) {
        Rig rig;
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpSwitch, 1.0f);
        rig.note(36, 100);
        rig.render(c.frames);
        EXPECT_EQ(rig.engine->takeArpLog(), std::vector<int>(c.steps, 0)) << c.frames;
    }
}

TEST(Xandel, ArpeggiatorModesStepOverPads) {
    const struct {
        int mode;
        std::vector<int> pads;
    } cases[] = {
        {0, {0, 1, 4, 0, 1, 4, 0}},
        {1, {4, 1, 0, 4, 1, 0, 4}},
        {2, {0, 1, 4, 4, 1, 0, 0}},
        {3, {4, 0, 1, 4, 0, 1, 4}},
    };
    for (const auto& c : cases) {
        Rig rig;
        // A tempo of 0 is ignored, so the step length used below still holds.
        rig.engine->setTempo(0.0f); // keeps 120
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpSwitch, 1.0f);
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpMode, norm(c.mode, 0, 3));
        // The pads are pressed as 4, 0, 1, an order that differs from both rising and falling, so
        // that the as-played mode can be told from the others.
        rig.note(40, 100);
        rig.note(36, 100);
        rig.note(37, 100);
        // Six step lengths and one frame give seven steps, the first at frame 0.
        rig.render(5513 * 6 + 1);
        EXPECT_EQ(rig.engine->takeArpLog(), c.pads) << c.mode;
    }
    // Up/Down over two pads sounds the turning pad twice.
    Rig rig;
    rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpSwitch, 1.0f);
    rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpMode, norm(2, 0, 3));
    rig.note(36, 100);
    rig.note(37, 100);
    rig.render(5513 * 6 + 1);
    EXPECT_EQ(rig.engine->takeArpLog(), (std::vector<int>{0, 1, 1, 0, 0, 1, 1}));
    // A step starts both takes of its pad.
    EXPECT_TRUE(rig.engine->part(2).isPlaying());
    EXPECT_TRUE(rig.engine->part(3).isPlaying());
    // The last two steps were on pad 1, so pad 0 has either ended or is fading.
    EXPECT_FALSE(rig.engine->part(0).isPlaying() && !rig.engine->part(0).stopping());
}

TEST(Xandel, ArpSwitchOffStopsEveryPart) {
    Rig rig;
    rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpSwitch, 1.0f);
    rig.note(38, 100);
    rig.render(1000);
    ASSERT_TRUE(rig.engine->part(4).isPlaying());
    // No note-off is sent: the switch alone has to stop the held pad, and the 2000 frames leave
    // time for the fade.
    rig.change(kXandelMaster + Xandel::kArpSwitch, 0.0f);
    rig.render(2000);
    for (int p = 0; p < 20; ++p)
        EXPECT_FALSE(rig.engine->part(p).isPlaying()) << p;
    // What is left is the EQ's decaying state, far below anything audible.
    const std::vector<float> after = rig.render(256);
    EXPECT_LT(energy(after), 1e-30);
}

TEST(Xandel, PitchBendRetunesEveryPartByTheRange) {
    // A pitch target of 4096 is the original pitch and each octave doubles or halves it. Range 12
    // with full bend gives 8192, range 24 gives 16384, and a negative range turns the wheel's
    // direction round. The tolerance of 2 covers rounding and the uneven ends -8192 and 8191.
    const struct {
        int range, bend, step;
    } cases[] = {{12, 8191, 8192}, {12, -8192, 2048}, {12, 0, 4096}, {-12, 8191, 2048}, {24, 8191, 16384}};
    for (const auto& c : cases) {
        Rig rig;
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kBendRange, norm(c.range, -24, 24));
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kPitchBend, norm(c.bend, -8192, 8191));
        rig.render(1);
        for (int p : {0, 5})
            EXPECT_NEAR(rig.engine->part(p).pitchTarget(), c.step, 2) << c.range << " " << c.bend;
    }
}

TEST(Xandel, PartsSentToBusZeroAreHeard) {
    Rig rig;
    // Both takes of pad 0 are sent to bus 0, so the energy can only come from that bus.
    rig.engine->setParameterValueAsFloat(0 * kF + Xandel::kSend, 0.0f);
    rig.engine->setParameterValueAsFloat(1 * kF + Xandel::kSend, 0.0f);
    rig.note(36, 127);
    EXPECT_GT(energy(rig.render(2048)), 1.0);
    EXPECT_EQ(rig.engine->getParameterDisplay(0 * kF + Xandel::kSend), "Bypass");
}

TEST(Xandel, ParameterTextsAndNames) {
    Rig rig;
    Xandel& e = *rig.engine;
    // Transpose is stored in hundredths of a semitone and attack in tenths of a millisecond, so
    // 1250 reads as +12.50 and 125 as 12.5. The other rows below show values the engine starts
    // with.
    e.setParameterValueAsFloat(2 * kF + Xandel::kTranspose, norm(1250, -2400, 2400));
    e.setParameterValueAsFloat(2 * kF + Xandel::kAttack, norm(125, 0, 20000));
    const std::pair<int, const char*> cases[] = {
        {2 * kF + Xandel::kTranspose, "+12.50"},
        {2 * kF + Xandel::kAttack, "12.5"},
        {2 * kF + Xandel::kTrigMode, "One-Shot"},
        {2 * kF + Xandel::kRepeatType, "Off"},
        {2 * kF + Xandel::kSend, "MFX"},
        {kXandelMaster + Xandel::kArpSpeed, "1/16"},
        {kXandelMaster + Xandel::kBendRange, "+12"},
        {kXandelMaster + Xandel::kDriveLevel, "127"},
        {kXandelMaster + 3, "-9.72973"},
        {kXandelMaster + 29, ""},
    };
    for (auto [index, text] : cases)
        EXPECT_EQ(e.getParameterDisplay(index), text) << index;
    EXPECT_EQ(e.numberOfParameters(), 409);
    velmar::pelk::ParameterDescription d;
    ASSERT_TRUE(e.getParameterDescription(5 * kF + Xandel::kLevel, &d));
    // Part 5 is pad 5 / 2 + 1 = 3, take 5 % 2 + 1 = 2. The length is bounded by the field's size,
    // so the check does not rely on a terminator.
    EXPECT_EQ(std::string(d.name, strnlen(d.name, sizeof d.name)), "P3:T2:Level");
    ASSERT_TRUE(e.getParameterDescription(kXandelMaster + Xandel::kPitchBend, &d));
    EXPECT_STREQ(d.name, "Pitch Bend");
    EXPECT_FALSE(e.getParameterDescription(409, &d));
    // An identifier field reads as 0 through the float call; its value is reached only through
    // getIdParameter().
    EXPECT_EQ(e.getParameterValueAsFloat(0), 0.0f);
    EXPECT_NE(e.getIdParameter(0), 0u);
    e.setIdParameter(1, 55); // not an identifier parameter
    EXPECT_EQ(e.getIdParameter(1), 0u);
}

TEST(Xandel, ChunkRoundTripsAndIsReadOnlyAtItsSize) {
    Rig rig;
    Xandel& e = *rig.engine;
    e.setParameterValueAsFloat(4 * kF + Xandel::kPan, norm(20, 0, 127));
    e.setParameterValueAsFloat(4 * kF + Xandel::kStart, 0.25f);
    e.setParameterValueAsFloat(kXandelMaster + Xandel::kAmbientLevel, norm(40, 0, 127));
    e.setParameterValueAsFloat(kXandelMaster + Xandel::kPitchBend, norm(4000, -8192, 8191));
    e.setParameterValueAsFloat(kXandelMaster + 5, 0.5f);
    void* data = nullptr;
    ASSERT_EQ(e.getChunk(&data), 5240u);
    const std::vector<uint8_t> saved(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 5240);
    int32_t version = 0;
    std::memcpy(&version, saved.data(), 4);
    EXPECT_EQ(version, 2);
    // The version takes 4 bytes, the master section 116 and each of the 20 parts 80, which makes
    // 1720; the rest up to 5240 must be zero.
    for (size_t i = 4 + 116 + 80 * 20; i < saved.size(); ++i)
        ASSERT_EQ(saved[i], 0) << i;

    Rig other;
    // A wrong size must leave the program untouched, which the pan of part 4 shows.
    other.engine->setChunk(saved.data(), saved.size() - 4); // the bare image is ignored
    EXPECT_NE(other.engine->program().parts[4].panpot, 20);
    other.engine->setChunk(saved.data(), saved.size());
    const Xandel_Program& p = other.engine->program();
    EXPECT_EQ(p.parts[4].panpot, 20);
    EXPECT_EQ(p.parts[4].start, 0.25f);
    EXPECT_EQ(p.ambientLevel, 40);
    // The saved pitch bend of 4000 is not restored: a loaded program starts with the wheel at
    // rest.
    EXPECT_EQ(p.pitchBend, 0);
    EXPECT_EQ(p.compressor[5], 0.5f);
    EXPECT_EQ(p.parts[3].sampleId(), rig.engine->program().parts[3].sampleId());
    void* again = nullptr;
    other.engine->getChunk(&again);
    std::vector<uint8_t> expected = saved;
    std::memset(expected.data() + 4 + 24, 0, 4); // the pitch bend reads 0 after a load
    // Apart from the pitch bend, saving again must give the same bytes.
    EXPECT_EQ(std::memcmp(again, expected.data(), 5240), 0);
}

TEST(Xandel, CorruptChunksAreClampedAndPlay) {
    // The fixed seed makes each run test the same bytes.
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(5240);
    for (int round = 0; round < 8; ++round) {
        for (auto& b : bytes)
            b = uint8_t(random());
        Rig rig;
        rig.engine->setChunk(bytes.data(), bytes.size());
        const Xandel_Program& p = rig.engine->program();
        EXPECT_GE(p.arpSpeed, 0);
        EXPECT_LE(p.arpSpeed, 11);
        for (int k = 0; k < 20; ++k) {
            EXPECT_GE(p.parts[k].level, 0);
            EXPECT_LE(p.parts[k].level, 127);
            // Random bytes can form NaN, and comparisons with NaN are false, so these checks also
            // fail if one gets through.
            EXPECT_GE(p.parts[k].start, 0.0f);
            EXPECT_LE(p.parts[k].end, 1.0f);
        }
        // Each round plays a different pad, 36 to 43, and the output must stay finite and within
        // full scale whatever was loaded.
        rig.note(36 + round, 100);
        for (float s : rig.render(1024))
            ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f);
    }
}

TEST(Xandel, LoadingAProgramAppliesItsAmbientLevelAndStopsTheArpeggiator) {
    Rig rig;
    rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kArpSwitch, 1.0f);
    rig.note(36, 100);
    rig.render(100);
    ASSERT_TRUE(rig.engine->arpRunning());
    Xandel_Program program = rig.engine->program();
    program.arpSwitch = 0;
    program.ambientLevel = 0;
    rig.engine->setCurrentProgram(program);
    // The arpeggiator has to stop in the call itself, before another block is rendered.
    EXPECT_FALSE(rig.engine->arpRunning());
    // Lets what pad 0 was playing fade out, so that the energy measured later comes from the new
    // note.
    rig.render(3000);
    // Only the dry take sounds now.
    rig.note(37, 127);
    std::vector<float> out = rig.render(2048);
    EXPECT_GT(energy(out), 0.1);
    EXPECT_EQ(rig.engine->program().ambientLevel, 0);
}

TEST(Xandel, OutputIsTheSameForEveryBlockSize) {
    // Two seconds: notes, their tails, and the master chain falling idle after them.
    auto render = [](const std::vector<uint32_t>& blocks) {
        Rig rig;
        // Sets the tube gain, so that the drive stage takes part in the comparison.
        rig.engine->setParameterValueAsFloat(kXandelMaster + Xandel::kTubeGain, 0.6f);
        std::vector<float> out;
        uint32_t at = 0;
        size_t b = 0;
        while (at < 88200) {
            // Sizes are used in rotation, and the last block is cut so that the total is exactly
            // 88200 frames.
            const uint32_t n = std::min(blocks[b++ % blocks.size()], 88200 - at);
            // A note is queued only in the block that contains it, with its time made relative to
            // that block. The notes 0, 3000 and 9000 leave remainders 0, 4 and 5, so pads 0, 4 and
            // 5 play, all of which have sounds.
            for (uint32_t note : {0u, 3000u, 9000u})
                if (note >= at && note < at + n)
                    rig.note(36 + int(note % 7), 110, note - at);
            const std::vector<float> block = rig.render(n);
            // Interleaving the channels makes the result independent of the block size;
            // left-then-right blocks of different lengths could not be compared.
            for (uint32_t i = 0; i < n; ++i) {
                out.push_back(block[i]);
                out.push_back(block[n + i]);
            }
            at += n;
        }
        return out;
    };
    const std::vector<float> reference = render({512});
    // The comparison is exact, so going idle must not depend on where a block ends either.
    EXPECT_EQ(render({1, 2, 3}), reference);
    EXPECT_EQ(render({4096, 17, 2048, 1}), reference);
    // After the tails the output is exact silence.
    EXPECT_TRUE(std::all_of(reference.end() - 8820, reference.end(), [](float s) { return s == 0.0f; }));
}
