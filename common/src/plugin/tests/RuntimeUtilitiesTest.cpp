/*
 * Covers UUID generation and formatting, a scope guard for the floating-point modes that flush
 * denormals to zero, and the number that names the processor family. The modes are state that
 * outlives a statement or a test, so the fixture clears both flags before each denormal test.
 * Those tests then watch the modes in two ways, by reading the flags and by a multiplication whose
 * result is denormal.
 */
#include "plugin/DenormalFrame.h"
#include "plugin/ProcessorFeatures.h"
#include "plugin/uuidgen_k.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <set>

namespace math = velmar::ostin::core::math;
using velmar::ostin::uuidgen_k;

namespace {

bool isVersion4(const uuidgen_k::value_type& uuid) {
    // The version is the upper half of byte 6, and the variant is the top two bits of byte 8. For
    // example 0x4B passes the first test, and 0x9C passes the second because 0x9C & 0xC0 is 0x80.
    return (uuid[6] & 0xF0) == 0x40 && (uuid[8] & 0xC0) == 0x80;
}

TEST(UuidTest, GeneratorsDrawDistinctVersion4Uuids) {
    uuidgen_k first;
    uuidgen_k second;
    std::set<uuidgen_k::value_type> seen;
    for (int i = 0; i < 64; ++i) {
        // Both generators and the static call feed one set, so all 192 values must differ; two
        // generators that started from the same state would repeat each other.
        for (const auto& uuid : {first(), second(), uuidgen_k::one()}) {
            EXPECT_TRUE(isVersion4(uuid)) << uuidgen_k::toString(uuid);
            EXPECT_TRUE(seen.insert(uuid).second) << "repeated " << uuidgen_k::toString(uuid);
        }
    }
}

TEST(UuidTest, TextFormIsUpperCaseEightFourFourFourTwelve) {
    EXPECT_EQ(uuidgen_k::toString({}), "00000000-0000-0000-0000-000000000000");
    uuidgen_k::value_type bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0xA0 + i);
    EXPECT_EQ(uuidgen_k::toString(bytes), "A0A1A2A3-A4A5-A6A7-A8A9-AAABACADAEAF");
}

// Half of the smallest normal float: a denormal unless flushed.
float halfOfSmallestNormal() {
    // volatile forces the multiplication to happen at run time; a product folded during
    // compilation would not see the modes set by the tests.
    volatile float smallest = FLT_MIN;
    volatile float half = 0.5f;
    return smallest * half;
}

class DenormalFrameTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running at all. Otherwise both flags start cleared,
    // so the later checks for false prove that a guard restored them.
    void SetUp() override {
        if (!math::is_sse2_available() || !math::is_avx2_available())
            GTEST_SKIP() << "the processor offers no denormal modes";
        math::DenormalFrame::Set_SSE1_FTZ(false);
        math::DenormalFrame::Set_SSE3_DAZ(false);
    }
};

TEST_F(DenormalFrameTest, FlushesInsideTheGuardAndRestoresAfter) {
    EXPECT_NE(halfOfSmallestNormal(), 0.0f);
    {
        // The argument says whether denormals are allowed, so false turns both flags on until the
        // block ends.
        math::DenormalFrame frame(false);
        EXPECT_TRUE(math::DenormalFrame::Get_SSE1_FTZ());
        EXPECT_TRUE(math::DenormalFrame::Get_SSE3_DAZ());
        EXPECT_EQ(halfOfSmallestNormal(), 0.0f);
    }
    EXPECT_FALSE(math::DenormalFrame::Get_SSE1_FTZ());
    EXPECT_FALSE(math::DenormalFrame::Get_SSE3_DAZ());
    EXPECT_NE(halfOfSmallestNormal(), 0.0f);
}

TEST_F(DenormalFrameTest, NestedGuardsRestoreInReverseOrder) {
    {
        math::DenormalFrame flush(false);
        {
            math::DenormalFrame allow(true);
            EXPECT_FALSE(math::DenormalFrame::Get_SSE1_FTZ());
            EXPECT_NE(halfOfSmallestNormal(), 0.0f);
            {
                // Modes already as asked: nothing is changed or restored.
                math::DenormalFrame again(true);
            }
            EXPECT_FALSE(math::DenormalFrame::Get_SSE1_FTZ());
        }
        // The end of the inner guard brings back what the outer one had set, not the cleared state
        // from the fixture.
        EXPECT_TRUE(math::DenormalFrame::Get_SSE1_FTZ());
        EXPECT_TRUE(math::DenormalFrame::Get_SSE3_DAZ());
        EXPECT_EQ(halfOfSmallestNormal(), 0.0f);
    }
    EXPECT_FALSE(math::DenormalFrame::Get_SSE1_FTZ());
    EXPECT_FALSE(math::DenormalFrame::Get_SSE3_DAZ());
}

TEST(ProcessorFeaturesTest, VectorTypeNamesTheProcessorsFamily) {
#if defined(__x86_64__)
    EXPECT_EQ(math::vector_type(), math::is_avx2_available() ? 4 : 3);
#elif defined(__aarch64__)
    EXPECT_EQ(math::vector_type(), 2);
#endif
}

} // namespace
