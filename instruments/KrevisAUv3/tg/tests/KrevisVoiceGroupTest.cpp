/*
 * Checks the voice group's mix kernel one sample per call, then the voice counter that engines
 * share and the allocator that cuts one block into slices. The kernel tests start from groups
 * whose ramps already rest, change only what they examine and write the lane inputs by hand, so no
 * sample storage is needed. Each kernel call returns one stereo sample and leaves the advanced
 * ramps, filter states and peaks in the group, where the tests read them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "tg/BastelSharedVoiceCounter.h"
#include "tg/KrevisVoiceGroup.h"
#include "tg/KrevisWorkMemory.h"

using namespace velmar::pellux::plugin;

namespace {

void setRamp(KrevisRamp& ramp, float value, float target, float increment) {
    for (int l = 0; l < 4; ++l) {
        ramp.value[l] = value;
        ramp.target[l] = target;
        ramp.increment[l] = increment;
    }
}

// Bit l of the mask makes lane l sound. The left and right gains differ so that swapped channels
// would show up.
KrevisVoiceGroup playingGroup(uint32_t mask) {
    KrevisVoiceGroup g;
    g.activeMask = mask;
    setRamp(g.cutoff, 0.2f, 0.2f, 0.0f);
    setRamp(g.drive, 1.0f, 1.0f, 0.0f);
    setRamp(g.damping, 0.3f, 0.3f, 0.0f);
    setRamp(g.amplitude, 1.0f, 1.0f, 0.0f);
    setRamp(g.leftGain, 0.5f, 0.5f, 0.0f);
    setRamp(g.rightGain, 0.25f, 0.25f, 0.0f);
    return g;
}

} // namespace

// The step adds the increment and stops at the target once the sum reaches or passes it: 0.9 +
// 0.25 is cut to 1.0. The sign of the increment alone decides what counts as passed, so a rising
// ramp with its target below goes there at once: 0.5 + 0.25 is already beyond 0.2.
TEST(KrevisVoiceGroup, RampStopsAtItsTargetInTheDirectionOfItsIncrement) {
    struct Case {
        float value, target, increment, expected;
    } cases[] = {
        {0.0f, 1.0f, 0.25f, 0.25f}, {0.9f, 1.0f, 0.25f, 1.0f},  {0.5f, 0.2f, 0.25f, 0.2f}, // target below: jumps
        {0.5f, 0.0f, -0.25f, 0.25f}, {0.1f, 0.0f, -0.25f, 0.0f}, {0.5f, 0.9f, -0.25f, 0.9f},
        {0.5f, 0.9f, 0.0f, 0.5f}, // no increment holds
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(KrevisRampStep(c.value, c.target, c.increment), c.expected) << c.value << " " << c.target;

    // The vector kernel steps its ramps by the same rule.
    KrevisVoiceGroup g = playingGroup(0xF);
    // The first four cases go one to a lane, so rising and falling ramps are stepped together in a
    // single call.
    for (int l = 0; l < 4; ++l) {
        g.drive.value[l] = cases[l].value;
        g.drive.target[l] = cases[l].target;
        g.drive.increment[l] = cases[l].increment;
    }
    float left = 0, right = 0;
    KrevisMixGroups(&g, 1, left, right);
    for (int l = 0; l < 4; ++l)
        EXPECT_FLOAT_EQ(g.drive.value[l], cases[l].expected);
}

TEST(KrevisVoiceGroup, VectorKernelEqualsTheScalarOneOverAPhrase) {
    // All lanes sounding, lanes 0 and 2 only, and an empty group.
    KrevisVoiceGroup a[3] = {playingGroup(0xF), playingGroup(0x5), playingGroup(0x0)};
    for (int g = 0; g < 3; ++g)
        for (int l = 0; l < 4; ++l) {
            // The cutoff starts at 0.2 and rises, so lanes 0 to 2, with targets below that, jump
            // on the first sample.
            a[g].cutoff.target[l] = 0.05f * float(l + 1);
            a[g].cutoff.increment[l] = 0.001f * float(l + 1);
            a[g].leftGain.target[l] = 0.0f;
            // From 0.5 this takes about 1,667 samples to reach 0, so the 2,000 samples cover both
            // the moving and the resting gain.
            a[g].leftGain.increment[l] = -0.0003f;
        }
    KrevisVoiceGroup b[3];
    // Copied after the ramps are set, so both kernels start from identical bytes.
    std::memcpy(static_cast<void*>(b), a, sizeof a);
    for (int i = 0; i < 2000; ++i) {
        // The inputs are repeatable and stay within -2.0 to 2.0. At i = 0, lane 1 of group 0 gets
        // (11 - 20) / 10 = -0.9.
        for (int g = 0; g < 3; ++g)
            for (int l = 0; l < 4; ++l)
                a[g].input[l] = b[g].input[l] = float(((i * 37 + l * 11 + g * 5) % 41) - 20) / 10.0f;
        float la = 0, ra = 0, lb = 0, rb = 0;
        KrevisMixGroups(a, 3, la, ra);
        KrevisMixGroupsScalar(b, 3, lb, rb);
        // Exact equality, not a tolerance: both kernels have to round alike, so a reordered sum or
        // a multiply-add fused in just one of them can fail here.
        ASSERT_EQ(la, lb) << i;
        ASSERT_EQ(ra, rb) << i;
    }
    EXPECT_EQ(std::memcmp(a[0].peak, b[0].peak, sizeof a[0].peak), 0);
    // Group 1 has silent lanes, so this also compares filter states that never reach the output.
    EXPECT_EQ(std::memcmp(a[1].low, b[1].low, sizeof a[1].low), 0);
}

TEST(KrevisVoiceGroup, OneActiveLaneIsAllThatSoundsWhileTheOthersStillAdvance) {
    KrevisVoiceGroup g = playingGroup(0x4);
    for (int l = 0; l < 4; ++l)
        g.input[l] = 0.5f;
    float left = 0, right = 0;
    KrevisMixGroups(&g, 1, left, right);
    // Lane 2 alone: its low output times each gain.
    EXPECT_NE(g.low[2], 0.0f);
    // The amplitude is 1, so it drops out of the product.
    EXPECT_FLOAT_EQ(left, 0.5f * g.low[2]);
    EXPECT_FLOAT_EQ(right, 0.25f * g.low[2]);
    for (int l : {0, 1, 3}) {
        // All four lanes have the same input and coefficients, so equal states show that the mask
        // does not gate the filter. It does gate the peak, which stays 0.
        EXPECT_EQ(g.low[l], g.low[2]) << "filter states of silent lanes advance";
        EXPECT_EQ(g.peak[l], 0.0f);
    }
    EXPECT_GT(g.peak[2], 0.0f);
    // No groups, no output.
    KrevisMixGroups(nullptr, 0, left, right);
    // Both variables still held the previous call's output, so 0 shows that the kernel overwrites
    // its outputs instead of adding to them.
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
}

TEST(KrevisVoiceGroup, ZeroCutoffHoldsTheFilterAndThePeakDecays) {
    KrevisVoiceGroup g = playingGroup(0xF);
    setRamp(g.cutoff, 0.0f, 0.0f, 0.0f);
    for (int l = 0; l < 4; ++l) {
        g.low[l] = 0.3f;
        g.band[l] = 0.1f;
        // Loud enough to move the filter states if the cutoff let any of it in.
        g.input[l] = 0.9f;
        g.peak[l] = 1.0f;
    }
    for (int i = 0; i < 100; ++i) {
        float left = 0, right = 0;
        KrevisMixGroups(&g, 1, left, right);
        ASSERT_EQ(g.low[0], 0.3f);
        ASSERT_EQ(g.band[0], 0.1f);
    }
    // The peak falls by 0.9998434 a sample until the output takes over.
    float expected = 1.0f;
    // After 100 samples the peak is still about 0.984, well above the held output of 0.3, so only
    // the decay is measured.
    for (int i = 0; i < 100; ++i)
        expected *= 0.9998434f;
    EXPECT_FLOAT_EQ(g.peak[0], expected);
}

TEST(KrevisVoiceGroup, FilterStaysBoundedForAnyCoefficient) {
    KrevisVoiceGroup g = playingGroup(0xF);
    setRamp(g.cutoff, 1e6f, 1e6f, 0.0f);
    setRamp(g.drive, 50.0f, 50.0f, 0.0f);
    for (int i = 0; i < 500; ++i) {
        for (int l = 0; l < 4; ++l)
            g.input[l] = (i & 1) ? 1.0f : -1.0f;
        float left = 0, right = 0;
        KrevisMixGroups(&g, 1, left, right);
        // Four lanes at a left gain of 0.5 reach 2.0 when each gives 1.0. A NaN fails this
        // comparison too.
        ASSERT_LE(std::fabs(left), 2.0f);
    }
}

TEST(KrevisSharedVoiceCounter, EnginesOfOneProcessShareOneCount) {
    {
        // The inner scope matters: the count starts over only once the last handle is released, so
        // both must be gone before the check for 0 below.
        auto first = BastelSharedVoiceCounter::Get();
        auto second = BastelSharedVoiceCounter::Get();
        EXPECT_EQ(first.get(), second.get());
        // Both threads add at the same time through separate handles; a lost update would leave
        // the total below 1000 + 1000 - 500.
        std::thread t([&] {
            for (int i = 0; i < 1000; ++i)
                first->Add(1);
        });
        for (int i = 0; i < 1000; ++i)
            second->Add(1);
        t.join();
        second->Subtract(500);
        EXPECT_EQ(first->Count(), 1500u);
    }
    // Both gone: the next engine starts again at 0.
    EXPECT_EQ(BastelSharedVoiceCounter::Get()->Count(), 0u);
    EXPECT_EQ(KrevisVoiceCount(), 80);
}

TEST(KrevisWorkMemory, SlicesFollowTheRequestsInOneBlock) {
    KrevisWorkMemory memory;
    float* a = nullptr;
    double* b = nullptr;
    int* c = nullptr;
    // A request only registers the address of the pointer and a length. Allocate fills the
    // pointers in, so they must still exist at that call and hold no slice before it.
    memory.Request(&a, 100);
    memory.Request(&b, 3);
    // A zero-length request is accepted alongside the others; the pointer it yields is not
    // checked.
    memory.Request(&c, 0);
    memory.Allocate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // At or after the end, not exactly at it, because aligning the doubles may leave a gap.
    EXPECT_GE(reinterpret_cast<char*>(b), reinterpret_cast<char*>(a + 100));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(double), 0u);
    // The last element reads 0, so the block is cleared before use.
    EXPECT_EQ(a[99], 0.0f);
    b[2] = 1.0;
    KrevisWorkMemory empty;
    empty.Allocate();
    EXPECT_EQ(empty.Size(), 0u);
}
