// A slot host's hall takes its buffer from the process's reserve when the slot first
// applies it, and keeps it; while the reserve has none ready the hall waits, the effect
// sounding before it going on.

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

constexpr int32_t kBypass = 0, kShortDelay = 12, kHallReverb = 15, kCompressor = 17;

// One block of noise through the slot.
void run(CadrixMultiEffector& slot, uint32_t frames = 512) {
    fxtest::Stereo s = fxtest::noise(frames, 8000, 3);
    slot.ProcessReplacing(s.left.data(), s.right.data(), frames);
}

const CadrixFxReverbSmoothHall& hallOf(const CadrixMultiEffector& slot) {
    return static_cast<CadrixFxReverbSmoothHallAdapter*>(slot.GetEffect(kHallReverb))->GetHall();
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

// More slots than the reserve keeps choose the hall in one go: those whose hall has no
// buffer keep the effect they sound (the hall never runs without it) until the helper
// thread has made more, then change.
TEST(CadrixSlotMemory, TheHallWaitsWhileTheReserveHasNoneReady) {
    constexpr int kSlots = EffectMemoryReserve::kSpares + 4;
    std::vector<std::unique_ptr<CadrixMultiEffector>> slots;
    for (int i = 0; i < kSlots; ++i) {
        slots.push_back(std::make_unique<CadrixMultiEffector>());
        slots.back()->SetParameter(0, kCompressor);
        run(*slots.back());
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

} // namespace
