/*
 * Runs the reader on small banks written to a temporary folder that each test has to itself. Most
 * tests call RunLoadAndReleasePass themselves, which makes queue contents and countdowns exact;
 * the worker thread sleeps meanwhile, since nothing signals it. Only the last test goes through
 * ProcessCounter and WaitUntilIdle and lets the worker run the passes. Standard error is captured
 * around bank reads, either to compare the messages or to keep the test output quiet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FeldaneBankFixtures.h"
#include "pcm/FeldaneSampleBankReader.h"

using namespace Clarent;
using namespace Clarent::feldane;

namespace {

// Gives each test an empty folder before it starts and removes the folder afterwards.
class FeldaneReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep test processes that run at the same time out
        // of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("feldane-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before its tear-down may have left under the same
        // name.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder() const { return folder_.string(); }
    std::string writeTinyBank() {
        // This has to be an EXPECT: a fatal ASSERT returns without a value and so does not compile
        // in a function that returns a string.
        EXPECT_TRUE(fixtures::TinyBank().write(folder()));
        return folder();
    }
    // Reads the bank quietly and pushes the blocks given, running one pass per block.
    void readAndLoad(FeldaneSampleBankReader& reader, std::initializer_list<int> blocks) {
        testing::internal::CaptureStderr();
        ASSERT_TRUE(reader.ReadBank(writeTinyBank()));
        testing::internal::GetCapturedStderr();
        // One pass loads at most one block, so each push is followed by its own pass and every
        // listed block has been handled on return.
        for (int b : blocks) {
            reader.PushCurrentWave(b, false);
            reader.RunLoadAndReleasePass();
        }
    }

    std::filesystem::path folder_;
};

} // namespace

// Follows one bank from the unloaded state through every kind of record to a refused second read.
TEST_F(FeldaneReader, ReadsTheMetadataOfATinyBank) {
    FeldaneSampleBankReader reader(false, false);
    EXPECT_FALSE(reader.isLoaded());
    // The reader's messages are diagnostics: a command's standard output stays its answer.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader.ReadBank(writeTinyBank()));
    // The comparison is exact, so a successful read may print the path line and nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Reading bank data from " + folder() + "/BankMetaData.img\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_EQ(reader.directory(), folder());
    EXPECT_EQ(reader.multisampleCount(), 2u);
    EXPECT_EQ(reader.zoneCount(), 3u);
    EXPECT_EQ(reader.sampleCount(), 3u);
    EXPECT_EQ(reader.blockCount(), 3u);
    EXPECT_EQ(reader.multisamples[0].Name(), "Nylon Gtr 2-P1");
    // First zone 2 plus one zone ends exactly at the zone count of 3, the highest range the reader
    // accepts.
    EXPECT_EQ(reader.multisamples[1].FirstZone(), 2);
    EXPECT_EQ(reader.multisamples[1].ZoneCount(), 1);
    EXPECT_EQ(reader.zones[0].TopKey(), 59);
    EXPECT_EQ(reader.zones[0].RootKey(), 48);
    // The fine tune is a single signed byte: -5 is stored as 251 and must not come back as a
    // positive number.
    EXPECT_EQ(reader.zones[1].FineTune(), -5);
    EXPECT_TRUE(reader.zones[2].FixedPitch());
    EXPECT_EQ(reader.zones[2].SampleIndex(), 2);
    // Stored as -150 cents, which is 65386 when taken as an unsigned 16-bit value, so this also
    // covers the sign.
    EXPECT_FLOAT_EQ(reader.samples[1].Tuning(), -1.5f);
    EXPECT_EQ(reader.samples[1].SampleRate(), 44100u);
    EXPECT_TRUE(reader.samples[0].Loops());
    EXPECT_TRUE(reader.samples[1].Gain());
    EXPECT_EQ(reader.samples[0].StartOffset(3), 3u);
    // Values 0 at 52 and 56 take those at 44 and 48; given ones stay.
    EXPECT_EQ(reader.samples[0].PlayLoopStart(), 1u);
    EXPECT_EQ(reader.samples[0].PlayEnd(), 4u);
    EXPECT_EQ(reader.samples[1].PlayLoopStart(), 2u);
    EXPECT_EQ(reader.samples[1].PlayEnd(), 3u);
    // With two multisamples, index 2 is the first one outside.
    EXPECT_EQ(reader.multisample(2), nullptr);
    EXPECT_EQ(FeldaneSampleBankReader::dummyMultisampleFileRecord.Name(), "");
    EXPECT_EQ(FeldaneSampleBankReader::dummyMultisampleFileRecord.ZoneCount(), 0);

    // The bank is read once: a second read is refused and the bank stays.
    reader.PushCurrentWave(0, false);
    // The block is loaded before the second read is tried, so that the last check of this test
    // shows the cache surviving the refusal along with the metadata.
    reader.RunLoadAndReleasePass();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.ReadBank(folder()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to read metadata\n"), std::string::npos);
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_EQ(reader.multisampleCount(), 2u);
    EXPECT_EQ(reader.PinnedBlock(0).size(), 5u);
}

// One reader goes through all the cases. If a failure left its stream open, the next read would be
// refused before the file was looked at, and the cases that expect a reason line would fail.
TEST_F(FeldaneReader, RefusesDamagedMetadataAndReadsAGoodFileAfterwards) {
    // A kind of damage and the exact lines that must follow the path line. Where the reader gives
    // no reason of its own, only the general failure line is expected.
    struct Case {
        fixtures::Damage damage;
        std::string lines;
    } cases[] = {
        {fixtures::Damage::Version2, "Bad metadata file\nFailed to read metadata\n"},
        {fixtures::Damage::BadSignature, "Bad metadata file\nFailed to read metadata\n"},
        {fixtures::Damage::CutInCounts, "Read array sizes failed\nFailed to read metadata\n"},
        {fixtures::Damage::CutInRecords, "Failed to read metadata\n"},
        {fixtures::Damage::CountsBeyondFile, "Failed to read metadata\n"},
        {fixtures::Damage::ZoneOutOfRange, "Failed to read metadata\n"},
        {fixtures::Damage::SampleOutOfRange, "Failed to read metadata\n"},
    };
    FeldaneSampleBankReader reader;
    const std::string path = folder() + "/BankMetaData.img";
    const std::string head = "Reading bank data from " + path + "\n";
    for (const Case& c : cases) {
        // Several cases expect the same lines, so the damage number is added to tell them apart in
        // a failure report.
        SCOPED_TRACE(c.lines + std::to_string(int(c.damage)));
        ASSERT_TRUE(FeldaneBankWriter::writeFile(path, fixtures::DamagedMetaData(c.damage)));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.ReadBank(folder()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), head + c.lines);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(reader.isLoaded());
        EXPECT_EQ(reader.multisampleCount() + reader.zoneCount() + reader.sampleCount() + reader.blockCount(),
                  0u);
        // After a failed read no block number is in range, so the lookup gives an empty span and
        // the result is 0.
        EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, 0, 0.0f), 0.0f);
        reader.PushCurrentWave(0, true); // no blocks: ignored
        EXPECT_TRUE(reader.LoadQueue().empty());
    }
    testing::internal::CaptureStderr();
    // Here the file cannot be opened at all, so there is no stream to close, and the good read
    // that follows must still work.
    EXPECT_FALSE(reader.ReadBank(folder() + "/missing"));
    EXPECT_TRUE(reader.ReadBank(writeTinyBank())); // the failed reads closed their streams
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reader.multisampleCount(), 2u);
}

// Calls the decoder directly. No block is pushed, because LoadPCMBlockWave reads from the sample
// file and does not touch the cache.
TEST_F(FeldaneReader, DecodesBlocksOfFormats16And8And24) {
    FeldaneSampleBankReader reader;
    readAndLoad(reader, {});
    for (int block = 0; block < 3; ++block) {
        FeldaneSampleBankReader::SampleVector samples;
        EXPECT_TRUE(reader.LoadPCMBlockWave(block, samples));
        EXPECT_EQ(samples, fixtures::TinyBankSamples(block)) << block;
    }
    FeldaneSampleBankReader::SampleVector samples;
    // Block 3 is the first past the end, and -1 must be caught before it is converted to an
    // unsigned index.
    EXPECT_FALSE(reader.LoadPCMBlockWave(3, samples));
    EXPECT_FALSE(reader.LoadPCMBlockWave(-1, samples));
}

// The metadata of this bank is good and only the sample files are damaged. ReadBank does not open
// those files, so it succeeds and the fault first shows when a block is loaded.
TEST_F(FeldaneReader, RefusesBlocksOutsideTheirSampleFiles) {
    ASSERT_TRUE(fixtures::WriteBankWithDamagedSampleFiles(folder()));
    FeldaneSampleBankReader reader;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader.ReadBank(folder()));
    testing::internal::GetCapturedStderr();
    for (int block = 0; block < 3; ++block) {
        FeldaneSampleBankReader::SampleVector samples;
        EXPECT_FALSE(reader.LoadPCMBlockWave(block, samples)) << block;
        // The same block now takes the normal path through the queue, where a failed load must
        // still take the block off the queue and leave an empty entry in the cache.
        reader.PushCurrentWave(block, false);
        reader.RunLoadAndReleasePass();
        // A block that cannot be read stays empty and is not read again.
        ASSERT_TRUE(reader.getSampleData(block));
        EXPECT_TRUE(reader.getSampleData(block)->empty());
        EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(block, 0, 0.0f), 0.0f);
    }
    EXPECT_TRUE(reader.LoadQueue().empty());
}

// The three blocks take different paths: block 1 is dropped before it is loaded, block 2 is loaded
// and freed, and block 0 is rescued during its countdown. The steps build on one another, so their
// order matters.
TEST_F(FeldaneReader, UsesQueueLoadsAndReleasesBlocks) {
    FeldaneSampleBankReader reader;
    readAndLoad(reader, {});
    // Queue order: an urgent push goes first; a repeated push only adds a use.
    reader.PushCurrentWave(1, false);
    reader.PushCurrentWave(2, false);
    reader.PushCurrentWave(0, true);
    reader.PushCurrentWave(2, false);
    // The pushes give 1, then 1 2, then 0 1 2 through the urgent one. The second push of 2 finds a
    // use and leaves the queue alone.
    EXPECT_EQ(reader.LoadQueue(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(reader.UseCount(2), 2);
    reader.PushCurrentWave(5, true); // past the block count: ignored
    EXPECT_EQ(reader.UseCount(5), 0);

    // One block per pass, in queue order.
    reader.RunLoadAndReleasePass();
    EXPECT_EQ(reader.LoadQueue(), (std::vector<int>{1, 2}));
    EXPECT_EQ(*reader.getSampleData(0), fixtures::TinyBankSamples(0));
    // A null pointer, not an empty vector: block 1 is still waiting and has not been tried.
    EXPECT_FALSE(reader.getSampleData(1));
    // Dropping the only use of a queued block takes it out of the queue.
    reader.DeleteCurrentWave(1);
    EXPECT_EQ(reader.LoadQueue(), (std::vector<int>{2}));
    // This pass loads block 2. Block 1 is counting down as well, although it has no samples to
    // free.
    reader.RunLoadAndReleasePass();
    EXPECT_FALSE(reader.getSampleData(1));
    ASSERT_TRUE(reader.getSampleData(2));

    // Two uses and one delete keep the block; the second delete starts the countdown.
    reader.DeleteCurrentWave(2);
    EXPECT_EQ(reader.UseCount(2), 1);
    EXPECT_EQ(reader.ReleaseCountdown(2), -1);
    reader.DeleteCurrentWave(2);
    EXPECT_EQ(reader.UseCount(2), 0);
    EXPECT_EQ(reader.ReleaseCountdown(2), 100);
    reader.DeleteCurrentWave(2); // no use left: nothing
    EXPECT_EQ(reader.ReleaseCountdown(2), 100);
    // Taken before the release so that the samples can be compared after the cache has dropped
    // them.
    const auto held = reader.getSampleData(2);
    // These passes bring the countdown from 100 to 0, and at 0 the block is still in memory.
    for (int pass = 0; pass < 100; ++pass)
        reader.RunLoadAndReleasePass();
    EXPECT_EQ(reader.ReleaseCountdown(2), 0);
    EXPECT_TRUE(reader.getSampleData(2));
    reader.RunLoadAndReleasePass(); // the 101st pass frees it
    EXPECT_FALSE(reader.getSampleData(2));
    EXPECT_EQ(reader.ReleaseCountdown(2), -1);
    EXPECT_EQ(*held, fixtures::TinyBankSamples(2)); // a holder keeps its samples

    // A push while counting down cancels the release and queues no reload.
    reader.DeleteCurrentWave(0);
    for (int pass = 0; pass < 10; ++pass)
        reader.RunLoadAndReleasePass();
    EXPECT_EQ(reader.ReleaseCountdown(0), 90);
    reader.PushCurrentWave(0, false);
    EXPECT_EQ(reader.ReleaseCountdown(0), -1);
    EXPECT_TRUE(reader.LoadQueue().empty());
    // 200 passes are well beyond a full countdown, so a release that had not really been cancelled
    // would have freed the block by now.
    for (int pass = 0; pass < 200; ++pass)
        reader.RunLoadAndReleasePass();
    EXPECT_TRUE(reader.getSampleData(0));
}

// Only block 0 is loaded, which leaves block 1 as a valid number without samples.
TEST_F(FeldaneReader, InterpolatesTowardZeroPastTheLastSample) {
    FeldaneSampleBankReader reader;
    readAndLoad(reader, {0});
    const auto s = fixtures::TinyBankSamples(0);
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, 0, 0.0f), float(s[0]));
    // The expected value uses the same float operations as the reader, so comparing for equality
    // is sound.
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, 0, 0.5f),
              std::trunc(float(s[0]) + (float(s[1]) - float(s[0])) * 0.5f));
    // Index 4 is the last of the five samples. Its neighbour counts as 0, so a + (0 - a) * 0.25
    // leaves three quarters of it.
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, 4, 0.25f), std::trunc(float(s[4]) * 0.75f));
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, 5, 0.5f), 0.0f);
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(0, -1, 0.5f), 0.0f);
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(3, 0, 0.0f), 0.0f); // at the block count
    EXPECT_EQ(reader.RetrievePCMBlockSampleInterpolated(1, 0, 0.0f), 0.0f); // not loaded
    // A voice pins the block once and reads it directly.
    const auto pinned = reader.PinnedBlock(0);
    ASSERT_EQ(pinned.size(), s.size());
    // With a fraction of 0 the sample comes back as it is, because a converted integer has no
    // fractional part to cut off.
    EXPECT_EQ(FeldaneSampleBankReader::InterpolateSample(pinned, 1, 0.0f), float(s[1]));
    EXPECT_TRUE(reader.PinnedBlock(7).empty());
}

// Here the worker thread runs the passes. WaitUntilIdle comes before each look at the pass count,
// since the worker would otherwise still be racing the test.
TEST_F(FeldaneReader, CounterSignalsOnePassPer512RenderedSamples) {
    FeldaneSampleBankReader reader;
    readAndLoad(reader, {});
    reader.PushCurrentWave(1, false);
    for (int call = 0; call < 5; ++call)
        reader.ProcessCounter(100);
    EXPECT_EQ(reader.Counter(), 500);
    reader.WaitUntilIdle();
    // 500 frames are short of 512, so nothing was requested, and the wait itself must not cause a
    // pass.
    EXPECT_EQ(reader.PassesRun(), 0u);
    reader.ProcessCounter(12); // 512: a pass, and the counter comes back below 512
    EXPECT_EQ(reader.Counter(), 0);
    reader.WaitUntilIdle();
    EXPECT_EQ(reader.PassesRun(), 1u);
    // The block pushed at the start was loaded by that one pass.
    EXPECT_EQ(*reader.getSampleData(1), fixtures::TinyBankSamples(1));
    reader.ProcessCounter(1300); // a long block: two passes' worth
    EXPECT_EQ(reader.Counter(), 276);
    // With nothing left to load or free, two requested passes are below the idle batch of 64 and
    // ProcessCounter does not signal them. It is this wait that makes them run.
    reader.WaitUntilIdle();
    EXPECT_EQ(reader.PassesRun(), 3u);
    // Counts of zero or less return before the counter is touched, so it stays at 276.
    reader.ProcessCounter(0);
    reader.ProcessCounter(-8);
    EXPECT_EQ(reader.Counter(), 276);
}
