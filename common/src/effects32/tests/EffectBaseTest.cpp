// The effect base: shared value tables, the two-half delay memory, the timed
// event queue, the trigger hook and the plain base type.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxBypass.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "effects32/Q53710FxTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace velmar::VstXEffect;

namespace {

using T = Q53710FxTables;

// Counts its resets and the frame each happened at.
class ResetRecorder : public Q53710FxEffector {
public:
    // The size counts 16-bit samples, not bytes; the default of 0 suits the tests that use no
    // delay memory.
    explicit ResetRecorder(uint64_t memory = 0) : memory_(memory) {}
    // Events are taken before the frame is counted, so a reset due at frame 5 of the first block
    // records 5. The audio itself is left untouched.
    void Process(int16_t**, uint32_t frames) noexcept override {
        for (uint32_t i = 0; i < frames; ++i) {
            takeEvents_(i);
            ++framesProcessed;
        }
    }
    int32_t SetParameter(int32_t id, int32_t value) override { return id == 1 ? value & 127 : 0; }
    void UpdateTimeConstants(bool) override {}
    void Reset() override { resetFrames.push_back(framesProcessed); }
    uint64_t getMemorySize() override { return memory_; }

    // Runs on across blocks and is not cleared by Reset, so the recorded positions count from
    // construction.
    int64_t framesProcessed = 0;
    std::vector<int64_t> resetFrames;

private:
    uint64_t memory_;
};

EffectEvent sequencerEvent(int32_t offset, uint8_t info) {
    return {offset, Q53710FxEffector::kSequencerEventStatus, info};
}

} // namespace

// Each row pairs a fixed figure with the table's answer, and a failure names the table and index.
TEST(Fx32ModellingEffectTables, CurvesMasksAndLfoRowsHoldTheirFigures) {
    struct Row {
        const char* table;
        int32_t index;
        int64_t expected;
        int64_t actual;
    };
    // Examples of the rounding: linear(126) is 32767 * 126 / 127 = 32508.99, cut to 32508, while
    // unsignedSquare(64) is 65535 * (64 / 127)^2 = 16642.78, rounded to 16643. The masks clear low
    // bits: 63488 keeps the top five and 57344 the top three, which also holds for an index past
    // the end.
    const Row rows[] = {
        {"linear", 1, 258, T::linear(1)},
        {"linear", 126, 32508, T::linear(126)},
        {"linear", 127, 32767, T::linear(127)},
        {"inverse square", 1, 513, T::inverseSquare(1)},
        {"inverse square", 127, 32767, T::inverseSquare(127)},
        {"unsigned square", 64, 16643, T::unsignedSquare(64)},
        {"unsigned square", 127, 65535, T::unsignedSquare(127)},
        {"bit mask", 3, 65535, T::bitMask(3)},
        {"bit mask", 4, 65534, T::bitMask(4)},
        {"bit mask", 98, 63488, T::bitMask(98)},
        {"bit mask", 111, 61440, T::bitMask(111)},
        {"bit mask", 112, 57344, T::bitMask(112)},
        {"bit mask", 200, 57344, T::bitMask(200)},
        {"lfo", 0, 0, T::lfoIncrement(0)},
        {"lfo", 1, 1, T::lfoIncrement(1)},
        {"lfo", 30, 26416, T::lfoIncrement(30)},
        {"lfo", 40, 81419, T::lfoIncrement(40)},
        {"lfo", 50, 184195, T::lfoIncrement(50)},
        {"lfo", 64, 489708, T::lfoIncrement(64)},
        {"lfo", 80, 1456568, T::lfoIncrement(80)},
        {"lfo", 89, 2684354, T::lfoIncrement(89)},
        {"lfo", 100, 5271112, T::lfoIncrement(100)},
        {"lfo", 127, 33554432, T::lfoIncrement(127)},
        {"lfo clamped", -4, 0, T::lfoIncrement(-4)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.table << " " << row.index;

    // Neighbours may be equal, but a higher index must not give a slower LFO.
    for (int32_t i = 1; i < 128; ++i)
        EXPECT_GE(T::lfoIncrement(i), T::lfoIncrement(i - 1)) << i;
    // From 89 the table follows a parabola within 233. At 100 it gives 2684354 + 21378 * 121 =
    // 5271092 against 5271112 in the table. Index 127 is left out because it is 246 away; its
    // exact figure is checked above.
    for (int32_t i = 89; i <= 126; ++i)
        EXPECT_LE(std::abs(double(T::lfoIncrement(i)) - (2684354.0 + 21378.0 * (i - 89) * (i - 89))), 233.0) << i;
    EXPECT_EQ(T::bitsKept(0), 16);
    EXPECT_EQ(T::bitsKept(120), 3);
}

TEST(Fx32ModellingEffectMemory, HalvesAlternateAndOnlyALargerUserReallocates) {
    Q53710FxMemoryManager manager;
    ResetRecorder small(100), large(1000), smaller(10);
    manager.addMemoryUser(&large);
    EXPECT_EQ(large.getMemoryManager(), &manager);
    // The buffer is two halves, each as large as the biggest registered user needs.
    EXPECT_EQ(manager.getMemoryLength(), 2000u);
    const int16_t* base = manager.getMemory();

    int16_t* first = large.getMemoryBlock();
    int16_t* second = small.getMemoryBlock(); // not registered: no manager, no memory
    EXPECT_EQ(second, nullptr);
    // Registering the 100-sample user leaves the 1000-sample halves in place, so its block starts
    // at base.
    manager.addMemoryUser(&small);
    second = small.getMemoryBlock();
    int16_t* third = large.getMemoryBlock();
    EXPECT_EQ(first, base + 1000); // the first call hands out the upper half
    EXPECT_EQ(second, base);
    // Hand-outs simply alternate between two halves, so the third call returns the first block
    // again. Blocks are shared, not owned by one effect.
    EXPECT_EQ(third, first);

    // A marker that would be lost if the next registration cleared or moved the buffer.
    first[5] = 77;
    manager.addMemoryUser(&smaller);
    EXPECT_EQ(manager.getMemory(), base);
    EXPECT_EQ(first[5], 77);

    ResetRecorder larger(3000);
    // A request for 3000 exceeds the largest so far, so the buffer grows to 2 * 3000 and starts
    // zeroed. The block pointers taken earlier must not be used after this.
    manager.addMemoryUser(&larger);
    EXPECT_EQ(manager.getMemoryLength(), 6000u);
    EXPECT_EQ(manager.getLargestSize(), 3000u);
    for (uint64_t i = 0; i < manager.getMemoryLength(); ++i)
        ASSERT_EQ(manager.getMemory()[i], 0);
}

TEST(Fx32ModellingEffectEvents, ASequencerResetActsBeforeTheFrameItIsDueAt) {
    ResetRecorder fx;
    fx32test::Stereo s(16);
    ASSERT_TRUE(fx.pushEvent(sequencerEvent(0, 3)));
    ASSERT_TRUE(fx.pushEvent(sequencerEvent(5, 3)));
    ASSERT_TRUE(fx.pushEvent(sequencerEvent(6, 2)));        // info 2 resets only the grain shifters
    ASSERT_TRUE(fx.pushEvent({7, 0x90, 3}));                // not a sequencer event
    ASSERT_TRUE(fx.pushEvent(sequencerEvent(40, 3)));       // beyond the block: stays queued
    // The block size of 16 covers the whole signal, so the offsets above count from the start of a
    // single block.
    fx32test::run(fx, s, 16);
    EXPECT_EQ(fx.resetFrames, (std::vector<int64_t>{0, 5}));
    // Events that fall due are removed even when they cause no reset, so only the one at offset 40
    // is left.
    EXPECT_EQ(fx.getEventCount(), 1u);

    // The queue is fixed: the 129th event is refused, never allocated.
    fx.clearEvents();
    // The queue was emptied first because the event left over would take one of the places.
    // Nothing is run here, so the offset has no effect.
    for (size_t i = 0; i < Q53710FxEffector::kEventCapacity; ++i)
        ASSERT_TRUE(fx.pushEvent(sequencerEvent(100, 3)));
    EXPECT_FALSE(fx.pushEvent(sequencerEvent(100, 3)));
}

TEST(Fx32ModellingEffectBase, TrigerSetParameterAndTheBaseType) {
    ResetRecorder fx;
    fx.Triger(Q53710FxEffector::kTrigerReset);
    fx.Triger(Q53710FxEffector::kTrigerRetrigger);
    fx.Triger(static_cast<Q53710FxEffector::ETrigerType>(7));
    // Of the three calls only the reset trigger reaches Reset; the retrigger and the unnamed value
    // 7 do nothing on this type.
    EXPECT_EQ(fx.resetFrames.size(), 1u);
    EXPECT_FALSE(fx.needRetrigger());

    int32_t value = 200;
    // The result is the wrapped 200 & 127 = 72, while the caller's own variable keeps 200.
    EXPECT_EQ(fx.setParameter(1, value), 200 & 127);
    EXPECT_EQ(value, 200);

    Q53710FxBypass base;
    EXPECT_STREQ(base.getName(), "Base");
    EXPECT_EQ(base.getNumParameter(), 2);
    EXPECT_STREQ(base.getParameterDescription(1)->name, "Param1");
    EXPECT_STREQ(base.getParameterDescription(2)->name, "Param2");
    EXPECT_EQ(base.getParameterDescription(2)->defaultValue, 64);
    EXPECT_STREQ(base.getParameterDescription(3)->name, "INVALID");
    EXPECT_EQ(base.getIdFromName("Param1"), -1);
    EXPECT_EQ(base.getValueExpression(1, -12), "-12");
    // The base type wraps to seven bits instead of clamping: 300 & 127 = 44. An id past the last
    // returns 0.
    EXPECT_EQ(base.SetParameter(2, 300), 300 & 127);
    EXPECT_EQ(base.SetParameter(3, 5), 0);

    // Noise up to full scale shows that the base type passes samples bit for bit, with no gain or
    // rounding. The input is copied because the run overwrites its buffer.
    const fx32test::Stereo in = fx32test::noise(1000, 32767);
    fx32test::Stereo out = in;
    base.Reset();
    fx32test::run(base, out);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}
