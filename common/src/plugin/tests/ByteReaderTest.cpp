/*
 * Writes values with ByteWriter and reads them back with ByteReader, which walks a buffer by a
 * position and reports each read as true or false. A read that does not fit leaves the output and
 * the position alone and makes later reads fail too, so a caller can chain reads or check ok() at
 * the end. Counts near the size_t limit and a null buffer are covered as well.
 */
#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using velmar::pelk::ByteReader;
using velmar::pelk::ByteWriter;

TEST(ByteReaderTest, ReadsWhatTheWriterWroteInLittleEndianOrder) {
    ByteWriter w;
    w.writeU32(0x11223344u);
    w.writeI32(-2);
    w.writeU64(0x0102030405060708ull);
    w.writeF32(-1.5f);
    w.writeBytes("ab", 2);

    const std::vector<uint8_t> expectedHead = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF,
                                               0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    ASSERT_EQ(w.size(), 16u + 4u + 2u);
    EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), w.bytes().begin()));

    ByteReader r(w.bytes().data(), w.size());
    uint32_t u = 0;
    int32_t i = 0;
    uint64_t q = 0;
    float f = 0;
    char s[2] = {};
    EXPECT_TRUE(r.readU32(u) && r.readI32(i) && r.readU64(q) && r.readF32(f) && r.readBytes(s, 2));
    EXPECT_EQ(u, 0x11223344u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(q, 0x0102030405060708ull);
    EXPECT_EQ(f, -1.5f);
    EXPECT_EQ(std::string(s, 2), "ab");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_TRUE(r.ok());
}

TEST(ByteReaderTest, NeverReadsPastTheEndAndStaysFailed) {
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ByteReader r(bytes, sizeof bytes);
    uint32_t u = 0;
    ASSERT_TRUE(r.readU32(u));

    uint32_t untouched = 0xDEADBEEF;
    EXPECT_FALSE(r.readU32(untouched));
    EXPECT_EQ(untouched, 0xDEADBEEFu);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.position(), 4u);

    // The two bytes that are there are not handed out after a failure.
    uint8_t b = 0;
    EXPECT_FALSE(r.readU8(b));
}

TEST(ByteReaderTest, HugeCountsDoNotWrapAround) {
    const uint8_t bytes[8] = {};
    // After skip(4), adding the count to the position would wrap: 4 + max gives 3 and 4 + (max -
    // 3) gives 0, both within the 8 bytes. The count has to be held against the 4 bytes left
    // instead.
    for (size_t count :
         {size_t(9), std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max() - 3}) {
        ByteReader r(bytes, sizeof bytes);
        ASSERT_TRUE(r.skip(4));
        const uint8_t* view = nullptr;
        EXPECT_FALSE(r.skip(count)) << count;
        // A fresh reader is needed, because one that has failed stays failed.
        ByteReader r2(bytes, sizeof bytes);
        ASSERT_TRUE(r2.skip(4));
        EXPECT_FALSE(r2.readView(view, count)) << count;
        EXPECT_EQ(view, nullptr);
    }
}

TEST(ByteReaderTest, NullDataIsEmpty) {
    // With null data the given size of 100 counts as 0, and a skip of nothing still succeeds.
    ByteReader r(static_cast<const uint8_t*>(nullptr), 100);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_TRUE(r.skip(0));
    uint8_t b = 0;
    EXPECT_FALSE(r.readU8(b));
}
