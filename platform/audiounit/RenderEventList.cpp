/*
 * Events are stored by value in the order they are added, and head() later sorts them and threads
 * the next pointers through the vector. Those pointers aim into the vector's own storage, which a
 * further add may move, so head() has to be called again after a change.
 */
#include "audiounit/RenderEventList.h"

#include <algorithm>

namespace au {

void RenderEventList::addParameter(AUEventSampleTime time, AUParameterAddress address, AUValue value) {
    AURenderEvent event;
    // The constructor makes head the active union member; this switches to parameter and zeroes
    // the ramp duration.
    event.parameter = AUParameterEvent();
    event.parameter.eventSampleTime = time;
    event.parameter.eventType = AURenderEventParameter;
    event.parameter.parameterAddress = address;
    event.parameter.value = value;
    events_.push_back(event);
}

void RenderEventList::addParameterRamp(AUEventSampleTime time, AUParameterAddress address, AUValue value,
                                       AUAudioFrameCount rampDurationSampleFrames) {
    // Both kinds share AUParameterEvent, so only type and duration differ.
    addParameter(time, address, value);
    events_.back().parameter.eventType = AURenderEventParameterRamp;
    events_.back().parameter.rampDurationSampleFrames = rampDurationSampleFrames;
}

bool RenderEventList::addMIDI(AUEventSampleTime time, const uint8_t* bytes, size_t length, uint8_t cable) {
    if (!bytes || length == 0 || length > 3)
        return false;
    AURenderEvent event;
    event.MIDI = AUMIDIEvent();
    event.MIDI.eventSampleTime = time;
    event.MIDI.eventType = AURenderEventMIDI;
    event.MIDI.length = uint16_t(length);
    event.MIDI.cable = cable;
    std::copy(bytes, bytes + length, event.MIDI.data);
    events_.push_back(event);
    return true;
}

bool RenderEventList::addMIDI(AUEventSampleTime time, std::initializer_list<uint8_t> bytes, uint8_t cable) {
    return addMIDI(time, bytes.begin(), bytes.size(), cable);
}

const AURenderEvent* RenderEventList::head() {
    if (events_.empty())
        return nullptr;
    // The sort must be stable to keep equal times in added order.
    std::stable_sort(events_.begin(), events_.end(), [](const AURenderEvent& a, const AURenderEvent& b) {
        return a.head.eventSampleTime < b.head.eventSampleTime;
    });
    // Linking comes after sorting, because sorting moves whole elements along with their old next
    // pointers.
    for (size_t i = 0; i < events_.size(); ++i)
        events_[i].head.next = i + 1 < events_.size() ? &events_[i + 1] : nullptr;
    return &events_.front();
}

} // namespace au
