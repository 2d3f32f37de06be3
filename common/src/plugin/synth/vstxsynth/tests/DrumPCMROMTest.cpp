/*
 * Writes small pools and tables into a temporary bundle and checks what the ROM makes of them: how
 * words are decoded and interleaved, what fills the gaps, which records count as valid and how
 * long a pool stays in memory. The files have to be in place before a ROM or a table object is
 * built from the folder. A pool is shared by path while something holds it, so the lifetime of
 * each ROM decides whether a rewritten file is seen.
 */
#include <gtest/gtest.h>

#include "DrumFolderFixture.h"
#include "plugin/synth/vstxsynth/DrumPCMPool.h"
#include "plugin/synth/vstxsynth/DrumPCMROM.h"

using namespace velmar::sorvik::plugin::cadrix;
using drum_rom_gen::appendDrumsample;
using drum_rom_gen::appendSampleParameter;
using drum_rom_gen::appendWords;

namespace {

// Differs from 0 and from every word these tests read, so a slot that still holds it was not
// written.
constexpr short kUnwritten = 0x7777;

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// temporary bundle and writes the files it needs.
class DrumPCMROMTest : public ::testing::Test, protected DrumFolderFixture {
protected:
    // A pool of the given words and no tables.
    void writePool(const std::vector<int16_t>& words) {
        std::vector<uint8_t> bytes;
        appendWords(bytes, words);
        writeFile("TestPCM", "drumdata.bin", bytes);
    }
};

} // namespace

TEST_F(DrumPCMROMTest, PoolWordsAreBigEndian) {
    // The bytes 12 34 make 0x1234. FF FE makes -2, which shows that the words are signed.
    writeFile("TestPCM", "drumdata.bin", {0x12, 0x34, 0xFF, 0xFE});
    DrumPCMROM rom("TestPCM");
    short out[2] = {kUnwritten, kUnwritten};
    const unsigned long offsets[1] = {0};
    EXPECT_EQ(rom.readWithInterleaving(out, offsets, 1, 2, 2), 2u);
    EXPECT_EQ(out[0], 0x1234);
    EXPECT_EQ(out[1], -2);
}

// Offsets count words, not bytes: with offsets 0 and 3, the left channel starts at word 1 and the
// right at word 4. The answer is the smaller of frames and capacity, and the frames from there up
// to the capacity are set to 0.
TEST_F(DrumPCMROMTest, InterleavesChannelsAndZeroesUpToTheCapacity) {
    writePool({1, 2, 3, 4, 5, 6, 7});
    DrumPCMROM rom("TestPCM");
    struct Case {
        unsigned long frames, capacity, answer;
        std::vector<short> filled;  // the 2 x capacity samples
    };
    const Case cases[] = {
        {3, 5, 3, {1, 4, 2, 5, 3, 6, 0, 0, 0, 0}},
        {4, 2, 2, {1, 4, 2, 5}},  // more frames than capacity: capacity frames
        {0, 2, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Two samples more than the capacity are allocated as a guard; they must keep the
        // unwritten value.
        std::vector<short> out(2 * c.capacity + 2, kUnwritten);
        const unsigned long offsets[2] = {0, 3};
        EXPECT_EQ(rom.readWithInterleaving(out.data(), offsets, 2, c.frames, c.capacity), c.answer);
        EXPECT_EQ(std::vector<short>(out.begin(), out.end() - 2), c.filled);
        EXPECT_EQ(out[out.size() - 2], kUnwritten) << "wrote past the capacity";
        EXPECT_EQ(out.back(), kUnwritten);
    }
}

// A channel that runs out is filled with zeros and does not shorten the answer, which stays at 3
// frames in every case. Offset 3 in a pool of five words gives 4, 5 and then 0.
TEST_F(DrumPCMROMTest, ReadsStopAtTheEndOfThePoolAndAtAChannelsOwnLength) {
    writePool({1, 2, 3, 4, 5});
    DrumPCMROM rom("TestPCM");
    struct Case {
        const char* what;
        unsigned long offsets[2];
        const unsigned long* lengths;
        std::vector<short> filled;
    };
    // Each channel may have its own length in words: the right one gives the word 3 once and then
    // zeros, while the left reads its three. The cases with a null pointer are limited by the pool
    // alone.
    const unsigned long shortRight[2] = {3, 1};
    // The offset 0xFFFFFFFF is chosen because adding the frames to it in 32 bits would wrap round
    // to a small number and seem to lie inside the pool.
    const Case cases[] = {
        {"right runs off the end", {0, 3}, nullptr, {1, 4, 2, 5, 3, 0, 0, 0}},
        {"right starts past the end", {1, 9}, nullptr, {2, 0, 3, 0, 4, 0, 0, 0}},
        {"offset far beyond the pool", {0xFFFFFFFFul, 0}, nullptr, {0, 1, 0, 2, 0, 3, 0, 0}},
        {"right channel of one frame", {0, 2}, shortRight, {1, 3, 2, 0, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<short> out(8, kUnwritten);
        EXPECT_EQ(rom.readWithInterleaving(out.data(), c.offsets, c.lengths, 2, 3, 4), 3u);
        EXPECT_EQ(out, c.filled);
    }
}

// Without a pool the buffer stays untouched, unlike a read of 0 frames from a pool, which fills it
// with zeros.
TEST_F(DrumPCMROMTest, WithoutAPoolEveryReadAnswersZeroAndLeavesTheBuffer) {
    writeSounds("TestPCM", {monoSound("One", ramp(10))});
    removeFile("TestPCM", "drumdata.bin");
    DrumPCMROM rom("TestPCM");
    EXPECT_FALSE(rom.hasPool());
    std::vector<short> out(8, kUnwritten);
    const unsigned long offsets[2] = {0, 0};
    EXPECT_EQ(rom.readWithInterleaving(out.data(), offsets, 2, 3, 4), 0u);
    EXPECT_EQ(out, std::vector<short>(8, kUnwritten));
    // The tables still load: names stay known.
    EXPECT_EQ(rom.drumsamples().GetNumberOfDrumsamples(), 1);
    EXPECT_EQ(Q53710DrumDrumsample::Retriver(rom.drumsamples(), 0).GetName(), "One");
}

TEST_F(DrumPCMROMTest, InstrumentsOfOneFolderShareOnePoolInMemory) {
    writePool({1, 2, 3});
    auto first = std::make_unique<DrumPCMROM>("TestPCM");
    const std::string path = first->path();
    EXPECT_EQ(path, resources() + "/TestPCM/drumdata.bin");
    // This handle is a holder too, and it keeps the pool in memory until the end of the test.
    const auto shared = DrumPCMPool::shared(path);
    EXPECT_EQ(shared, DrumPCMPool::shared(path));
    // Changing the file does not reach a pool that is held; the next first holder reads it anew.
    writePool({9});
    // The file now has one word, but the pool read earlier is still held, so this ROM sees its
    // three words.
    DrumPCMROM second("TestPCM");
    EXPECT_EQ(second.poolWords(), 3u);
    first.reset();
}

TEST_F(DrumPCMROMTest, ThePoolIsReadAgainOnceNoOneHoldsIt) {
    writePool({1, 2, 3});
    { DrumPCMROM rom("TestPCM"); EXPECT_EQ(rom.poolWords(), 3u); }
    writePool({9});
    // The first ROM was the only holder and ended with its block, so the file is read anew and
    // gives one word.
    DrumPCMROM rom("TestPCM");
    EXPECT_EQ(rom.poolWords(), 1u);
}

TEST_F(DrumPCMROMTest, RetriverLooksUpValidRecordsOnly) {
    // Pool of 100 words; sample-parameter records 0..5.
    writePool(ramp(100));
    std::vector<uint8_t> parameters;
    // The arguments are start, end and rate, and the end is the last word of the run: in a pool of
    // 100 words, an end of 100 is already outside.
    appendSampleParameter(parameters, 0, 9, 32000);    // 0
    appendSampleParameter(parameters, 10, 19, 44100);  // 1
    appendSampleParameter(parameters, 90, 100, 44100); // 2: ends past the pool
    appendSampleParameter(parameters, 20, 19, 44100);  // 3: ends before it starts
    appendSampleParameter(parameters, 20, 29, 0);      // 4: rate 0
    appendSampleParameter(parameters, -1, 5, 44100);   // 5: starts before the pool
    writeFile("TestPCM", "sampleparam.bin", parameters);
    std::vector<uint8_t> samples;
    // The first number is the count of channels, and the last two are the records of the left and
    // right channel. A mono sound ignores the right one, so 7 does no harm here although only
    // records 0 to 5 exist.
    appendDrumsample(samples, 1, "Mono", 0, 7);
    // Left uses record 1 and right record 0, whose rates differ; the expected 44100 is the rate of
    // the left one.
    appendDrumsample(samples, 2, "Stereo", 1, 0);
    appendDrumsample(samples, 3, "Mode 3", 0, 1);
    appendDrumsample(samples, 2, "Right Out", 0, 6);
    appendDrumsample(samples, 1, "Left Out", -1, 0);
    appendDrumsample(samples, 1, "Past End", 2, 0);
    appendDrumsample(samples, 1, "Backwards", 3, 0);
    appendDrumsample(samples, 1, "No Rate", 4, 0);
    appendDrumsample(samples, 2, "Negative", 1, 5);
    // A name of twelve letters has to come back whole.
    appendDrumsample(samples, 1, "TwelveLetter", 1, 0);
    writeFile("TestPCM", "drumparam.bin", samples);
    DrumPCMROM rom("TestPCM");
    Q53710DrumDrumsample& tables = rom.drumsamples();
    ASSERT_EQ(tables.GetNumberOfDrumsamples(), 10);

    struct Case {
        int index;
        bool valid;
        int leftStart, rightStart, leftEnd, rightEnd, rate;
        const char* name;
    };
    const Case cases[] = {
        {0, true, 0, 0, 9, 9, 32000, "Mono"},  // mono: both channels the one run
        {1, true, 10, 0, 19, 9, 44100, "Stereo"},
        {2, false, 0, 0, 0, 0, 44100, ""},
        {3, false, 0, 0, 0, 0, 44100, ""},
        {4, false, 0, 0, 0, 0, 44100, ""},
        {5, false, 0, 0, 0, 0, 44100, ""},
        {6, false, 0, 0, 0, 0, 44100, ""},
        {7, false, 0, 0, 0, 0, 44100, ""},
        {8, false, 0, 0, 0, 0, 44100, ""},
        {9, true, 10, 10, 19, 19, 44100, "TwelveLetter"},
        {-1, false, 0, 0, 0, 0, 44100, ""},
        {10, false, 0, 0, 0, 0, 44100, ""},
    };
    // One object is reused for all cases, so Set must also reset what the last valid record left
    // behind: index 2 follows a valid stereo sound and must show zeros, 44100 and no name.
    Q53710DrumDrumsample::Retriver r(tables, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        r.Set(c.index);
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.leftStart, c.leftStart);
        EXPECT_EQ(r.rightStart, c.rightStart);
        EXPECT_EQ(r.leftEnd, c.leftEnd);
        EXPECT_EQ(r.rightEnd, c.rightEnd);
        EXPECT_EQ(r.sampleRate, c.rate);
        EXPECT_EQ(r.GetName(), c.name);
    }
}

// A parameter record takes 12 bytes and a drum sample 24, and a partial record at the end is
// dropped: 25 bytes give two parameters, 47 bytes one sample.
TEST_F(DrumPCMROMTest, TablesCountWholeRecordsOnly) {
    writePool(ramp(10));
    struct Case {
        size_t parameterBytes, sampleBytes;
        size_t parameters;
        int samples;
    };
    // Tables of 1-23 bytes hold no drum sample; 47 bytes hold one.
    const Case cases[] = {{12, 47, 1, 1}, {12, 1, 1, 0}, {12, 23, 1, 0}, {11, 24, 0, 1}, {25, 48, 2, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameterBytes << " / " << c.sampleBytes);
        std::vector<uint8_t> parameters, samples;
        for (int i = 0; i < 3; ++i) {
            appendSampleParameter(parameters, 0, 9, 44100);
            appendDrumsample(samples, 1, "S", 0, 0);
        }
        // Three full records make 36 and 72 bytes, more than any case asks for, so this always
        // cuts and never pads.
        parameters.resize(c.parameterBytes);
        samples.resize(c.sampleBytes);
        writeFile("TestPCM", "sampleparam.bin", parameters);
        writeFile("TestPCM", "drumparam.bin", samples);
        Q53710DrumDrumsample tables("TestPCM");
        EXPECT_EQ(tables.sampleParameters().size(), c.parameters);
        EXPECT_EQ(tables.GetNumberOfDrumsamples(), c.samples);
        // With no sample parameters a drum sample is not valid.
        EXPECT_EQ(Q53710DrumDrumsample::Retriver(tables, 0).valid, c.samples > 0 && c.parameters > 0);
    }
}

// Missing files act like empty ones: the count is 0, and looking up index 0 gives an invalid
// record that still carries the default rate.
TEST_F(DrumPCMROMTest, MissingTablesLeaveNoDrumSamples) {
    writePool(ramp(10));
    Q53710DrumDrumsample tables("TestPCM");
    EXPECT_EQ(tables.GetNumberOfDrumsamples(), 0);
    const Q53710DrumDrumsample::Retriver r(tables, 0);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.sampleRate, 44100);
}
