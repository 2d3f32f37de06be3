#pragma once

// "Gate Reverb": the room network behind a gate. The gate opens while the dry
// input's peak is above a threshold, holds for the hold time after it falls
// below, then releases exponentially; the reverb tail is multiplied by the
// gate gain. Parameters: 0 hold time, 1 level, 2 threshold, 3 input gain,
// 4 decay, 5 attack, 6 release. The lines live in a memory block that the
// owner hands over before each reset.

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"
#include "effects/Fx16PendingBlock.h"
#include "effects/RoomReverbNetwork.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class GateReverb : public Fx16Kernel<GateReverb> {
public:
    static constexpr int32_t kDelayLineCount = RoomReverbNetwork::kLineCount;
    static constexpr int32_t kParameterCount = 7;
    static constexpr int32_t kHoldFull = 2147483647;

    enum class GateState : int32_t { kOpen = 0, kHolding = 1, kReleasing = 2 };

    struct Coefficients {
        int32_t decay = 0;     // Q15 comb gain
        int32_t level = 0;     // Q15 wet level
        int32_t inputGain = 0; // Q15
        int32_t threshold = 0; // Q15 peak level
        int32_t holdStep = 0;  // hold counter decrement per frame
        int32_t attack = 0;    // Q24
        int32_t release = 0;   // Q24 multiplier per frame
    };

    // Control tables by 7-bit value.
    static const std::array<int32_t, 128> kHoldStep;
    static const std::array<int32_t, 128> kThreshold;
    static const std::array<int32_t, 128> kAttack; // the coefficient is 16777215 minus this
    static const std::array<int32_t, 128> kRelease;

    GateReverb();

    int setParameter(unsigned long index, int value) noexcept;
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    uint64_t delayLength() const noexcept { return RoomReverbNetwork::kLineLength; }
    // The block for the five lines; takes effect at the next reset.
    void setDelayMemory(int16_t* memory) noexcept { memory_ = memory; }

    const Coefficients& getLiveCoefficients() const noexcept { return live_; }
    GateState getGateState() const noexcept { return gateState_; }
    int32_t getGateGain() const noexcept { return gateGain_; }
    int32_t getPeak() const noexcept { return peak_; }

    static Coefficients computeCoefficients(const int32_t* parameters) noexcept;

private:
    void applyLive_() noexcept;
    void updateGate_(int32_t left, int32_t right) noexcept;

    int16_t* memory_ = nullptr;
    RoomReverbNetwork network_{};
    Coefficients live_{};
    Fx16PendingBlock<Coefficients> pending_{};
    Fx16Glide decay_{};
    Fx16Glide level_{};
    Fx16Glide inputGain_{};
    int32_t peak_ = 0;
    int32_t gateGain_ = 32767;
    int32_t hold_ = kHoldFull;
    GateState gateState_ = GateState::kHolding;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
