#pragma once

// "Hall Reverb" in a slot: the hall behind a silence-skipping adapter, so an
// idle hall costs one pass over the block. Edit1 sets the time and Edit2 the
// level (v / 127 each). Timed events are not consumed, and the hall keeps its
// normal smoothing after a switch.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxReverbSmoothHall.h"
#include "effects/FastEffectAdapter.h"

#include <memory>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxReverbSmoothHallAdapter : public CadrixFx {
public:
    static constexpr float kValueScale = 0.007874016f; // 1 / 127

    CadrixFxReverbSmoothHallAdapter();
    ~CadrixFxReverbSmoothHallAdapter() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    // The hall's buffer, taken from the process's reserve when the slot first applies it.
    bool AcquireMemory() noexcept override;
    void PrepareMemory() override;
    void Resume() noexcept override;
    void Suspend() noexcept override;
    bool IsActive() const noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;

    velmar::pelk::FastEffectAdapter& GetAdapter() noexcept { return *adapter_; }
    CadrixFxReverbSmoothHall& GetHall() noexcept { return *hall_; }

private:
    CadrixFxReverbSmoothHall* hall_ = nullptr; // owned by the adapter
    std::unique_ptr<velmar::pelk::FastEffectAdapter> adapter_;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
