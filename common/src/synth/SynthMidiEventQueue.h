#pragma once

// The tone generator's time-stamped MIDI queue: a fixed ring of decoded events that the
// render loop executes at their frames. Encoding filters by channel, follows RPN/NRPN
// selection and turns channel messages into typed events; executing them is the tone
// generator's.

#include <cstdint>

namespace velmar::sorvik::plugin::synth {

struct MIDI_EVENT {
    int32_t frame = 0;
    int32_t value = 0; // pitch bend -8192..8191
    int32_t type = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t data3 = 0;
};

enum MidiEventType : int32_t {
    kMidiEventNote = 0,
    kMidiEventPolyPressure = 1,
    kMidiEventModulation = 2,
    kMidiEventBendRange = 3,
    kMidiEventDamper = 4,
    kMidiEventAllSoundOff = 5,
    kMidiEventResetControllers = 6,
    kMidiEventAllNotesOff = 7,
    kMidiEventChannelPressure = 8,
    kMidiEventPitchBend = 9,
    kMidiEventNrpn = 10,
    kMidiEventSource1 = 11, // .. 14 for MIDI sources 1..4
    kMidiEventClockRestart = 15,
    kMidiEventSequencerOther = 16,
};

// What the global settings let through.
struct MidiEventFilter {
    bool controlChange = true;
    bool afterTouch = true;
    int sourceController[4] = {-1, -1, -1, -1}; // controllers of the MIDI sources 1..4
};

class SynthMidiEventQueue {
public:
    static constexpr int kCapacity = 1024;

    // Turns one message into at most two events (controller 1 can drive the modulation
    // wheel and a MIDI source at once); returns how many were written to out.
    int Encode(uint8_t status, uint8_t data1, uint8_t data2, int32_t frame, const MidiEventFilter& filter,
               MIDI_EVENT out[2]) noexcept;

    bool IsFull() const noexcept { return count_ >= kCapacity; }
    int Count() const noexcept { return count_; }
    // False when full; the caller executes the queue first.
    bool Push(const MIDI_EVENT& event) noexcept;
    // The oldest event when it is due at or before frame, else null.
    const MIDI_EVENT* PeekDue(int32_t frame) const noexcept;
    void Pop() noexcept;
    void Clear() noexcept;
    // RPN/NRPN selection back to none (parameter numbers 127/127).
    void ResetParameterSelection() noexcept;

    uint8_t receiveChannel = 0xFF; // bit 7 set: every channel

private:
    enum class Selection { None, Rpn, Nrpn };

    MIDI_EVENT events_[kCapacity];
    int writeIndex_ = 0;
    int readIndex_ = 0;
    int count_ = 0;
    Selection selection_ = Selection::None;
    uint8_t rpnMsb_ = 127;
    uint8_t rpnLsb_ = 127;
    uint8_t nrpnMsb_ = 127;
    uint8_t nrpnLsb_ = 127;
};

} // namespace velmar::sorvik::plugin::synth
