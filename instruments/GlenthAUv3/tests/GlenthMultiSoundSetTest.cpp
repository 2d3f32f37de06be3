// Glenth's multisound loader: how records become sample indexes into the packed PCM,
// shared data, loop seams, one-shots, and the limits it keeps against damaged files.

#include <gtest/gtest.h>

#include <vector>

#include "GlenthAUv3/GlenthMultiSoundSet.h"
#include "GlenthTestFiles.h"

namespace {

using velmar::sorvik::plugin::glenth::GlenthMultiSoundSet;
using velmar::sorvik::plugin::multisound::SampleParameter;
using namespace glenth_test;

// Samples 0..99 of the data file hold 1000 + their index.
std::vector<int16_t> ramp() {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 100; ++i)
        pcm.push_back(int16_t(1000 + i));
    return pcm;
}

TEST(GlenthMultiSoundSetTest, PacksZonesConvertsOffsetsSharesDataAndCopiesLoopSeams) {
    // Multisound 0: a looped zone over samples 10..20 (loop from 15), a zone sharing its
    // data, and a one-shot whose loop start lies past its end. Multisound 1: one zone.
    const RawFiles files({info("Multi", 0, 3), info("Single", 3, 1)},
                         {record(40, 20, 30, 40), record(60, 20, 20, 20), record(127, 100, 400, 110),
                          record(127, 0, 0, 18)},
                         ramp());
    const GlenthMultiSoundSet set(files.paths);
    ASSERT_EQ(set.GetMultiSoundCount(), 2);
    EXPECT_EQ(set.GetMultiSoundName(1), "Single  ");

    const auto* multi = set.Buffer(0);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->recordCount(), 3);
    const SampleParameter* r = multi->records;
    // Looped: samples 10..20 packed from 0, loop at 5, the end sample a copy of sample 5.
    EXPECT_EQ(r[0].start, 0u);
    EXPECT_EQ(r[0].loopStart, 5u);
    EXPECT_EQ(r[0].end, 10u);
    EXPECT_EQ(multi->pcm[0], 1010);
    EXPECT_EQ(multi->pcm[9], 1019);
    EXPECT_EQ(multi->pcm[10], multi->pcm[5]);
    // The shared zone points at the same data, with the first zone's loop.
    EXPECT_EQ(r[1].start, 0u);
    EXPECT_EQ(r[1].loopStart, 5u);
    EXPECT_EQ(r[1].end, 10u);
    EXPECT_EQ(r[1].topKey, 60);
    // The one-shot follows at 11 and keeps its own last sample; its loop start is its end.
    EXPECT_EQ(r[2].start, 11u);
    EXPECT_EQ(r[2].end, 16u);
    EXPECT_EQ(r[2].loopStart, 16u);
    EXPECT_EQ(multi->pcm[16], 1055);
    // 17 samples packed plus one guard sample.
    EXPECT_EQ(multi->sampleCount(), 18u);

    EXPECT_EQ(set.Buffer(1)->records[0].end, 9u);
    EXPECT_EQ(set.Buffer(2), nullptr);
    EXPECT_EQ(set.Buffer(-1), nullptr);
}

TEST(GlenthMultiSoundSetTest, LoaderClampsTheIndexAndResetsTheRecordsItDoesNotFill) {
    const RawFiles files({info("A", 0, 1), info("B", 1, 1)}, {record(127, 0, 0, 8), record(127, 20, 20, 30)}, ramp());
    const std::vector<velmar::sorvik::plugin::multisound::MultiSoundInfo> master = {info("A", 0, 1), info("B", 1, 1)};
    std::vector<int16_t> pcm(GlenthMultiSoundSet::kPcmSamples, 0);
    SampleParameter table[GlenthMultiSoundSet::kRecords];
    table[3].level = 77;
    const auto data = fnd::RegularFile::open(files.paths.pcm);
    ASSERT_TRUE(data);
    const struct {
        int index;
        int16_t first;
    } cases[] = {{0, 1000}, {1, 1010}, {9, 1010}, {-4, 1000}};
    for (const auto& c : cases) {
        int records = -1;
        const uint64_t samples = GlenthMultiSoundSet::LoadMultiSound(
            c.index, master, files.paths.sampleParameters, &*data, pcm.data(), table, records);
        EXPECT_EQ(records, 1) << c.index;
        EXPECT_EQ(pcm[0], c.first) << c.index;
        EXPECT_EQ(samples, uint64_t(table[0].end) + 1) << c.index;
        // Records past the multisound's own hold the reset value.
        EXPECT_EQ(table[3].level, 0) << c.index;
        EXPECT_EQ(table[3].topKey, 60) << c.index;
        EXPECT_EQ(table[3].end, 1u) << c.index;
    }
}

TEST(GlenthMultiSoundSetTest, DamagedOrMissingFilesGiveSilenceWithinTheLimits) {
    const struct {
        const char* what;
        std::vector<SampleParameter> records;
        int zones;       // records the multisound keeps
        int silentZone;  // a zone whose level must be 0, -1 none
    } cases[] = {
        // More samples than the PCM buffer holds: the zone is left out, silent.
        {"oversized", {record(60, 0, 0, 8), record(127, 0x10, 0x10, 0x7FFFFFF0)}, 2, 1},
        // A zone ending before it starts makes the multisound unreadable: no zones.
        {"inconsistent", {record(127, 40, 40, 20)}, 0, -1},
    };
    for (const auto& c : cases) {
        const RawFiles files({info("X", 0, int(c.records.size()))}, c.records, ramp());
        const GlenthMultiSoundSet set(files.paths);
        ASSERT_EQ(set.GetMultiSoundCount(), 1) << c.what;
        const auto* buffer = set.Buffer(0);
        ASSERT_NE(buffer, nullptr) << c.what;
        EXPECT_EQ(buffer->recordCount(), c.zones) << c.what;
        if (c.silentZone >= 0) {
            EXPECT_EQ(buffer->records[c.silentZone].level, 0) << c.what;
        }
        EXPECT_LT(buffer->sampleCount(), 64u) << c.what;
    }

    // A multisound claiming more than 100 zones: the master file is refused, nothing plays.
    std::vector<SampleParameter> many;
    for (int z = 0; z < 120; ++z)
        many.push_back(record(std::min(127, z), 0, 0, 8));
    const RawFiles manyFiles({info("Many", 0, 120)}, many, ramp());
    EXPECT_EQ(GlenthMultiSoundSet(manyFiles.paths).GetMultiSoundCount(), 0);

    // No sample-data file: records are converted, the samples are silence.
    RawFiles noData({info("NoData", 0, 1)}, {record(127, 0, 4, 20)}, ramp());
    std::filesystem::remove(noData.paths.pcm);
    const GlenthMultiSoundSet quiet(noData.paths);
    ASSERT_EQ(quiet.Buffer(0)->recordCount(), 1);
    EXPECT_EQ(quiet.Buffer(0)->records[0].end, 10u);
    EXPECT_EQ(quiet.Buffer(0)->pcm[3], 0);

    // No master file: nothing to play.
    EXPECT_EQ(GlenthMultiSoundSet(MultiSoundPaths{}).GetMultiSoundCount(), 0);
}

} // namespace
