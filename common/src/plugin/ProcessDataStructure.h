#pragma once

// What a generator receives for one render block: the audio buffers, the
// block's parameter changes and its MIDI. The kernel owns everything the
// pointers refer to.

#include <cstdint>
#include <vector>

#include "plugin/MidiMessage.h"
#include "plugin/RingBuffer.h"
#include "plugin/ValueChange.h"

namespace velmar::pelk {

template <typename T> struct ProcessDataStructure {
    T** inputs = nullptr; // null when the engine has no inputs
    T** outputs = nullptr;
    int32_t numInputs = 0;
    int32_t numOutputs = 2;
    uint32_t frames = 0;
    // Plug-in parameter changes of this block; the generator consumes them.
    RingBuffer<ValueChange<T>>* parameterChanges = nullptr;
    // Macro parameter changes the processor reports to the editor after the block.
    RingBuffer<ValueChange<T>>* outputParameterChanges = nullptr;
    // Incoming MIDI; each message's time holds its frame offset in the block.
    std::vector<MidiMessage>* midiInEvents = nullptr;
    // MIDI an engine emits.
    std::vector<MidiMessage>* midiOutEvents = nullptr;
    // The host renders offline: the block may wait for work the engine does off the
    // render thread (sample loads), so the output never depends on timing.
    bool renderingOffline = false;
};

} // namespace velmar::pelk
