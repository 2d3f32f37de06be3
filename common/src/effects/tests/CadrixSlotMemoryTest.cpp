// A slot host takes the delays' memory, and its hall the hall's buffer, when it first
// applies a type that needs them, and keeps them: made when the type is chosen off the
// render thread, else taken from the process's reserves; while a reserve has none ready
// the type waits, the effect sounding before it going on. The
// Short Delay the slot starts on works in a start block until then, which moves into the
// half it would have had.

#include "FxTestSignal.h"

#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/CadrixFxReverbSmoothHallAdapter.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/EffectMemoryReserve.h"
#include "plugin/RenderThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;

namespace {

constexpr int32_t kBypass = 0, kChorus = 1, kShortDelay = 12, kBpmSyncDelay = 13, kRoomReverb = 14,
                  kHallReverb = 15, kGateReverb = 16, kCompressor = 17;

// A user that keeps the block it was handed and follows a move.
class BlockUser : public CadrixFxMemoryUser {
public:
    explicit BlockUser(uint64_t words) : words_(words) {}
    uint64_t GetMemorySize() const override { return words_; }
    void MoveMemoryBlock(const int16_t* from, int16_t* to) noexcept override {
        if (block == from)
            block = to;
    }
    int16_t* block = nullptr;

private:
    uint64_t words_;
};

// One block of noise through the slot.
void run(CadrixMultiEffector& slot, uint32_t frames = 512) {
    fxtest::Stereo s = fxtest::noise(frames, 8000, 3);
    slot.ProcessReplacing(s.left.data(), s.right.data(), frames);
}

const CadrixFxReverbSmoothHall& hallOf(const CadrixMultiEffector& slot) {
    return static_cast<CadrixFxReverbSmoothHallAdapter*>(slot.GetEffect(kHallReverb))->GetHall();
}

// Before the memory is made only the start user gets a block; the halves keep alternating
// as if the memory were there, and when it comes the start block's contents land in the
// half the start user was last due, the user moving with them.
TEST(CadrixSlotMemory, TheStartBlockMovesIntoTheHalfItsUserWasDue) {
    CadrixFxMemoryManager immediate, onDemand(CadrixFxMemoryManager::Allocation::OnDemand);
    BlockUser a1(3000), b1(1000), a2(3000), b2(1000);
    immediate.addMemoryUser(&a1);
    immediate.addMemoryUser(&b1);
    onDemand.addMemoryUser(&a2);
    onDemand.addMemoryUser(&b2);
    onDemand.prepareMemory(&b2);
    const int16_t* base = nullptr;
    for (int round = 0; round < 3; ++round) {
        b1.block = b1.TakeMemoryBlock();
        b2.block = b2.TakeMemoryBlock();
        a1.block = a1.TakeMemoryBlock();
        EXPECT_EQ(a2.TakeMemoryBlock(), nullptr);
        ASSERT_NE(b2.block, nullptr);
        base = b2.block;
    }
    for (int i = 0; i < 1000; ++i)
        b2.block[i] = b1.block[i] = static_cast<int16_t>(i - 500);
    EXPECT_FALSE(onDemand.HasMemory());
    EXPECT_TRUE(onDemand.ensureMemory()); // a fresh reserve has its spares
    ASSERT_TRUE(onDemand.HasMemory());
    EXPECT_NE(b2.block, base);
    // The same halves as with the memory made up front, the same contents.
    for (int take = 0; take < 2; ++take) {
        const int16_t* next1 = a1.TakeMemoryBlock();
        const int16_t* next2 = a2.TakeMemoryBlock();
        EXPECT_EQ(b2.block - next2, b1.block - next1) << take;
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(b2.block[i], b1.block[i]) << i;
}

TEST(CadrixSlotMemory, ComesWithTheFirstTypeThatNeedsItBeyondTheShortDelay) {
    CadrixMultiEffector slot;
    for (int32_t type : {kShortDelay, kBypass, kChorus, kCompressor, kShortDelay}) {
        slot.SetParameter(0, type);
        run(slot);
        run(slot);
        EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(type));
    }
    EXPECT_FALSE(slot.HasEffectMemory());
    for (int32_t type : {kBpmSyncDelay, kRoomReverb, kGateReverb, kShortDelay, kBypass}) {
        slot.SetParameter(0, type);
        run(slot);
        EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(type)) << type;
        EXPECT_TRUE(slot.HasEffectMemory()) << type;
    }
}

TEST(CadrixSlotMemory, TheHallTakesItsBufferWhenFirstAppliedAndKeepsIt) {
    CadrixMultiEffector slot;
    for (int32_t type : {kShortDelay, kBypass, kCompressor}) {
        slot.SetParameter(0, type);
        run(slot);
        EXPECT_FALSE(hallOf(slot).HasBuffer()) << type;
    }
    slot.SetParameter(0, kHallReverb);
    EXPECT_FALSE(hallOf(slot).HasBuffer()); // chosen, not yet applied
    run(slot);
    EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(kHallReverb));
    EXPECT_TRUE(hallOf(slot).HasBuffer());
    slot.SetParameter(0, kBypass);
    run(slot);
    slot.Reset();
    EXPECT_TRUE(hallOf(slot).HasBuffer());
}

// More slots than the reserve keeps choose the hall in one go while rendering (as a
// program change in a block does): those whose hall has no buffer keep the effect they
// sound (the hall never runs without it) until the helper thread has made more, then change.
TEST(CadrixSlotMemory, TheHallWaitsWhileTheReserveHasNoneReady) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    std::vector<std::unique_ptr<CadrixMultiEffector>> slots;
    for (int i = 0; i < kSlots; ++i) {
        slots.push_back(std::make_unique<CadrixMultiEffector>());
        slots.back()->SetParameter(0, kCompressor);
        run(*slots.back());
        const velmar::pelk::RenderThread::Scope rendering;
        slots.back()->SetParameter(0, kHallReverb);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool all = false;
    while (!all && std::chrono::steady_clock::now() < deadline) {
        all = true;
        for (auto& slot : slots) {
            run(*slot, 64);
            const bool hall = slot->GetCurrentEffect() == slot->GetEffect(kHallReverb);
            EXPECT_EQ(hall, hallOf(*slot).HasBuffer());
            if (!hall) {
                EXPECT_EQ(slot->GetCurrentEffect(), slot->GetEffect(kCompressor));
            }
            all = all && hall;
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(all);
}

// Chosen off the render thread, a type has its memory before the change is published:
// however many slots choose one at once, every slot changes in the next block, the
// reserve's helper playing no part, and all sound alike.
TEST(CadrixSlotMemory, ManySlotsChoosingTypesInOneBlockAllChangeInIt) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    for (int32_t type : {kBpmSyncDelay, kRoomReverb, kHallReverb, kGateReverb}) {
        SCOPED_TRACE(type);
        std::vector<std::unique_ptr<CadrixMultiEffector>> slots;
        for (int i = 0; i < kSlots; ++i) {
            slots.push_back(std::make_unique<CadrixMultiEffector>());
            slots.back()->SetParameter(0, kCompressor);
            run(*slots.back());
        }
        for (auto& slot : slots)
            slot->SetParameter(0, type);
        std::vector<fxtest::Stereo> outputs;
        for (auto& slot : slots) {
            fxtest::Stereo s = fxtest::noise(512, 8000, 3);
            slot->ProcessReplacing(s.left.data(), s.right.data(), 512);
            EXPECT_EQ(slot->GetCurrentEffect(), slot->GetEffect(type));
            EXPECT_TRUE(slot->HasEffectMemory() || type == kHallReverb);
            outputs.push_back(std::move(s));
        }
        if (type == kHallReverb) {
            for (auto& slot : slots)
                EXPECT_TRUE(hallOf(*slot).HasBuffer());
        }
        for (const fxtest::Stereo& out : outputs) {
            EXPECT_EQ(out.left, outputs.front().left);
            EXPECT_EQ(out.right, outputs.front().right);
        }
    }
}

} // namespace
