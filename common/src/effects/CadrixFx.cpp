/*
 * Supplies the neutral defaults of the effect interface and the cursor over the caller's linked
 * event list. pending_ and pendingCount_ advance together, and the count alone decides when the
 * list is finished.
 */
#include "effects/CadrixFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

using velmar::pelk::SorvikDspEvent;

CadrixFx::CadrixFx() = default;

CadrixFx::~CadrixFx() = default;

void CadrixFx::SetTempo(int32_t) {}

void CadrixFx::ResetSequenceRelatedLFO() noexcept {}

void CadrixFx::Resume() noexcept {}

void CadrixFx::Suspend() noexcept {}

bool CadrixFx::IsActive() const noexcept {
    return true;
}

void CadrixFx::ProcessEvents(SorvikDspEvent* events) noexcept {
    // Events of the previous list that were never reached are dropped.
    pending_ = events;
    pendingCount_ = 0;
    for (const SorvikDspEvent* event = events; event != nullptr && pendingCount_ < kMaxPendingEvents;
         event = event->next)
        ++pendingCount_;
}

void CadrixFx::DecodeDueEvents_(uint32_t frame) noexcept {
    const int64_t now = int64_t{frame};
    while (pendingCount_ != 0) {
        // An event at exactly this frame is due, as is an overdue one. The first later event ends
        // the scan, so the list must be in frame order.
        if (now < pending_->frameOffset)
            break;
        if (pending_->type == SorvikDspEvent::kTypeReset)
            Trigger(ETriggerType::kReset);
        pending_ = pending_->next;
        --pendingCount_;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
