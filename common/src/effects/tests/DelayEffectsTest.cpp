/*
 * Checks two delay effects at two levels: the integer targets computed from time, feedback and
 * tempo, and the echoes heard when an impulse or loud signal is rendered. Target tests need no
 * delay memory and query the effect directly, while rendering tests first go through prepare,
 * which registers the effect with a memory manager, and then processAll, which works in place.
 * Echo positions and signs are read from the buffers with firstNonZero.
 */
#include "effects/CadrixFxBpmSyncDelay.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxShortDelay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;

namespace {

struct DelayStereo {
    explicit DelayStereo(size_t frames) : left(frames), right(frames) {}
    int16_t** io() {
        ptrs[0] = left.data();
        ptrs[1] = right.data();
        return ptrs;
    }
    std::vector<int16_t> left, right;
    int16_t* ptrs[2] = {};
};

// Registers the effect with its own memory manager and brings it to the state
// a slot switch leaves it in, with the glides jumping.
template <class Fx> void prepare(Fx& fx, CadrixFxMemoryManager& memory, int32_t edit1, int32_t edit2) {
    // In the tests the manager is declared before the effect, so it is destroyed after it.
    memory.addMemoryUser(&fx);
    fx.Reset();
    fx.SetParameter(2, edit1);
    fx.SetParameter(3, edit2);
    fx.UpdateTimeConstants(true);
}

// Processes a block in slices no longer than a slot block.
void processAll(CadrixFx& fx, DelayStereo& s) {
    // The last slice takes the remainder: 5522 samples run as 4096 and then 1426. Effect state
    // carries over, so echoes cross the slice borders.
    for (size_t done = 0; done < s.left.size(); done += 4096) {
        int16_t* io[2] = {s.left.data() + done, s.right.data() + done};
        fx.Process(io, static_cast<uint32_t>(std::min<size_t>(4096, s.left.size() - done)));
    }
}

// Returns v.size() when nothing sounds, so a missing echo shows up as a position past the end and
// fails the distance checks.
size_t firstNonZero(const std::vector<int16_t>& v, size_t from) {
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] != 0)
            return i;
    return v.size();
}

} // namespace

TEST(ShortDelay, FeedbackLimitHoldsItsRowsAndFallsSmoothly) {
    const std::pair<int32_t, int32_t> rows[] = {{0, 30720},   {63, 30720},  {64, 30718}, {75, 30557},
                                                {89, 29959},  {105, 28735}, {127, 26112}};
    for (const auto& [v, limit] : rows)
        EXPECT_EQ(CadrixFxShortDelay::kFeedbackLimit[v], limit) << v;
    // Starts at 64 to include the step from the flat part. The average fall from 30720 to 26112 is
    // 72 per row, so a limit of 160 catches a jump between the rows pinned above.
    for (int v = 64; v < 128; ++v) {
        const int32_t fall = CadrixFxShortDelay::kFeedbackLimit[v - 1] - CadrixFxShortDelay::kFeedbackLimit[v];
        EXPECT_GE(fall, 0) << v;
        EXPECT_LE(fall, 160) << v;
    }
}

TEST(ShortDelay, TargetsFollowTimeAndFeedback) {
    struct Case {
        int32_t time, feedback, delay, fb;
    };
    // Time 0 still gives a delay of 2. The feedback comes out one below the table row for its
    // time, as 26112 * 32767 >> 15 is 26111; the third delay works out to 4160.
    const Case cases[] = {
        {0, 0, 2, 0},
        {127, 127, 16382, 26111}, // 26112/32768 of the line, about 0.8
        {64, 127, 16383 * 8322 >> 15, 30717},
    };
    for (const auto& c : cases) {
        const auto t = CadrixFxShortDelay::ComputeTargets(c.time, c.feedback);
        EXPECT_EQ(t.delay, c.delay) << c.time;
        EXPECT_EQ(t.feedback, c.fb) << c.time << "/" << c.feedback;
    }
}

TEST(ShortDelay, ZeroFeedbackPassesTheInputWithinOneStep) {
    CadrixFxMemoryManager memory;
    CadrixFxShortDelay fx;
    prepare(fx, memory, 90, 0);
    DelayStereo s(2000);
    for (size_t i = 0; i < s.left.size(); ++i) {
        // The remainder runs from 0 to 65534, so samples stay within -32767..32767 and the
        // negation for the right side fits in 16 bits.
        s.left[i] = static_cast<int16_t>((i * 7919) % 65535 - 32767);
        s.right[i] = static_cast<int16_t>(-s.left[i]);
    }
    const DelayStereo dry = s;
    processAll(fx, s);
    for (size_t i = 0; i < s.left.size(); ++i) {
        ASSERT_LE(std::abs(s.left[i] - dry.left[i]), 1) << i;
        ASSERT_LE(std::abs(s.right[i] - dry.right[i]), 1) << i;
    }
}

TEST(ShortDelay, EchoesAtItsDelayAndDiesOutToZero) {
    CadrixFxMemoryManager memory;
    CadrixFxShortDelay fx;
    prepare(fx, memory, 127, 127);
    // Room for 40 passes of the longest delay, nearly 15 seconds.
    DelayStereo s(16382 * 40);
    s.left[0] = 30000;
    s.right[0] = -30000;
    processAll(fx, s);
    // The dry impulse is lowered by half the feedback. The glide leaves the delay
    // state with a fraction, so each echo spreads over neighbouring samples
    // around 16382, carrying 26111/32768 of the previous pass.
    const auto around = [&](const std::vector<int16_t>& v, size_t at) {
        // Sums seven samples because interpolation divides an echo between neighbours but keeps
        // its total, which a single sample would not show.
        int sum = 0;
        for (size_t i = at - 3; i <= at + 3; ++i)
            sum += v[i];
        return sum;
    };
    // 26111 >> 1 is 13055, which leaves a gain of 19712 and a dry impulse of 18046. The first echo
    // is then expected to sum to about 14379.
    EXPECT_EQ(s.left[0], (32767 - (26111 >> 1)) * 30000 >> 15);
    EXPECT_NEAR(static_cast<double>(firstNonZero(s.left, 1)), 16382.0, 1.0);
    const int first = around(s.left, 16382);
    EXPECT_NEAR(first, s.left[0] * 26111 / 32768, 4);
    EXPECT_NEAR(around(s.left, 2 * 16382), first * 26111 / 32768, 6);
    // The right side was fed a negative impulse, so a negative echo shows that the sign is kept.
    EXPECT_LT(around(s.right, 16382), 0);
    // Every recirculation shrinks the value, so the line falls silent.
    EXPECT_EQ(s.left[39 * 16382], 0);
    // The negative side needs its own check: an arithmetic shift rounds down, so a plain v * 26111
    // >> 15 would hold -1 at -1 for ever.
    EXPECT_EQ(s.right[39 * 16382], 0);
}

TEST(ShortDelay, ResetEventClearsTheLineAtItsFrame) {
    CadrixFxMemoryManager memory;
    CadrixFxShortDelay fx;
    prepare(fx, memory, 0, 127); // 2-sample echo
    DelayStereo s(64);
    s.left[0] = 20000;
    SorvikDspEvent reset;
    reset.type = SorvikDspEvent::kTypeReset;
    reset.frameOffset = 10;
    fx.ProcessEvents(&reset);
    processAll(fx, s);
    // With echoes about every 2 samples, the one near 8 is the last before the reset at 10.
    EXPECT_NE(s.left[8], 0);
    for (size_t i = 10; i < 64; ++i)
        EXPECT_EQ(s.left[i], 0) << i;
}

TEST(BpmDelay, DelayFollowsTempoAndDivisionWithinTheLine) {
    struct Case {
        int32_t tempo, edit1, delay;
        const char* why;
    };
    // Tempo is in tenths of a BPM and the fraction is dropped, so 15 counts as 1 and 5 as 0. A
    // quarter at 120 is 44100 * 60 / 120 = 22050 samples and 1/64 is a sixteenth of that, 1378. At
    // 30 a whole note would take 352800, so a shorter division that fits is used.
    const Case cases[] = {
        {1200, 0, 1378, "1/64 at 120"},
        {1200, 64, 16537, "3/16 at 120"},
        {1200, 72, 22050, "1/4 at 120"},
        {1200, 127, 88200, "1/1 at 120"},
        {300, 127, 117600, "1/1 does not fit at 30: 1/3"},
        {1259, 72, 21168, "125.9 is taken as 125"},
        {4000, 127, 26460, "1/1 at 400"},
        {20, 0, 82687, "2 bpm: only 1/64 fits"},
        {15, 127, CadrixFxBpmSyncDelay::kMaxDelay, "1 bpm: bounded by the line"},
        {5, 127, 0, "no tempo: no delay"},
        {-1200, 72, 0, "negative tempo: no delay"},
    };
    for (const auto& c : cases) {
        CadrixFxBpmSyncDelay fx;
        fx.SetParameter(2, c.edit1);
        fx.SetTempo(c.tempo);
        EXPECT_EQ(fx.GetDelayTarget(), c.delay) << c.why;
    }
    CadrixFxBpmSyncDelay fx;
    fx.SetTempo(300);
    EXPECT_EQ(fx.GetMaxDivision(), 9);
    EXPECT_EQ(fx.GetBpm(), 30);
}

TEST(BpmDelay, FeedbackLowersTheInputAndLongDivisions) {
    CadrixFxBpmSyncDelay fx;
    EXPECT_EQ(fx.GetInputGainTarget(), 32767);
    EXPECT_EQ(fx.GetFeedbackTarget(), 0);
    fx.SetParameter(3, 127);
    // Feedback becomes 29489 and half of it, 14744, is taken off the input gain, leaving 18023.
    const int64_t k0 = int64_t{29490} * 32767;
    EXPECT_EQ(fx.GetFeedbackTarget(), k0 >> 15);
    EXPECT_EQ(fx.GetInputGainTarget(), 32767 - (k0 >> 16));
    fx.SetParameter(2, 127);
    // The longest division takes an eighth off the feedback: 32767 - 4095 is 28672, which gives
    // 25803.
    const int64_t k1 = int64_t{29490} * (32767 - (32767 >> 3));
    EXPECT_EQ(fx.GetFeedbackTarget(), k1 >> 15);
}

TEST(BpmDelay, DivisionNames) {
    // Values outside 0..127 behave like their low seven bits: 200 & 127 is 72 and -1 & 127 is 127.
    const std::pair<int, const char*> cases[] = {{0, "1/64"}, {64, "3/16"}, {72, "1/4"},  {82, "1/4"},
                                                 {127, "1/1"}, {200, "1/4"}, {-1, "1/1"}};
    for (const auto& [v, name] : cases)
        EXPECT_STREQ(CadrixFxBpmSyncDelay::GetDelayTimeValueExpression(v), name) << v;
}

TEST(BpmDelay, EchoesCrossSidesWithAlternatingSign) {
    CadrixFxMemoryManager memory;
    CadrixFxBpmSyncDelay fx;
    prepare(fx, memory, 0, 127);
    fx.SetTempo(1200); // 1378 samples
    DelayStereo s(4 * 1378 + 10);
    s.left[0] = 20000;
    processAll(fx, s);
    // The left side alone is fed, so the first sound on the right has crossed over.
    const size_t first = firstNonZero(s.right, 0);
    EXPECT_NEAR(static_cast<double>(first), 1379.0, 1.0);
    EXPECT_LT(s.right[first], 0);
    // Starts at 1 to skip the dry impulse at frame 0.
    const size_t second = firstNonZero(s.left, 1);
    EXPECT_NEAR(static_cast<double>(second), 2 * 1379.0, 2.0);
    EXPECT_GT(s.left[second], 0);
    // Skips the few samples the first echo may spread over. The next sound on the right is due
    // near 3 * 1379 = 4137, after the second echo on the left near 2758.
    EXPECT_EQ(firstNonZero(s.right, first + 5) > second + 5, true);
}

TEST(BpmDelay, LoudInputWithFullFeedbackStaysInRangeAndDecays) {
    CadrixFxMemoryManager memory;
    CadrixFxBpmSyncDelay fx;
    prepare(fx, memory, 20, 127);
    DelayStereo s(44100 * 12);
    for (size_t i = 0; i < 44100; ++i) {
        s.left[i] = (i / 50) % 2 ? 32767 : -32767;
        // Repeatable noise: the cast keeps bits 16 to 31 of the product.
        s.right[i] = static_cast<int16_t>((i * 2654435761u) >> 16);
    }
    processAll(fx, s);
    for (size_t i = 0; i < s.left.size(); ++i) {
        // A 16-bit sample cannot exceed 32767, so the lower bound is the one to test; it excludes
        // -32768.
        ASSERT_GE(s.left[i], -32767) << i;
        ASSERT_GE(s.right[i], -32767) << i;
    }
    int peak = 0;
    // Looks at the last tenth of a second, eleven seconds after the input stopped.
    for (size_t i = s.left.size() - 4410; i < s.left.size(); ++i)
        peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
    EXPECT_LT(peak, 64);
}
