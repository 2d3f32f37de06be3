// A slot host takes the delays' memory, and the hall its buffer, from the process's
// reserves when it first applies a type that needs them: the Short Delay it starts on
// works in a start block of its own size, and while a reserve has none ready a new type
// waits, the old one sounding on.

#include "FxTestSignal.h"

#include "effects/CadrixFxReverbSmoothHallAdapter.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/EffectMemoryReserve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;

namespace {

constexpr int32_t kBypass = 0, kChorus = 1, kShortDelay = 12, kBpmSyncDelay = 13, kRoomReverb = 14,
                  kHallReverb = 15, kGateReverb = 16, kCompressor = 17;

// One block of noise through the slot.
void run(CadrixMultiEffector& slot, uint32_t frames = 512) {
    fxtest::Stereo s = fxtest::noise(frames, 8000, 3);
    slot.ProcessReplacing(s.left.data(), s.right.data(), frames);
}

TEST(CadrixSlotMemory, ComesWithTheFirstTypeThatNeedsItBeyondTheShortDelay) {
    CadrixMultiEffector slot;
    for (int32_t type : {kShortDelay, kBypass, kChorus, kCompressor, kShortDelay}) {
        slot.SetParameter(0, type);
        run(slot);
        run(slot);
        EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(type));
    }
    // The Short Delay in its start block leaves the memory unmade.
    EXPECT_FALSE(slot.HasEffectMemory());
    const auto& hall = static_cast<CadrixFxReverbSmoothHallAdapter*>(slot.GetEffect(kHallReverb))->GetHall();
    EXPECT_FALSE(hall.HasBuffer());
    slot.SetParameter(0, kHallReverb);
    run(slot);
    EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(kHallReverb));
    EXPECT_TRUE(hall.HasBuffer());
    EXPECT_FALSE(slot.HasEffectMemory());
    for (int32_t type : {kBpmSyncDelay, kRoomReverb, kGateReverb, kShortDelay, kBypass}) {
        slot.SetParameter(0, type);
        run(slot);
        EXPECT_EQ(slot.GetCurrentEffect(), slot.GetEffect(type)) << type;
        EXPECT_TRUE(slot.HasEffectMemory()) << type;
    }
}

// More slots than the reserve keeps choose the BPM Delay in one go: those without memory
// keep the effect they sound (never running a delay without its memory) until the helper
// thread has made more, then change.
TEST(CadrixSlotMemory, ATypeWaitsWhileTheReserveHasNoneReady) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    std::vector<std::unique_ptr<CadrixMultiEffector>> slots;
    for (int i = 0; i < kSlots; ++i) {
        slots.push_back(std::make_unique<CadrixMultiEffector>());
        slots.back()->SetParameter(0, kCompressor);
        run(*slots.back());
        slots.back()->SetParameter(0, kBpmSyncDelay);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool all = false;
    while (!all && std::chrono::steady_clock::now() < deadline) {
        all = true;
        for (auto& slot : slots) {
            run(*slot, 64);
            const bool delay = slot->GetCurrentEffect() == slot->GetEffect(kBpmSyncDelay);
            EXPECT_EQ(delay, slot->HasEffectMemory());
            if (!delay) {
                EXPECT_EQ(slot->GetCurrentEffect(), slot->GetEffect(kCompressor));
            }
            all = all && delay;
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(all);
}

} // namespace
