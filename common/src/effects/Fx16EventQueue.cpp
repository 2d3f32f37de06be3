/*
 * Copies a linked list of events into the ring behind those still waiting, so decode() never
 * touches the caller's nodes.
 */
#include "effects/Fx16EventQueue.h"

namespace velmar::sorvik::plugin::cadrix::effects {

size_t Fx16EventQueue::push(const velmar::pelk::SorvikDspEvent* events) noexcept {
    size_t taken = 0;
    for (const auto* event = events; event != nullptr; event = event->next) {
        if (event->frameOffset >= kUnreachableOffset)
            continue;
        if (count_ == kCapacity)
            break;
        // With read_ 250 and count_ 10 the write lands at 260 % 256 = 4.
        auto& record = records_[(read_ + count_) % kCapacity];
        record = *event;
        record.next = nullptr; // the copy is never followed
        ++count_;
        ++taken;
    }
    return taken;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
