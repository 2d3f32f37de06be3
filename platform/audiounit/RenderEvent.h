#pragma once

// The events a render call receives: a linked list in time order. Every event
// starts with the same header (next pointer, absolute sample time, type), so
// any event can be read through `head` before its type is known.

#include <cstdint>

#include "audiounit/AudioTypes.h"

namespace au {

union AURenderEvent;

enum AURenderEventType : uint8_t {
    AURenderEventParameter = 1,
    AURenderEventParameterRamp = 2,
    AURenderEventMIDI = 8,
    AURenderEventMIDISysEx = 9,
};

struct AURenderEventHeader {
    AURenderEvent* next = nullptr;
    AUEventSampleTime eventSampleTime = 0;
    AURenderEventType eventType = AURenderEventParameter;
    uint8_t reserved = 0;
};

struct AUParameterEvent {
    AURenderEvent* next = nullptr;
    AUEventSampleTime eventSampleTime = 0;
    AURenderEventType eventType = AURenderEventParameter;
    uint8_t reserved[3] = {};
    AUAudioFrameCount rampDurationSampleFrames = 0;
    AUParameterAddress parameterAddress = 0;
    AUValue value = 0.0f;
};

struct AUMIDIEvent {
    AURenderEvent* next = nullptr;
    AUEventSampleTime eventSampleTime = 0;
    AURenderEventType eventType = AURenderEventMIDI;
    uint8_t reserved = 0;
    uint16_t length = 0;
    uint8_t cable = 0;
    uint8_t data[3] = {};
};

union AURenderEvent {
    AURenderEventHeader head;
    AUParameterEvent parameter;
    AUMIDIEvent MIDI;

    AURenderEvent() : head() {}
};

} // namespace au
