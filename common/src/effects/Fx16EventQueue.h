#pragma once

// The timed-event queue of an event-driven 16-bit kernel: copies of the events
// in arrival order, each taken at the first frame whose index reaches its
// offset. A fixed ring of 256 records, so nothing is allocated on the render
// thread.

#include "effects/SorvikDspEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Fx16EventQueue {
public:
    static constexpr size_t kCapacity = 256;
    // No block is longer, so an event at or beyond this offset could never be
    // reached and would hold back every event behind it.
    static constexpr int32_t kUnreachableOffset = 4096;

    // Appends the list in order. Unreachable events are left out; when the
    // ring is full the remaining events are refused (returns how many were taken).
    size_t push(const velmar::pelk::SorvikDspEvent* events) noexcept;

    // Takes every record due at frame i, calling onEvent(type) for each in order.
    template <class OnEvent> void decode(uint32_t frame, OnEvent&& onEvent) noexcept {
        while (count_ != 0 &&
               static_cast<int64_t>(records_[read_].frameOffset) <= static_cast<int64_t>(frame)) {
            const int32_t type = records_[read_].type;
            read_ = (read_ + 1) % kCapacity;
            --count_;
            onEvent(type);
        }
    }

    bool empty() const noexcept { return count_ == 0; }
    size_t size() const noexcept { return count_; }
    // The oldest record; only meaningful when not empty.
    const velmar::pelk::SorvikDspEvent& front() const noexcept { return records_[read_]; }

private:
    std::array<velmar::pelk::SorvikDspEvent, kCapacity> records_{};
    size_t read_ = 0;
    size_t count_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
