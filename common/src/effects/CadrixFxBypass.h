#pragma once

// The "Bypass" slot effect: leaves the block as it is.

#include "effects/CadrixFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxBypass : public CadrixFx {
public:
    CadrixFxBypass();
    ~CadrixFxBypass() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Ids 2 and 3 answer the value masked to 7 bits; nothing is stored.
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void SetTempo(int32_t tempo) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
