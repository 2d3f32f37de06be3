#pragma once

// "Short Delay": a feedback echo per channel of up to 16382 samples (371 ms).
// Edit1 sets the time, Edit2 the feedback, which is also the echo level: the
// dry input is lowered by half the feedback. The lines live in the slot
// host's shared memory and are taken afresh at every Reset.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/Fx16GlidePair.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxShortDelay : public CadrixFx, public CadrixFxMemoryUser {
public:
    static constexpr int32_t kLineLength = 16384;
    static constexpr int32_t kLineMask = kLineLength - 1;
    static constexpr int32_t kMaxDelayFactor = 16383;

    struct Targets {
        int32_t delay = 0;    // samples
        int32_t feedback = 0; // Q15
    };

    // Feedback ceiling by time value: 0.9375 up to 63, falling to 0.797 at 127.
    static const std::array<int32_t, 128> kFeedbackLimit;

    CadrixFxShortDelay();
    ~CadrixFxShortDelay() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
    uint64_t GetMemorySize() const override;
    void MoveMemoryBlock(const int16_t* from, int16_t* to) noexcept override;

    static Targets ComputeTargets(int32_t time, int32_t feedback) noexcept;
    const Targets& GetLiveTargets() const noexcept { return live_; }

private:
    int16_t* lineL_ = nullptr;
    int16_t* lineR_ = nullptr;
    int32_t writeIndex_ = 0;
    int32_t time_ = 0;
    int32_t feedback_ = 0;
    Targets live_{};
    Fx16GlidePair glides_{}; // delay, feedback
    Fx16PendingBlock<Targets> pending_{};
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
