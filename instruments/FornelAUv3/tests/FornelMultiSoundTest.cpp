/*
 * Checks the multisound data and the store that shares it: the tables of sounds and zones, the
 * pitch of the planned loops, the byte scrambling, and the loading, sharing and freeing of sample
 * files. The table tests need no setup. The store tests point the store at a folder, write files
 * there and then create FornelTG instances, since an instance binds multisound 0 on creation and
 * gives its uses back when destroyed. Load and use counts are compared with values read earlier in
 * the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "FornelMultiSoundGenerator.h"
#include "FornelTG.h"
#include "FornelTestSupport.h"
#include "SXFornelSampleLibrary.h"

using namespace velmar::sorvik::plugin::fornel;

TEST(FornelSampleLibrary, SourceTitlesFollowTheGroups) {
    // The cases sit on both sides of the places where the title changes: 22 answers 0 and 23
    // answers 1. From 57 to 62 the title differs from one number to the next. 63 and 200 answer 0,
    // which is also a valid title.
    const struct {
        int index, title;
    } cases[] = {{57, 5}, {22, 0}, {23, 1}, {63, 0}, {0, 0}, {26, 1}, {27, 2}, {38, 2}, {39, 5},
                 {43, 5}, {44, 4}, {53, 4}, {54, 3}, {56, 3}, {58, 3}, {59, 0}, {60, 1}, {61, 4}, {62, 2}, {200, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SXFornelSampleLibrary::retrieveGameTitle(c.index), c.title) << c.index;
}

TEST(FornelMultiSoundTables, ZoneCountsAndRunsMatchTheCategories) {
    // The zones of all sounds lie in one table, in sound order and without gaps, so firstZone must
    // equal the sum of the counts before it. Sound 0 has 7 zones, hence sound 1 starts at 7; sound
    // 62 starts at 539 and its 9 zones run up to 548.
    int next = 0;
    for (int m = 0; m < kFornelMultiSoundCount; ++m) {
        const FornelMultiSoundDesc& d = kFornelMultiSounds[m];
        EXPECT_EQ(d.firstZone, next) << m;
        next += d.zoneCount;
        EXPECT_EQ(std::string(d.fileName), velmar::sorvik::tools::fornel::fileNameFor(m));
        const std::string name(d.name, 24);
        EXPECT_EQ(d.name[24], '\0');
        if (m >= 57) {
            EXPECT_NE(name.find("[DRUM]"), std::string::npos) << name;
        } else if (m == 42) {
            EXPECT_EQ(d.zoneCount, 5);
        } else if (m >= 44 && m <= 48) {
            EXPECT_EQ(d.zoneCount, 1);
        } else {
            EXPECT_TRUE(d.zoneCount == 6 || d.zoneCount == 7) << m;
        }
    }
    EXPECT_EQ(next, kFornelZoneCount);
    EXPECT_EQ(kFornelMultiSounds[0].zoneCount, 7);
    EXPECT_EQ(kFornelMultiSounds[1].firstZone, 7);
    EXPECT_EQ(kFornelMultiSounds[62].firstZone, 539);
    const int drums[] = {36, 66, 30, 30, 30, 9};
    for (int k = 0; k < 6; ++k) {
        const FornelMultiSoundDesc& d = kFornelMultiSounds[57 + k];
        EXPECT_EQ(d.zoneCount, drums[k]);
        for (int z = d.firstZone; z < d.firstZone + d.zoneCount; ++z) {
            const FornelZone& zone = kFornelZones[z];
            // The top key is also the root, so that key plays the hit at its own pitch, and a
            // loopStart equal to end leaves nothing to loop.
            EXPECT_EQ(zone.topKey, zone.rootKey);
            EXPECT_EQ(zone.flags, 0x20);
            EXPECT_EQ(zone.start, zone.altStart);
            EXPECT_EQ(zone.loopStart, zone.end);
            // The short hits play at the top of the level correction, as loud as the tones.
            EXPECT_EQ(zone.levelCorrection, 99);
        }
    }
    const auto& counts = SXFornelSampleLibrary::kGroupCounts;
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), kFornelMultiSoundCount);
    EXPECT_EQ(SXFornelSampleLibrary::names().size(), size_t(kFornelMultiSoundCount));
}

TEST(FornelMultiSoundTables, FirstZoneIsTheExampleRecord) {
    const FornelZone& z = kFornelZones[0];
    EXPECT_EQ(z.topKey, 18);
    EXPECT_EQ(z.rootKey, 12);
    EXPECT_EQ(z.pitchCorrection, 0);
    EXPECT_EQ(z.fineTune, -30);
    EXPECT_EQ(z.flags, 0x10);
    EXPECT_EQ(z.start, 0);
    EXPECT_EQ(z.altStart, 125215);
    EXPECT_EQ(z.loopStart, 125215);
    EXPECT_EQ(z.end, 128125);
    // Reverse playing uses the same span mirrored: it starts at end and stops at start.
    EXPECT_EQ(z.reverseEnd, 0);
    EXPECT_EQ(z.reverseStart, 128125);
    // Zones of one multisound lie two samples apart.
    EXPECT_EQ(kFornelZones[1].start, 128127);
}

TEST(FornelMultiSoundTables, MelodicLoopsPlayAtConcertPitch) {
    for (const auto& plan : velmar::sorvik::tools::fornel::planMultiSounds())
        for (const auto& zp : plan.zones) {
            if (zp.frequency == 0.0 || zp.zone.flags != 0x10 || plan.zones.size() == 1)
                continue;
            // A chord loop spans several periods of its root: the just triads 4:5:6 and 10:12:15
            // repeat after 4 and 10 root periods, so the loop rate is multiplied by that to get
            // the root's frequency.
            const int periods = plan.timbre == velmar::sorvik::tools::fornel::Timbre::ChordMajor ? 4
                                : plan.timbre == velmar::sorvik::tools::fornel::Timbre::ChordMinor ? 10 : 1;
            const double loop = 48000.0 / zp.loopLength * periods;
            // fineTune counts half cents, 2400 to the octave: -30 lowers the pitch by 15 cents.
            // Rounding to a whole count costs at most 0.25 cent, which fits the 0.5 allowed below.
            const double heard = loop * std::pow(2.0, zp.zone.fineTune / 2400.0);
            const double concert = 440.0 * std::pow(2.0, (zp.zone.rootKey - 69) / 12.0);
            EXPECT_NEAR(1200.0 * std::log2(heard / concert), 0.0, 0.5) << plan.name;
        }
}

TEST(FornelKeystream, ScramblesAndUnscramblesWithOneCode) {
    std::vector<uint8_t> plain(4096);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t(i * 7);
    std::vector<uint8_t> data = plain;
    FornelKeystream::Apply(data.data(), data.size());
    size_t same = 0;
    for (size_t i = 0; i < data.size(); ++i)
        same += data[i] == plain[i];
    // Chance alone leaves about 4096 / 256 = 16 bytes equal, well under this limit of 256. The
    // second call has to restore the data, so the stream must begin at the same place on each
    // call.
    EXPECT_LT(same, plain.size() / 16);
    FornelKeystream::Apply(data.data(), data.size());
    EXPECT_EQ(data, plain);
}

class FornelStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fornel_test::makeFolder("store");
        FornelMultiSoundStore::SetFolder(folder_.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(FornelStore, InstancesShareOneBufferAndTheLastFreesIt) {
    fornel_test::writeFile(folder_, 0, fornel_test::constantSamples(0, 1000));
    // Read before the first instance exists, as only the growth matters: two instances together
    // may add just one load.
    const int loads = FornelMultiSoundStore::LoadCount(0);
    auto first = std::make_unique<FornelTG>();
    const int16_t* buffer = FornelMultiSoundStore::Get(0).samples;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(FornelMultiSoundStore::Get(0).samples[0], 1000);
    auto second = std::make_unique<FornelTG>();
    EXPECT_EQ(FornelMultiSoundStore::Get(0).samples, buffer);
    EXPECT_EQ(FornelMultiSoundStore::LoadCount(0), loads + 1);
    // Taken while both instances live. They hold equally many uses, so dropping one must leave
    // half.
    const int uses = FornelMultiSoundStore::UseCount(0);
    first.reset();
    EXPECT_EQ(FornelMultiSoundStore::Get(0).samples, buffer);
    EXPECT_EQ(FornelMultiSoundStore::UseCount(0), uses / 2);
    second.reset();
    EXPECT_EQ(FornelMultiSoundStore::Get(0).samples, nullptr);
}

TEST_F(FornelStore, BindingTheBoundNumberChangesNothing) {
    fornel_test::writeFile(folder_, 3, fornel_test::constantSamples(3, 5));
    FornelTG tg;
    tg.SetMultiSound(0, 1, 0, 3);
    const int uses = FornelMultiSoundStore::UseCount(3);
    const int loads = FornelMultiSoundStore::LoadCount(3);
    tg.SetMultiSound(0, 1, 0, 3);
    EXPECT_EQ(FornelMultiSoundStore::UseCount(3), uses);
    EXPECT_EQ(FornelMultiSoundStore::LoadCount(3), loads);
    // No file was written for 4, yet the binding moves: 3 loses one use and 4 is reported.
    tg.SetMultiSound(0, 1, 0, 4);
    EXPECT_EQ(FornelMultiSoundStore::UseCount(3), uses - 1);
    EXPECT_EQ(tg.GetMultiSound(0, 1, 0), 4);
}

namespace {
// Plays A4 for a while and answers the peak output.
float playPeak(FornelTG& tg) {
    std::vector<float> l(4096), r(4096);
    float* out[] = {l.data(), r.data()};
    tg.MidiEvents(0x90, 69, 100, 0);
    float peak = 0.0f;
    for (int b = 0; b < 4; ++b) {
        tg.Process(out, 2, 4096);
        for (float v : l)
            peak = std::max(peak, std::abs(v));
    }
    return peak;
}
} // namespace

TEST_F(FornelStore, MissingShortOrOutOfRangeFilesStaySilent) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        bool write;
    };
    // With half of the samples gone, the zone for A4 reaches past the data. The note must then
    // stay silent and leave no voice active.
    std::vector<int16_t> cut = fornel_test::constantSamples(0, 3000);
    cut.resize(cut.size() / 2);
    const Case cases[] = {{"missing", {}, false}, {"empty", {}, true}, {"one sample", {3000}, true},
                          {"zones beyond the data", cut, true}};
    for (const Case& c : cases) {
        // Removes what the previous case wrote. That case's instance ended with its loop pass, so
        // the store has let go of its buffer and the next instance looks at the folder again.
        std::filesystem::remove(folder_ / kFornelMultiSounds[0].fileName);
        if (c.write)
            fornel_test::writeFile(folder_, 0, c.samples);
        FornelTG tg;
        EXPECT_EQ(playPeak(tg), 0.0f) << c.what;
        EXPECT_EQ(tg.ActiveVoiceCount(), 0) << c.what;
    }
    // The file arrives: the next instance loads it.
    fornel_test::writeFile(folder_, 0, fornel_test::constantSamples(0, 3000));
    FornelTG tg;
    EXPECT_GT(playPeak(tg), 0.0f);
}
