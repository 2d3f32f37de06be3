// An insert slot takes its delay memory when a type that needs it is first applied (made
// when the type is chosen off the render thread, else from the process's reserve), keeps
// it, and sounds exactly as a slot whose memory was made up front; while the reserve has
// none ready, a type chosen while rendering waits.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Fx32TestSignal.h"
#include "effects/EffectMemoryReserve.h"
#include "plugin/RenderThread.h"

namespace {

using namespace velmar::VstXEffect;
using velmar::sorvik::plugin::cadrix::effects::EffectMemoryReserve;

// Indices of the default type set.
constexpr int32_t kBypass = 0, kBpmSyncDelay = 2, kCompressor = 3, kSmoothHall = 18;

fx32test::Stereo32 signal(size_t frames) {
    const fx32test::Stereo s = fx32test::noise(frames, 9000, 11);
    return fx32test::widen(s);
}

TEST(Fx32SlotMemory, ComesWithTheFirstTypeThatNeedsItAndStays) {
    Q53710FxMultiEffector slot;
    fx32test::Stereo32 s = signal(2048);
    for (int32_t type : {kBypass, kCompressor}) {
        slot.SetParameter(0, type);
        fx32test::run(slot, s);
        EXPECT_EQ(slot.getMemoryLength(), 0u) << type;
    }
    slot.SetParameter(0, kBpmSyncDelay);
    EXPECT_EQ(slot.getMemoryLength(), 0u); // chosen, not yet applied
    fx32test::run(slot, s);
    EXPECT_EQ(slot.getMemoryLength(), 540672u);
    const int16_t* memory = slot.getMemory();
    for (int32_t type : {kCompressor, kSmoothHall, kBypass}) {
        slot.SetParameter(0, type);
        fx32test::run(slot, s);
        EXPECT_EQ(slot.getMemory(), memory) << type;
    }
}

// A type set whose first entry is the delay has its memory from the start, as every
// slot had before; the same changes of type must sound the same on both.
TEST(Fx32SlotMemory, SoundsTheSameAsMemoryMadeUpFront) {
    static constexpr std::array<int32_t, 4> kDelayFirst = {19, 0, 6, 23};
    const Q53710FxMultiEffector::TypeSetManager delayFirst(kDelayFirst.data(), kDelayFirst.size());
    Q53710FxMultiEffector upFront(&delayFirst), onDemand;
    EXPECT_EQ(upFront.getMemoryLength(), 540672u);
    struct Step {
        int32_t upFront, onDemand;
    };
    const fx32test::Stereo32 input = signal(3000);
    upFront.SetParameter(0, 1); // both start on the bypass
    for (const Step& step : {Step{1, kBypass}, Step{0, kBpmSyncDelay}, Step{2, kCompressor},
                             Step{3, kSmoothHall}, Step{0, kBpmSyncDelay}}) {
        upFront.SetParameter(0, step.upFront);
        onDemand.SetParameter(0, step.onDemand);
        fx32test::Stereo32 a = input, b = input;
        fx32test::run(upFront, a, 37);
        fx32test::run(onDemand, b, 37);
        ASSERT_EQ(a.left, b.left) << step.onDemand;
        ASSERT_EQ(a.right, b.right) << step.onDemand;
    }
}

// More slots than the reserve keeps choose a delay in one go while rendering (as a
// program change in a block does): those without memory keep their sounding effect
// (never running the delay without its memory) until the helper thread has made more,
// then change.
TEST(Fx32SlotMemory, ATypeWaitsWhileTheReserveHasNoneReady) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    std::vector<std::unique_ptr<Q53710FxMultiEffector>> slots;
    for (int i = 0; i < kSlots; ++i)
        slots.push_back(std::make_unique<Q53710FxMultiEffector>());
    {
        const velmar::pelk::RenderThread::Scope rendering;
        for (auto& slot : slots)
            slot->SetParameter(0, kBpmSyncDelay);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool all = false;
    while (!all && std::chrono::steady_clock::now() < deadline) {
        all = true;
        for (auto& slot : slots) {
            fx32test::Stereo32 s = signal(64);
            fx32test::run(*slot, s, 64);
            const bool delay = slot->getCurrentEffect() == slot->getEffect(kBpmSyncDelay);
            EXPECT_EQ(delay, slot->getMemoryLength() > 0);
            EXPECT_TRUE(fx32test::inRange(s));
            all = all && delay;
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(all);
}

// Chosen off the render thread, a type has its memory before the change is published:
// however many slots choose one at once, every slot changes in the next block, the
// reserve's helper playing no part, and all sound alike.
TEST(Fx32SlotMemory, ManySlotsChoosingTypesInOneBlockAllChangeInIt) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    for (int32_t type : {kBpmSyncDelay, kSmoothHall}) {
        SCOPED_TRACE(type);
        std::vector<std::unique_ptr<Q53710FxMultiEffector>> slots;
        for (int i = 0; i < kSlots; ++i)
            slots.push_back(std::make_unique<Q53710FxMultiEffector>());
        for (auto& slot : slots)
            slot->SetParameter(0, type);
        std::vector<fx32test::Stereo32> outputs;
        for (auto& slot : slots) {
            fx32test::Stereo32 s = signal(512);
            fx32test::run(*slot, s, 512);
            EXPECT_EQ(slot->getCurrentEffect(), slot->getEffect(type));
            outputs.push_back(std::move(s));
        }
        for (const fx32test::Stereo32& out : outputs) {
            EXPECT_EQ(out.left, outputs.front().left);
            EXPECT_EQ(out.right, outputs.front().right);
        }
    }
}

// A type prepared off the render thread (a program load asked for on the main thread) has
// its memory made then, once, and only when it needs it; chosen later while rendering, with
// the reserve's helper held back, it changes in the next block without drawing on the reserve.
TEST(Fx32SlotMemory, APreparedTypeChangesInTheNextBlockWithTheRefillsHeld) {
    EffectMemoryReserve::holdRefills(true);
    Q53710FxMultiEffector slot;
    struct Case {
        int32_t type;
        uint64_t made;
    };
    for (const Case& c :
         {Case{kBypass, 0}, Case{kCompressor, 0}, Case{kBpmSyncDelay, 540672}, Case{kSmoothHall, 0}}) {
        const uint64_t before = EffectMemoryReserve::samplesMade();
        slot.PrepareType(c.type);
        EXPECT_EQ(EffectMemoryReserve::samplesMade() - before, c.made) << c.type;
    }
    EffectMemoryReserve& reserve = EffectMemoryReserve::forSize(540672);
    const int spares = reserve.spares();
    {
        const velmar::pelk::RenderThread::Scope rendering;
        slot.SetParameter(0, kBpmSyncDelay);
        fx32test::Stereo32 s = signal(64);
        fx32test::run(slot, s, 64);
    }
    EXPECT_EQ(slot.getCurrentEffect(), slot.getEffect(kBpmSyncDelay));
    EXPECT_EQ(reserve.spares(), spares);
    EffectMemoryReserve::holdRefills(false);
}

} // namespace
