/*
 * Checks the parts the 16-bit integer effects are built from: lookup curves, a glide that smooths
 * a value towards its target, a block that hands parameters to the audio loop, and a kernel base
 * class with a queue of timed events. A minimal gain kernel joins them: setting a parameter posts
 * a gain, the frame loop decodes events, takes the pending gain and steps the glide. Its right
 * channel carries a frame counter, so a reset can be located to the exact frame. Several tests
 * rest on the rule that results depend on the running frame count and not on how frames are split
 * into calls.
 */
#include "effects/Fx16Kernel.h"
#include "effects/Fx16Glide.h"
#include "effects/Fx16PendingBlock.h"
#include "effects/Fx16Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;
using T = Fx16Tables;

TEST(Fx16Tables, CurvesMatchTheirFigures) {
    struct Case {
        const char* curve;
        int32_t (*read)(int32_t);
        int32_t v;
        int32_t expected;
    };
    // The curves truncate: linear(64) is 64 * 32767 / 127 = 16512.66, so 16512, and square(7) is
    // 49 * 32767 / 16129 = 99.5, so 99. Output gain reaches unity at 100 and twice that at 127.
    // Indexes outside 0..127 read the nearest end.
    const Case cases[] = {
        {"linear", &T::linear, 0, 0},
        {"linear", &T::linear, 64, 16512},
        {"linear", &T::linear, 126, 32508},
        {"linear", &T::linear, 127, 32767},
        {"square", &T::square, 1, 2},
        {"square", &T::square, 2, 8},
        {"square", &T::square, 3, 18},
        {"square", &T::square, 7, 99},
        {"square", &T::square, 127, 32767},
        {"inverse square", &T::inverseSquare, 0, 0},
        {"inverse square", &T::inverseSquare, 1, 513},
        {"inverse square", &T::inverseSquare, 2, 1023},
        {"inverse square", &T::inverseSquare, 3, 1529},
        {"inverse square", &T::inverseSquare, 127, 32767},
        {"output gain", &T::outputGain, 50, 16383},
        {"output gain", &T::outputGain, 100, 32767},
        {"output gain", &T::outputGain, 127, 65534},
        {"clamped index", &T::square, 200, 32767},
        {"clamped index", &T::linear, -5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.v), c.expected) << c.curve << " at " << c.v;
}

TEST(Fx16Tables, LfoRateIsMonotonicThroughItsKnownRows) {
    const std::pair<int32_t, uint32_t> rows[] = {
        {0, 0},        {1, 1},          {16, 2888},      {30, 26416},     {32, 35278},
        {48, 162550},  {64, 489708},    {72, 805631},    {80, 1456568},   {88, 2519213},
        {96, 3731884}, {112, 13993406}, {120, 23228775}, {127, 33554432},
    };
    for (const auto& [v, increment] : rows)
        EXPECT_EQ(T::lfoRate(v), increment) << "v " << v;
    for (int32_t v = 1; v < 128; ++v)
        EXPECT_LT(T::lfoRate(v - 1), T::lfoRate(v)) << "v " << v;
    // The table holds phase steps per frame for a 32-bit phase, so frequency is increment * 44100
    // / 2^32: 489708 gives about 5.03 Hz. The top entry, 2^25, wraps after 128 frames.
    EXPECT_NEAR(T::lfoRate(64) * 44100.0 / 4294967296.0, 5.03, 0.005);
}

TEST(Fx16Tables, DivisionMapsAndNames) {
    struct Case {
        int32_t v;
        int32_t lfo;
        int32_t delay;
    };
    // Band edges of both maps, including the eleven-value bands.
    const Case cases[] = {
        {0, 13, 0}, {8, 13, 0}, {9, 12, 1}, {44, 9, 4},   {45, 8, 5},   {53, 8, 5},
        {54, 8, 6}, {55, 8, 6}, {56, 7, 6}, {63, 7, 7},   {64, 7, 7},   {71, 6, 7},
        {72, 6, 8}, {82, 5, 8}, {83, 4, 9}, {118, 1, 12}, {119, 0, 13}, {127, 0, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::lfoDivision(c.v), c.lfo) << "v " << c.v;
        EXPECT_EQ(T::delayDivision(c.v), c.delay) << "v " << c.v;
    }
    EXPECT_STREQ(T::divisionName(T::lfoDivision(72)), "1/6");
    EXPECT_STREQ(T::divisionName(T::delayDivision(64)), "3/16");
    EXPECT_STREQ(T::divisionName(T::delayDivision(127)), "1/1");
    EXPECT_EQ(T::kTempoDivision[8], 44100 * 60) << "one beat";
    // An index past the table yields the last name instead of reading beyond it.
    EXPECT_STREQ(T::divisionName(99), "1/1");
}

TEST(Fx16Tables, TempoSyncIncrement) {
    // A division entry is frames times BPM. For one beat at 120 BPM that is 2646000 / 120 = 22050
    // frames, and 2^32 / 22050 = 194783. Division 6 is two thirds of a beat, 14700 frames, hence
    // 292174.
    EXPECT_EQ(T::tempoSyncIncrement(120.0f, 6), 292174u);
    EXPECT_EQ(T::tempoSyncIncrement(120.0f, 8), 194783u); // one cycle per beat: 2 Hz
    // Tempos that give no usable cycle length stop the phase with an increment of 0, and an
    // infinite tempo saturates. Converting such a float result straight to an unsigned integer
    // would be undefined.
    EXPECT_EQ(T::tempoSyncIncrement(0.0f, 6), 0u);
    EXPECT_EQ(T::tempoSyncIncrement(-60.0f, 6), 0u);
    EXPECT_EQ(T::tempoSyncIncrement(std::numeric_limits<float>::quiet_NaN(), 6), 0u);
    EXPECT_EQ(T::tempoSyncIncrement(std::numeric_limits<float>::infinity(), 0), 0xffffffffu);
}

TEST(Fx16Glide, SlowAndFastResponse) {
    Fx16Glide glide;
    glide.target = 20000;
    glide.step(true);
    EXPECT_NEAR(glide.value(), 20000, 1) << "fast mode lands on the target in one frame";

    glide.target = 0;
    // Jumps to the target so that the slow run starts from exactly 0; without it the glide would
    // still be falling from 20000.
    glide.settle();
    glide.target = 30000;
    int32_t crossed = -1;
    // step has to stand first in the condition: behind the crossed test it would be skipped once
    // the crossing is found, and the glide would not have run 1000 frames. With a time constant of
    // 321 frames, 1 - e^(-1000/321) is about 0.955.
    for (int frame = 1; frame <= 1000; ++frame)
        if (glide.step(false) >= 30000 * 0.632 && crossed < 0)
            crossed = frame;
    EXPECT_NEAR(crossed, 321, 3) << "time constant";
    EXPECT_NEAR(glide.value() / 30000.0, 0.955, 0.005) << "share covered after 1000 frames";

    for (int frame = 0; frame < 10000; ++frame)
        glide.step(false);
    EXPECT_NEAR(glide.value(), 30000, 1);
}

TEST(Fx16Glide, FullScaleSwingsStayInRange) {
    Fx16Glide glide;
    // The widest jump, 65534 to -32767, is 98301. Times a Q15 factor near one that passes the
    // signed 32-bit range, so a narrow intermediate would show up here as a value out of bounds.
    for (int32_t target : {65534, -32767, 32767, -32767, 0}) {
        glide.target = target;
        for (int frame = 0; frame < 3; ++frame) {
            const int32_t v = glide.step(true);
            EXPECT_GE(v, -32767);
            EXPECT_LE(v, 65534);
        }
        EXPECT_NEAR(glide.value(), target, 1);
    }
}

namespace {

struct Gain {
    int32_t gain = 0;
};

// A minimal kernel: a glided gain handed over through the pending block, and a
// frame counter that a reset clears, written into the right channel.
class GainKernel : public Fx16Kernel<GainKernel> {
public:
    // Storing the default is not enough: the gain must also be posted, or live_ would stay at 0
    // and the left channel silent until the first change.
    GainKernel() : Fx16Kernel<GainKernel>({127}) { setParameter(0, 127); }

    int32_t setParameter(unsigned long index, int32_t value) {
        // A rejected index returns before the post, so the running gain is untouched. The 0
        // returned then looks the same as a stored value of 0.
        if (!storeParameter_(index, value))
            return 0;
        pending_.post(Gain{T::linear(value)});
        return value;
    }
    void reset() noexcept {
        counter_ = 0;
        glide_.settle();
    }
    void process(int16_t** io, uint32_t frames) noexcept {
        for (uint32_t i = 0; i < frames; ++i) {
            // Events are decoded before the counter is written, so a reset at offset i already
            // shows in frame i.
            decodeEvents(i);
            // take must be called once per frame, changed or not, because its calls are what
            // advance the count of 64.
            if (pending_.take(live_))
                glide_.target = live_.gain;
            const int32_t g = glide_.step(isFast());
            io[0][i] = static_cast<int16_t>(T::clampSample(T::mulQ15(io[0][i], g)));
            io[1][i] = static_cast<int16_t>(counter_++);
        }
    }

private:
    Fx16PendingBlock<Gain> pending_;
    Gain live_;
    Fx16Glide glide_;
    // Starts away from 0 so that a reset is distinguishable from a fresh kernel.
    int32_t counter_ = 1000;
};

// Opts in to restart events through the flag and counts the resets it gets.
struct RestartingKernel : Fx16Kernel<RestartingKernel> {
    static constexpr bool kResetsOnRestart = true;
    RestartingKernel() : Fx16Kernel<RestartingKernel>({0}) {}
    void reset() noexcept { ++resets; }
    int resets = 0;
};

struct Block {
    std::vector<int16_t> left, right;
    explicit Block(uint32_t frames, int16_t level = 0) : left(frames, level), right(frames) {}
    void run(GainKernel& kernel) {
        int16_t* io[2] = {left.data(), right.data()};
        kernel.process(io, static_cast<uint32_t>(left.size()));
    }
};

// The list is sized before linking because the next pointers aim into its own storage; growing it
// afterwards would leave them dangling. Moving the vector out keeps that storage, so the links
// hold while the returned vector lives.
std::vector<SorvikDspEvent> kernelEvents(const std::vector<std::pair<int32_t, int32_t>>& typeAndOffset) {
    std::vector<SorvikDspEvent> list(typeAndOffset.size());
    for (size_t i = 0; i < list.size(); ++i) {
        list[i] = SorvikDspEvent{i + 1 < list.size() ? &list[i + 1] : nullptr, typeAndOffset[i].first,
                                 typeAndOffset[i].second};
    }
    return list;
}

} // namespace

TEST(Fx16Kernel, ResetEventSplitsTheBlockAtItsFrame) {
    GainKernel kernel;
    auto list = kernelEvents({{4, 10}});
    kernel.processEvents(list.data());
    Block block(64);
    block.run(kernel);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(block.right[i], 1000 + i);
    for (int i = 10; i < 64; ++i)
        EXPECT_EQ(block.right[i], i - 10);
    EXPECT_TRUE(kernel.eventQueue().empty());
}

TEST(Fx16Kernel, QueuedEventsAreKeptAcrossBlocksInArrivalOrder) {
    GainKernel kernel;
    auto first = kernelEvents({{4, 40}});
    auto second = kernelEvents({{4, 5}});
    kernel.processEvents(first.data());
    Block a(32);
    a.run(kernel);
    EXPECT_EQ(a.right[31], 1031) << "not reached in a 32-frame block";
    kernel.processEvents(second.data());
    EXPECT_EQ(kernel.eventQueue().size(), 2u);
    // The head (offset 40) holds back the event behind it; both fire at frame 40.
    Block b(64);
    b.run(kernel);
    // The offset is compared with the frame index inside the current block and is not reduced by
    // the 32 frames already run, so the reset comes at frame 40 of this second block.
    EXPECT_EQ(b.right[39], 1032 + 39);
    EXPECT_EQ(b.right[40], 0);
    EXPECT_EQ(b.right[41], 1);
}

TEST(Fx16Kernel, UnreachableEventsDoNotStallTheQueue) {
    GainKernel kernel;
    // The event at 5000 is dropped on arrival. Queued at the head, it would hold back the one at
    // frame 7, as the head blocks what follows it.
    auto list = kernelEvents({{4, 5000}, {4, 7}});
    kernel.processEvents(list.data());
    EXPECT_EQ(kernel.eventQueue().size(), 1u);
    Block block(16);
    block.run(kernel);
    EXPECT_EQ(block.right[7], 0);
}

TEST(Fx16Kernel, RestartEventsResetOnlyKernelsThatRestartCycles) {
    auto list = kernelEvents({{5, 0}, {4, 1}, {5, 2}});
    GainKernel plain;
    plain.processEvents(list.data());
    Block block(4);
    block.run(plain);
    EXPECT_EQ(block.right[0], 1000);
    EXPECT_EQ(block.right[1], 0);
    EXPECT_EQ(block.right[2], 1) << "a restart event passes over a plain kernel";

    RestartingKernel cyclic;
    cyclic.processEvents(list.data());
    // This kernel has no process, so the test steps the decoder itself. Both restart events and
    // the reset count, giving 3.
    for (uint32_t i = 0; i < 4; ++i)
        cyclic.decodeEvents(i);
    EXPECT_EQ(cyclic.resets, 3);
}

TEST(Fx16Kernel, TheRingRefusesWhatItCannotHoldWithoutLosingQueuedEvents) {
    GainKernel kernel;
    // Ten events more than fit, at an offset the queue still accepts, so the capacity alone
    // decides how many remain.
    std::vector<std::pair<int32_t, int32_t>> events(Fx16EventQueue::kCapacity + 10, {4, 4095});
    auto list = kernelEvents(events);
    kernel.processEvents(list.data());
    EXPECT_EQ(kernel.eventQueue().size(), Fx16EventQueue::kCapacity);
}

TEST(Fx16Kernel, ParameterStoreRejectsUnknownIndexes) {
    GainKernel kernel;
    EXPECT_EQ(kernel.setParameter(1, 55), 0);
    EXPECT_EQ(kernel.getParameter(1), 0);
    EXPECT_EQ(kernel.setParameter(0, 64), 64);
    EXPECT_EQ(kernel.getParameter(0), 64);
    EXPECT_EQ(kernel.getParameterCount(), 1u);
}

TEST(Fx16Kernel, ParameterChangesGlideOrJumpWithTheFastFlag) {
    GainKernel kernel;
    kernel.setFast(true);
    Block warm(64, 10000);
    warm.run(kernel);
    EXPECT_NEAR(warm.left[0], 10000, 1) << "fast: the first frame is fully applied";

    // The earlier block was 64 frames long, so the next frame is a hand-over frame and the change
    // applies from the first sample. Another length would delay it.
    kernel.setParameter(0, 0);
    Block jump(64, 10000);
    jump.run(kernel);
    EXPECT_EQ(jump.left[0], 0);

    kernel.setFast(false);
    kernel.setParameter(0, 127);
    Block slow(1000, 10000);
    slow.run(kernel);
    EXPECT_LT(slow.left[0], 100);
    // The gain has covered about 0.955 of its way, and 10000 * 0.955 = 9550.
    EXPECT_NEAR(slow.left[999], 9550, 60) << "about 95 % after 1000 frames";
}

TEST(Fx16PendingBlock, TakenOnlyAtMultiplesOf64Frames) {
    Fx16PendingBlock<Gain> block;
    Gain live;
    // This call counts as frame 0, so the loop below covers frames 1 to 63 and the take after it
    // is frame 64.
    EXPECT_FALSE(block.take(live)) << "nothing pending at frame 0";
    block.post(Gain{123});
    for (uint32_t frame = 1; frame < 64; ++frame)
        EXPECT_FALSE(block.take(live)) << "frame " << frame;
    EXPECT_EQ(live.gain, 0);
    EXPECT_TRUE(block.take(live));
    EXPECT_EQ(live.gain, 123);
    for (uint32_t frame = 65; frame <= 128; ++frame)
        EXPECT_FALSE(block.take(live)) << "taken once, frame " << frame;
}

// Changes posted at frames 100 and 301 of a kernel's running count take effect
// on the 64th frames after them (128 and 320) however the frames are split
// into Process calls.
TEST(Fx16PendingBlock, HandOverFramesDoNotDependOnTheCallLengths) {
    const auto render = [](const std::vector<uint32_t>& calls) {
        GainKernel kernel;
        kernel.setFast(true);
        std::vector<int16_t> output;
        size_t next = 0;
        // Each pair is the frame at which a stretch ends and the value set there. The last value
        // is posted after rendering and does not reach the output.
        const std::pair<uint32_t, int32_t> stretches[] = {{100, 60}, {301, 40}, {700, 90}};
        uint32_t frame = 0;
        for (const auto& [end, value] : stretches) {
            while (frame < end) {
                // Cut at the end of the stretch, so the parameter is set at the same frame for
                // every split. The index next runs on across stretches to cycle through the call
                // lengths.
                const uint32_t n = std::min(calls[next++ % calls.size()], end - frame);
                Block block(n, 20000);
                block.run(kernel);
                output.insert(output.end(), block.left.begin(), block.left.end());
                frame += n;
            }
            kernel.setParameter(0, value);
        }
        return output;
    };
    const std::vector<int16_t> reference = render({64});
    ASSERT_EQ(reference.size(), 700u);
    EXPECT_EQ(reference[127], reference[100]) << "no change before frame 128";
    EXPECT_NE(reference[128], reference[127]);
    EXPECT_EQ(reference[319], reference[301]) << "no change before frame 320";
    EXPECT_LT(reference[320], reference[319]);
    const std::vector<std::vector<uint32_t>> splits = {{512}, {1}, {3}, {7, 50, 200}, {4096}};
    for (const auto& calls : splits)
        EXPECT_EQ(render(calls), reference) << "calls of " << calls.front() << " frames first";
}

TEST(Fx16PendingBlock, ParameterThreadAndAudioLoopAgree) {
    Fx16PendingBlock<Gain> block;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int32_t v = 1; v <= 20000; ++v)
            block.post(Gain{v});
        done = true;
    });
    Gain live;
    int32_t last = 0;
    bool ordered = true;
    // done must be read before isPending. Once done is true no further post can come, so an empty
    // block is final; in the other order a last post could slip in between the two reads.
    while (!done.load() || block.isPending()) {
        if (block.takeNow(live)) {
            // Values may be skipped when the writer is faster, but a repeat or an older value
            // breaks the strict order. The final 20000 may not be lost.
            ordered = ordered && live.gain > last;
            last = live.gain;
        }
    }
    writer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, 20000);
    EXPECT_FALSE(block.takeNow(live));
}
