#pragma once

// Slot effect around the float valve drive: the 16-bit block goes through a
// silence-skipping adapter that converts it to floats and back. Edit1 sets
// the drive amount; Edit2 is not used.

#include "effects/CadrixFx.h"
#include "effects/FastEffectAdapter.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxVellox : public CadrixFx {
public:
    CadrixFxVellox();
    ~CadrixFxVellox() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    // The drive keeps its state across type switches; only a fast update or a
    // reset event brings it to its targets.
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
    // Resets the drive once for every reset event in the list, at once.
    void ProcessEvents(velmar::pelk::SorvikDspEvent* events) noexcept override;

    velmar::pelk::FastEffectAdapter& GetAdapter() noexcept { return adapter_; }

private:
    velmar::pelk::FastEffectAdapter adapter_;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
