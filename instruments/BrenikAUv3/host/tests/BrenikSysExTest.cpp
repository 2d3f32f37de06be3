/*
 * Runs the SysEx parser on messages built by sysExMessage: the known function codes, checksum,
 * header bytes, cut-off input, buffers with several messages and the decoding of nibbles. The
 * rejection tests start from a valid message and spoil one thing, so a failure points to one
 * check.
 */
#include <gtest/gtest.h>

#include "BrenikSysExMessages.h"
#include "host/BrenikSysEx.h"

using namespace velmar::brenik;
using namespace velmar::brenik::testing;

TEST(BrenikSysEx, SixteenFunctionCodesHaveTheirSizesHeadersAndKinds) {
    // size counts the whole message from F0 to F7: header, two bytes per data byte, checksum and
    // F7. For 0x5C that is 5 + 2 x 20 + 2 = 47.
    struct Row {
        uint8_t function;
        unsigned size, header;
        int type;
    };
    const Row rows[] = {
        {0x40, 861, 7, 2},     {0x49, 371, 7, 4},  {0x4C, 29'828, 6, 3}, {0x4D, 18'108, 6, 5},
        {0x50, 134'609, 5, 0}, {0x51, 75, 5, 6},   {0x54, 17'576, 6, 1}, {0x55, 2'761, 5, 10},
        {0x5A, 297, 5, 9},     {0x5C, 47, 5, 7},   {0x5D, 521, 5, 13},   {0x5E, 2'761, 5, 11},
        {0x5F, 521, 5, 14},    {0x60, 521, 5, 15}, {0x61, 25, 5, 8},     {0x62, 7'563, 5, 12}};
    int valid = 0;
    // An int counter, since a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int function = 0; function < 256; ++function)
        valid += SysExFormat(uint8_t(function)).type != kBrenikSysExNone;
    EXPECT_EQ(valid, 16);
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.function));
        const Bytes m = sysExMessage(row.function);
        ASSERT_EQ(m.size(), row.size);
        EXPECT_EQ(SysExFormat(row.function).header, row.header);
        unsigned size = 0;
        EXPECT_EQ(CheckSysExSize(m.data(), m.size(), &size), row.type);
        EXPECT_EQ(size, row.size);
    }
}

TEST(BrenikSysEx, ChecksumIsTheSevenBitSumOfTheNibbles) {
    Bytes m = sysExMessage(0x5C, {0x12, 0x7F, 0xFF});
    // Nibbles 2 1, F 7, F F: 2 + 1 + 15 + 7 + 15 + 15 = 55.
    EXPECT_EQ(m[45], 55);
    // Starting from 99 shows that a rejected message sets the size to 0 instead of leaving it.
    unsigned size = 99;
    m[45] = 56;
    EXPECT_EQ(CheckSysExSize(m.data(), m.size(), &size), kBrenikSysExNone);
    EXPECT_EQ(size, 0u);
    m[45] = 54;
    EXPECT_EQ(CheckSysExSize(m.data(), m.size(), &size), kBrenikSysExNone);
}

TEST(BrenikSysEx, HeaderBytesAreCheckedAndTheChannelIsFree) {
    const Bytes good = sysExMessage(0x5C);
    unsigned size = 0;
    EXPECT_EQ(CheckSysExSize(sysExMessage(0x5C, {}, 0, 0, 0x0F).data(), 47, &size), kBrenikSysExController);
    struct Change {
        size_t at;
        uint8_t value;
    };
    // The checksum covers only what follows the header, so changes at 0 to 4 leave it valid and
    // must be caught on their own. In byte 2 the high nibble 3 is fixed; the low one is the
    // channel.
    for (const Change& c :
         {Change{0, 0xF1}, Change{1, 0x43}, Change{2, 0x40}, Change{2, 0x20}, Change{3, 0x29},
          Change{4, 0x41}, Change{4, 0x3F}, Change{4, 0x63}, Change{46, 0xF0}}) {
        Bytes m = good;
        m[c.at] = c.value;
        EXPECT_EQ(CheckSysExSize(m.data(), m.size(), &size), kBrenikSysExNone) << c.at << " " << int(c.value);
    }
}

TEST(BrenikSysEx, SizeIsCheckedAgainstWhatRemainsBeforeTheEndIsRead) {
    const Bytes m = sysExMessage(0x40);
    // Nothing at all, no function byte yet, the function byte as the last one, and one byte short
    // of 861.
    for (size_t cut : {size_t(0), size_t(4), size_t(5), size_t(860)}) {
        // An exact-size copy: any read past it is caught by the address sanitizer.
        const Bytes part(m.begin(), m.begin() + long(cut));
        unsigned size = 1;
        EXPECT_EQ(CheckSysExSize(cut ? part.data() : nullptr, cut, &size), kBrenikSysExNone);
        EXPECT_EQ(size, 0u);
    }
}

TEST(BrenikSysEx, BuffersListTheirMessagesOneAfterTheOther) {
    std::vector<BrenikSysExRecord> records;
    const Bytes controller = sysExMessage(0x5C);
    EXPECT_EQ(GetMvSysExType(controller.data(), controller.size(), records), kBrenikSysExController);
    EXPECT_EQ(records, (std::vector<BrenikSysExRecord>{{kBrenikSysExController, 0u, 47u}}));

    records.clear();
    const Bytes two = controller + sysExMessage(0x40, {}, 1, 3);
    EXPECT_EQ(GetMvSysExType(two.data(), two.size(), records), kBrenikSysExMultiple);
    EXPECT_EQ(records, (std::vector<BrenikSysExRecord>{{kBrenikSysExController, 0u, 47u},
                                                       {kBrenikSysExPatch, 47u, 861u}}));

    records.clear();
    // The tail starts like a 0x40 message but has 8 of its 861 bytes: it adds no record, and the
    // result stays the single type.
    const Bytes garbage = controller + Bytes{0xF0, 0x42, 0x30, 0x28, 0x40, 1, 2, 3};
    EXPECT_EQ(GetMvSysExType(garbage.data(), garbage.size(), records), kBrenikSysExController);
    EXPECT_EQ(records.size(), 1u);

    records.clear();
    Bytes bad = controller;
    bad[45] ^= 1;
    EXPECT_EQ(GetMvSysExType(bad.data(), bad.size(), records), kBrenikSysExNone);
    EXPECT_EQ(GetMvSysExType(nullptr, 0, records), kBrenikSysExNone);
    EXPECT_TRUE(records.empty());
}

TEST(BrenikSysEx, DataDecodesLowNibbleFirstAfterItsChecksum) {
    const Bytes m = sysExMessage(0x61, {0xA5, 0x3C, 0x00, 0xFF});
    uint8_t out[9] = {};
    // The pointer skips the 5 header bytes; 25 - 5 - 2 = 18 nibbles remain, which make 9 bytes.
    ASSERT_TRUE(LoadSysExData(m.data() + 5, out, 9));
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0x3C);
    EXPECT_EQ(out[3], 0xFF);
    // The length must end exactly at the checksum and F7.
    uint8_t untouched[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Length 8 would put the checksum at 5 + 16 = 21, but it lies at 23.
    EXPECT_FALSE(LoadSysExData(m.data() + 5, untouched, 8));
    EXPECT_EQ(untouched[0], 1);
}
