#include "effects/CadrixFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

using velmar::pelk::SorvikDspEvent;

CadrixFx::CadrixFx() : eventSlots_(kEventSlotCount) {}

CadrixFx::~CadrixFx() {
    for (auto& slot : eventSlots_)
        slot.inUse = false;
}

void CadrixFx::SetTempo(int32_t) {}

void CadrixFx::ResetSequenceRelatedLFO() noexcept {}

void CadrixFx::Resume() noexcept {}

void CadrixFx::Suspend() noexcept {}

bool CadrixFx::IsActive() const noexcept {
    return true;
}

void CadrixFx::ProcessEvents(SorvikDspEvent* events) noexcept {
    // Events of the previous block that were never reached are dropped.
    for (uint64_t count = readCount_; count != writeCount_; ++count)
        eventSlots_[count & slotMask_].inUse = false;
    readCount_ = writeCount_;

    // At most one ring's worth is queued, so no pending slot is ever overwritten.
    for (const SorvikDspEvent* event = events; event != nullptr && writeCount_ - readCount_ < kEventSlotCount;
         event = event->next) {
        EventSlot& slot = eventSlots_[writeCount_ & slotMask_];
        slot.dueFrame = frameOrigin_ + event->frameOffset;
        slot.event = *event;
        slot.inUse = true;
        ++writeCount_;
    }
}

void CadrixFx::DecodeDueEvents_(uint32_t frame) noexcept {
    const int64_t now = int64_t{frame} + frameOrigin_;
    while (readCount_ != writeCount_) {
        EventSlot& slot = eventSlots_[readCount_ & slotMask_];
        if (now < slot.dueFrame)
            break;
        if (slot.event.type == SorvikDspEvent::kTypeReset)
            Trigger(ETriggerType::kReset);
        ++readCount_;
        slot.inUse = false;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
