/*
 * Hands blocks, in place, and the drive amount to a float effect inside an adapter. The drive's
 * state is cleared by UpdateTimeConstants(true) and by reset events in ProcessEvents, whereas
 * Trigger ends in the empty Reset and leaves it alone.
 */
#include "effects/CadrixFxVellox.h"

#include "effects/Vellox.h"

#include <algorithm>
#include <memory>

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxVellox::CadrixFxVellox() : adapter_(std::make_unique<velmar::sorvik::plugin::fxkit::Vellox>()) {}

CadrixFxVellox::~CadrixFxVellox() = default;

void CadrixFxVellox::Process(int16_t** io, uint32_t frames) noexcept {
    adapter_.ProcessReplacingInteger(io, io, frames);
}

int32_t CadrixFxVellox::SetParameter(uint64_t id, int32_t value) {
    // The drive gets the clamped value but the caller gets its own back: 200 sets 1.0 and returns
    // 200. Other ids change nothing and return their value too.
    if (id == 2)
        adapter_.SetParameter(0, static_cast<float>(std::clamp(value, 0, 127)) * 0.007874016f);
    return value;
}

void CadrixFxVellox::Reset() noexcept {}

void CadrixFxVellox::UpdateTimeConstants(bool fast) noexcept {
    if (fast)
        adapter_.Reset();
}

void CadrixFxVellox::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

void CadrixFxVellox::ProcessEvents(velmar::pelk::SorvikDspEvent* events) noexcept {
    for (const auto* event = events; event != nullptr; event = event->next)
        if (event->type == velmar::pelk::SorvikDspEvent::kTypeReset)
            adapter_.Reset();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
