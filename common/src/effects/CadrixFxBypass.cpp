/*
 * Implements the slot interface without touching audio or keeping any state.
 */
#include "effects/CadrixFxBypass.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxBypass::CadrixFxBypass() = default;

CadrixFxBypass::~CadrixFxBypass() = default;

void CadrixFxBypass::Process(int16_t**, uint32_t) noexcept {}

int32_t CadrixFxBypass::SetParameter(uint64_t id, int32_t value) {
    // Masking wraps instead of limiting: 200 answers 72. Other ids answer 0.
    return id == 2 || id == 3 ? (value & 127) : 0;
}

void CadrixFxBypass::SetTempo(int32_t) {}

void CadrixFxBypass::Reset() noexcept {}

void CadrixFxBypass::UpdateTimeConstants(bool) noexcept {}

void CadrixFxBypass::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
