#include "effects/PassThroughFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

PassThroughFx::PassThroughFx() = default;

PassThroughFx::~PassThroughFx() = default;

void PassThroughFx::Process(int16_t**, uint32_t frames) noexcept {
    // Consumes the queued events at their frames, as every slot effect does.
    for (uint32_t i = 0; i < frames; ++i)
        DecodeEvents(i);
}

int32_t PassThroughFx::SetParameter(uint64_t, int32_t value) {
    return value;
}

void PassThroughFx::Reset() noexcept {}

void PassThroughFx::UpdateTimeConstants(bool) noexcept {}

void PassThroughFx::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
