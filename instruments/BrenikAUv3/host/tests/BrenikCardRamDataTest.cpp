/*
 * Exports one bank of a fake host as a memory image and checks it at offsets worked out by hand
 * rather than taken from the exporter. Behind the 16-byte header come performances, patches,
 * wave-sequence headers, step tables, names and the bank number. The other tests hold that a
 * refused export leaves the destination untouched and that such an image is not loaded back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BrenikLibraryFake.h"
#include "host/BrenikCardRamData.h"

using namespace velmar::brenik;
using namespace velmar::brenik::testing;

TEST(BrenikCardRamData, BankImageInTheHardwareLayout) {
    BrenikLibraryFake fake;
    progbrenik& performance = fake.performance(1, 7);
    std::memcpy(performance.Name, "Ram Perf", 8);
    performance.Part[2].Delay.set(0x1234);
    performance.Part[2].Activity = 1;
    tagPATCH_BRENIK& patch = fake.patch(1, 34);
    patch.Name[0] = 'Z';
    patch.Osc[3].WaveNumExt = 9;
    tagmvblockbrenik& block = fake.waveSeq(1, 31);
    BrenikLibraryFake::nameBlock(block, "Brass Pad");
    block.Steps[127].WaveLevel = 55;

    // The 0xEE filling tells a zero the export wrote from a byte it skipped.
    std::vector<uint8_t> out(kRamDataSize, 0xEE);
    ASSERT_EQ(GetRamData(fake, 1, out.data(), int(out.size())), 164'044);
    // Bytes 4 to 7 are the total size, high byte first: 0x000280CC is 164,044.
    const uint8_t head[] = {0x4D, 0x56, 0x72, 0x61, 0x00, 0x02, 0x80, 0xCC, 0x01, 0x06, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out.data(), head, 16), 0);
    const uint8_t* perf = &out[16 + 7 * 181];
    EXPECT_EQ(std::memcmp(perf, "Ram Perf", 8), 0);
    EXPECT_EQ(perf[37 + 2 * 18 + 16], 0x12);
    EXPECT_EQ(perf[37 + 2 * 18 + 17], 0x34);
    EXPECT_EQ(perf[37 + 3 * 18], 0); // part 3 follows part 2's 18 bytes: no activity byte between
    // 16 + 50 x 181 gives 9,066, where the patches start; 35 x 426 more gives 23,976 for the
    // sequence headers.
    const uint8_t* old = &out[9'066 + 34 * 426];
    EXPECT_EQ(old[0], 'Z');
    // 90 + 3 x 84 + 83 is 425, the last byte of the patch.
    EXPECT_EQ(old[90 + 3 * 84 + 83], 9);
    EXPECT_EQ(std::memcmp(&out[23'976 + 31 * 17], &block.Header, 17), 0);
    const size_t table = 24'520 + 31 * 4'352;
    EXPECT_EQ(out[table + 127 * 17 + 14], 55);
    // 128 steps of 17 bytes fill 2,176 bytes; the rest of each table must be zero.
    for (size_t i = 128 * 17; i < 4'352; ++i)
        ASSERT_EQ(out[table + i], 0) << i;
    // Names are cut to seven characters and a zero.
    EXPECT_EQ(std::memcmp(&out[163'784 + 31 * 8], "Brass P\0", 8), 0);
    EXPECT_EQ(out[164'040], 1);
    EXPECT_EQ(out[164'041] | out[164'042] | out[164'043], 0);
    EXPECT_EQ(CheckRamData(out.data(), out.size()), 164'044);
}

TEST(BrenikCardRamData, UnusableDestinationsAndBanksWriteNothing) {
    BrenikLibraryFake fake;
    // The extra byte shows a write past the end.
    std::vector<uint8_t> out(kRamDataSize + 1, 0xEE);
    EXPECT_EQ(GetRamData(fake, 3, out.data(), int(out.size())), 0);
    EXPECT_EQ(GetRamData(fake, -1, out.data(), int(out.size())), 0);
    EXPECT_EQ(GetRamData(fake, 0, out.data(), int(kRamDataSize - 1)), 0);
    EXPECT_EQ(GetRamData(fake, 0, nullptr, int(out.size())), 0);
    // Record 113 is index 13 of bank 2, which the message counts from 1 as performance 14. The
    // performances before it must not have been written either.
    fake.undecodable = 2 * 50 + 13;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetRamData(fake, 2, out.data(), int(out.size())), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("performance 14"), std::string::npos);
    for (uint8_t byte : out)
        ASSERT_EQ(byte, 0xEE);
    EXPECT_EQ(GetRamData(fake, 0, out.data(), int(out.size())), 164'044);
    EXPECT_EQ(out[kRamDataSize], 0xEE);
}

TEST(BrenikCardRamData, HeaderCheckAndLoadingRefused) {
    BrenikLibraryFake fake;
    std::vector<uint8_t> image(kRamDataSize);
    ASSERT_EQ(GetRamData(fake, 0, image.data(), int(image.size())), 164'044);
    EXPECT_EQ(CheckRamData(image.data(), 16), 164'044);
    EXPECT_EQ(CheckRamData(image.data(), 15), 0);
    EXPECT_EQ(CheckRamData(nullptr, 16), 0);
    image[15] = 1;
    EXPECT_EQ(CheckRamData(image.data(), image.size()), 0);
    EXPECT_EQ(SetRamData(0, image.data(), image.size()), 0);
    EXPECT_EQ(GetRamDataHeaderSize(), 16);
    EXPECT_TRUE(fake.log.empty());
}
