#pragma once

// What every event-driven 16-bit kernel shares: the store of raw parameter
// values, the timed-event queue with its per-frame step, and the fast flag the
// adapter sets while a freshly switched-in effect lets its glides jump.
//
// Kernel derives as Fx16Kernel<Kernel> and provides reset(); a kernel whose
// reset restarts a tempo-synced cycle declares
// `static constexpr bool kResetsOnRestart = true;` so restart events reset it too.

#include "effects/Fx16EventQueue.h"
#include "effects/SorvikDspEvent.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

template <class Kernel> class Fx16Kernel {
public:
    static constexpr bool kResetsOnRestart = false;

    // Queues the list as it stands; the events are looked at only when due.
    void processEvents(velmar::pelk::SorvikDspEvent* events) noexcept { events_.push(events); }

    // The event step at the start of frame i of a process call.
    void decodeEvents(uint32_t frame) noexcept {
        if (events_.empty())
            return;
        events_.decode(frame, [this](int32_t type) {
            if (type == velmar::pelk::SorvikDspEvent::kTypeReset ||
                (Kernel::kResetsOnRestart && type == velmar::pelk::SorvikDspEvent::kTypeRestart))
                static_cast<Kernel*>(this)->reset();
        });
    }

    void setFast(bool fast) noexcept { fast_ = fast; }
    bool isFast() const noexcept { return fast_; }

    unsigned long getParameterCount() const noexcept {
        return static_cast<unsigned long>(parameters_.size());
    }
    int32_t getParameter(unsigned long index) const noexcept {
        return index < parameters_.size() ? parameters_[index] : 0;
    }
    const Fx16EventQueue& eventQueue() const noexcept { return events_; }

protected:
    explicit Fx16Kernel(std::initializer_list<int32_t> defaults) : parameters_(defaults) {}

    // Stores a raw value; false (nothing stored) for an index outside the store.
    bool storeParameter_(unsigned long index, int32_t value) noexcept {
        if (index >= parameters_.size())
            return false;
        parameters_[index] = value;
        return true;
    }

    std::vector<int32_t> parameters_;
    Fx16EventQueue events_;
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
