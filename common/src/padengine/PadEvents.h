// The events a block brings the sample players, in arrival order: first every parameter
// change, then every note on or off of the pads from `firstNote` up (`pads` of them);
// other notes and messages are left out. Each engine queues them in its own form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace velmar::sorvik::plugin::corvo {

struct PadEvent {
    uint64_t frame = 0;
    int32_t kind = 0;  // 0 parameter change, 1 note on, 2 note off
    int32_t index = 0; // parameter index or pad
    int32_t velocity = 0;
    float value = 0;
    uint64_t identifier = 0;
};

// Calls `push(const PadEvent&)` for each; true when a parameter change came.
template <class Push>
bool collectPadEvents(velmar::pelk::ProcessDataStructure<float>& data, int firstNote, int pads, Push push) {
    bool changed = false;
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        while (data.parameterChanges->pop(change)) {
            push(PadEvent{change.offset, 0, change.index, 0, change.value, change.idValue});
            changed = true;
        }
    }
    if (data.midiInEvents) {
        for (const velmar::pelk::MidiMessage& message : *data.midiInEvents) {
            const bool on = message.isNoteOn(false);
            if (!on && !message.isNoteOff(true))
                continue;
            const int pad = message.getNoteNumber() - firstNote;
            if (pad < 0 || pad >= pads)
                continue;
            push(PadEvent{message.getTime(), on ? 1 : 2, pad, on ? message.getVelocity() : 0, 0.0f, 0});
        }
    }
    return changed;
}

} // namespace velmar::sorvik::plugin::corvo
