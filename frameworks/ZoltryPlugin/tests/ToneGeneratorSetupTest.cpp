// Tone generator set-up: the shared sample data, its keystream and the rate tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "ZoltryFixtures.h"
#include "tg/CQ9TG.h"
#include "tg/Q9ExKeystream.h"

using velmar::q9app::CQ9TG;

// Checks what a CQ9TG needs before it can play: pitch and filter tables derived from the sample
// rate, and the sample words loaded from q9ex.dat. Constructing an instance triggers the load; the
// bytes are descrambled into storage that all instances share and that empties when the last one
// goes. Tests that touch the file therefore call UseOwnContainer and write it before constructing
// a generator.
TEST(ZoltryToneGeneratorSetup, RateTables) {
    CQ9TG tg;
    tg.SetSampleRate(31250.0f);
    EXPECT_EQ(tg.GetSemitoneTable()[140], 1.0);
    // Entry 140 is the unity ratio and twelve entries make an octave: 176 - 140 = 36 semitones, so
    // 2^3 = 8.
    EXPECT_DOUBLE_EQ(tg.GetSemitoneTable()[176], 8.0);
    EXPECT_DOUBLE_EQ(tg.GetSemitoneTable()[152], 2.0);
    EXPECT_DOUBLE_EQ(tg.GetFineTable()[0], 1.0);
    for (int i = 0; i < CQ9TG::kFilterSteps; ++i)
        ASSERT_GE(tg.GetPoleTableA()[i], CQ9TG::kPoleFloor) << i;
    // Step 4,416 is 440 Hz: the pole of d = 4 - 2 cos(2 pi 440 / 31250).
    const double w = 2.0 * std::acos(-1.0) * 440.0 / 31250.0;
    // The pole is the smaller root of p^2 - d p + 1 = 0. The roots multiply to 1, so this one
    // stays below 1; here d is about 2.0078 and the pole about 0.915.
    const double d = 4.0 - 2.0 * std::cos(w);
    EXPECT_NEAR(tg.GetPoleTableA()[4416], (d - std::sqrt(d * d - 4.0)) / 2.0, 1e-6);
    // The extended table continues straight past 7,191 instead of stopping at the floor.
    EXPECT_LT(tg.GetPoleTableC()[8191], tg.GetPoleTableC()[7191]);
    tg.SetSampleRate(48000.0f);
    // 250000 is 8 * 31250, so the ratio shrinks with the higher rate, from 8.0 to about 5.21.
    EXPECT_DOUBLE_EQ(tg.GetSemitoneTable()[176], 250000.0 / 48000.0);
    tg.SetSampleRate(0.0f); // ignored
    EXPECT_DOUBLE_EQ(tg.GetSemitoneTable()[176], 250000.0 / 48000.0);
    EXPECT_EQ(tg.GetRandomScaleRegister(), 0x594F);
}

TEST(ZoltryToneGeneratorSetup, KeystreamScramblesAndDescrambles) {
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    const auto original = data;
    velmar::q9app::Q9ExApplyKeystream(data.data(), data.size());
    EXPECT_NE(data, original);
    // The same call undoes itself, which works only if every call starts the keystream from the
    // same point.
    velmar::q9app::Q9ExApplyKeystream(data.data(), data.size());
    EXPECT_EQ(data, original);
}

TEST(ZoltryToneGeneratorSetup, OneDataLoadServesTwoInstances) {
    zoltry_test::UseOwnContainer();
    std::vector<uint8_t> words = {0x34, 0x12, 0x78, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto scrambled = words;
    velmar::q9app::Q9ExApplyKeystream(scrambled.data(), scrambled.size());
    const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("q9ex.dat");
    zoltry_test::WriteFile(path, 0);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(scrambled.data(), 1, scrambled.size(), f);
    std::fclose(f);

    auto first = std::make_unique<CQ9TG>();
    EXPECT_EQ(CQ9TG::GetPcmData(), words);
    auto second = std::make_unique<CQ9TG>();
    EXPECT_EQ(CQ9TG::LoadPcmData(), 0); // already there
    // The data must outlive the instance that loaded it, as long as another one remains.
    first.reset();
    EXPECT_EQ(CQ9TG::GetPcmWords(), 10u);
    second.reset();
    EXPECT_TRUE(CQ9TG::GetPcmData().empty());
}

TEST(ZoltryToneGeneratorSetup, SampleAddressesOutsideTheDataAreRefused) {
    zoltry_test::UseOwnContainer();
    const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("q9ex.dat");
    zoltry_test::WriteFile(path, 200); // 100 words
    CQ9TG tg;
    // Of 100 words the last index is 99: 92 + 7 = 99 still fits, 93 + 7 = 100 does not.
    EXPECT_TRUE(CQ9TG::IsSampleInside(0, 10, 92));
    EXPECT_FALSE(CQ9TG::IsSampleInside(0, 10, 93)); // the interpolator reads 7 words on
    EXPECT_FALSE(CQ9TG::IsSampleInside(-1, 10, 50));
    EXPECT_FALSE(CQ9TG::IsSampleInside(0, 1 << 26, 50));
}

TEST(ZoltryToneGeneratorSetup, MissingDataFileLeavesTheDataEmpty) {
    zoltry_test::UseOwnContainer();
    CQ9TG tg;
    EXPECT_TRUE(CQ9TG::GetPcmData().empty());
    EXPECT_FALSE(CQ9TG::IsSampleInside(0, 0, 0));
}

// A data file that is a folder, a FIFO or larger than any sample address reaches is left
// unread: no wait on the FIFO, no allocation of its claimed size.
TEST(ZoltryToneGeneratorSetup, ADataFileThatIsNoFileOrTooLargeIsNotRead) {
    zoltry_test::UseOwnContainer();
    const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("q9ex.dat");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    {
        // The inner scope destroys the generator, so the next one finds no shared data and has to
        // try the file again.
        CQ9TG tg;
        EXPECT_TRUE(CQ9TG::GetPcmData().empty());
    }
    std::filesystem::remove_all(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        CQ9TG tg;
        EXPECT_TRUE(CQ9TG::GetPcmData().empty());
    }
    std::filesystem::remove_all(path);
    zoltry_test::WriteFile(path, 0);
    // Two bytes are one sample word, so this is the smallest whole-word size above the limit.
    std::filesystem::resize_file(path, CQ9TG::kMaxPcmBytes + 2); // sparse: no disk used
    {
        CQ9TG tg;
        EXPECT_TRUE(CQ9TG::GetPcmData().empty());
    }
    std::filesystem::remove_all(path);
}
