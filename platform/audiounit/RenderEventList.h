#pragma once

// Builds a render call's event list: parameter, ramp and MIDI events are
// collected in any order, then sorted by sample time (events of equal time
// keep the order they were added in) and linked for the render block.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "audiounit/RenderEvent.h"

namespace au {

class RenderEventList {
public:
    void addParameter(AUEventSampleTime time, AUParameterAddress address, AUValue value);
    void addParameterRamp(AUEventSampleTime time, AUParameterAddress address, AUValue value,
                          AUAudioFrameCount rampDurationSampleFrames);
    // One MIDI message of 1 to 3 bytes; anything else is refused (false).
    bool addMIDI(AUEventSampleTime time, const uint8_t* bytes, size_t length, uint8_t cable = 0);
    bool addMIDI(AUEventSampleTime time, std::initializer_list<uint8_t> bytes, uint8_t cable = 0);

    void clear() noexcept { events_.clear(); }
    size_t size() const noexcept { return events_.size(); }
    bool empty() const noexcept { return events_.empty(); }

    // Sorts and links the events and returns the first, or null when empty.
    // The pointers stay valid until the list is changed.
    const AURenderEvent* head();

private:
    std::vector<AURenderEvent> events_;
};

} // namespace au
