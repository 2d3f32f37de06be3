/*
 * Tests block compression and decompression with LZ4, mostly on a stored initial performance. One
 * test checks a full round trip, two make decompression fail through a wrong expected size or a
 * shortened input, and the last asks for an algorithm that cannot encode. Captured stderr is
 * compared exactly, so the message text and how often it appears are part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/BrenikBlockCompression.h"
#include "engine/BrenikRecords.h"

using namespace velmar::brenik;

namespace {

std::unique_ptr<progbrenik> storedPerformance() {
    auto p = std::make_unique<progbrenik>();
    MakeInitStoredPerformance(*p, PlaceholderPatch());
    return p;
}

} // namespace

TEST(BrenikBlockCompression, PerformanceRoundTripsSilently) {
    auto performance = storedPerformance();
    unsigned long length = 12345;
    // Capture starts before compression and ends after decompression, so both calls must stay
    // silent.
    testing::internal::CaptureStderr();
    // The returned buffer belongs to the caller; the array form of unique_ptr releases it with
    // delete[].
    std::unique_ptr<unsigned char[]> block(doBlockCompression2(reinterpret_cast<unsigned char*>(performance.get()),
                                                               sizeof(progbrenik), length, COMPRESSION_LZ4));
    ASSERT_TRUE(block);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, sizeof(progbrenik) / 10); // mostly zeros

    auto decoded = std::make_unique<progbrenik>();
    EXPECT_TRUE(doBlockDecompression(block.get(), length, reinterpret_cast<unsigned char*>(decoded.get()),
                                     sizeof(progbrenik), COMPRESSION_LZ4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Compares raw bytes, padding included, not field by field.
    EXPECT_EQ(std::memcmp(decoded.get(), performance.get(), sizeof(progbrenik)), 0);
}

TEST(BrenikBlockCompression, ExpectedLengthOneTooLargeSaysSomethingWrongOnce) {
    auto performance = storedPerformance();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> block(doBlockCompression2(reinterpret_cast<unsigned char*>(performance.get()),
                                                               sizeof(progbrenik), length, COMPRESSION_LZ4));
    // One byte more than the data decodes to, so decompression comes up one short of the expected
    // size and must report failure. The 0x5A fill makes a write to that extra byte visible.
    std::vector<unsigned char> destination(sizeof(progbrenik) + 1, 0x5A);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(doBlockDecompression(block.get(), length, destination.data(), destination.size(), COMPRESSION_LZ4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "something wrong\n");
    // The decoded bytes are there and the last byte keeps what the caller put in it.
    EXPECT_EQ(std::memcmp(destination.data(), performance.get(), sizeof(progbrenik)), 0);
    EXPECT_EQ(destination.back(), 0x5A);
}

TEST(BrenikBlockCompression, DamagedBlockFailsAndKeepsTheCallersFill) {
    auto performance = storedPerformance();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> block(doBlockCompression2(reinterpret_cast<unsigned char*>(performance.get()),
                                                               sizeof(progbrenik), length, COMPRESSION_LZ4));
    std::vector<unsigned char> destination(sizeof(progbrenik), 0x11);
    testing::internal::CaptureStderr();
    // The block itself is intact; passing half its length cuts the stream off early. Only the last
    // destination byte is checked afterwards, since earlier ones may already hold decoded data.
    EXPECT_FALSE(doBlockDecompression(block.get(), length / 2, destination.data(), destination.size(),
                                      COMPRESSION_LZ4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "something wrong\n");
    EXPECT_EQ(destination.back(), 0x11);
}

TEST(BrenikBlockCompression, CoderFailureGivesAnEmptyBlock) {
    unsigned char byte = 7;
    // Starts nonzero so that the 0 expected below can only come from the call.
    unsigned long length = 99;
    // The platform coder provides LZ4 only: another algorithm encodes nothing.
    std::unique_ptr<unsigned char[]> block(doBlockCompression2(&byte, 1, length, compression_algorithm(0x101)));
    // Failure still returns a non-null buffer, so callers must look at the length, not the
    // pointer, to detect it.
    ASSERT_TRUE(block);
    EXPECT_EQ(length, 0u);
}
