#pragma once

// Stand-in for a slot effect whose class is not part of the library yet: it
// passes the block through unchanged, so its slot can be selected and switched
// like any other.

#include "effects/CadrixFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

class PassThroughFx : public CadrixFx {
public:
    PassThroughFx();
    ~PassThroughFx() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
