/*
 * Decodes raw MIDI messages into typed events and holds them in a fixed ring until their frame
 * comes. Encode only fills the caller's array; the caller hands the events to Push, then reads
 * them back with PeekDue and releases each with Pop. Encode carries the RPN/NRPN selection from
 * one message to the next, so messages must reach it in the order received.
 */
#include "synth/SynthMidiEventQueue.h"

namespace velmar::sorvik::plugin::synth {

namespace {

MIDI_EVENT makeEvent(int32_t type, int32_t frame, uint8_t data1 = 0, uint8_t data2 = 0, uint8_t data3 = 0,
                     int32_t value = 0) {
    MIDI_EVENT event;
    event.frame = frame;
    event.type = type;
    event.data1 = data1;
    event.data2 = data2;
    event.data3 = data3;
    event.value = value;
    return event;
}

} // namespace

int SynthMidiEventQueue::Encode(uint8_t status, uint8_t data1, uint8_t data2, int32_t frame,
                                const MidiEventFilter& filter, MIDI_EVENT out[2]) noexcept {
    if ((status & 0x80) == 0)
        return 0;
    data1 &= 0x7F;
    data2 &= 0x7F;
    // Tested ahead of the channel filter, because the low four bits of a status from 0xF0 up are
    // not a channel.
    if (status == 0xF4) {
        if (data1 == 3) {
            out[0] = makeEvent(kMidiEventClockRestart, frame, data1);
            return 1;
        }
        if (data1 == 2) {
            out[0] = makeEvent(kMidiEventSequencerOther, frame, data1);
            return 1;
        }
        return 0;
    }
    if (status >= 0xF0)
        return 0;
    if ((receiveChannel & 0x80) == 0 && (status & 0x0F) != (receiveChannel & 0x0F))
        return 0;

    switch (status & 0xF0) {
    case 0x80:
        // Velocity 0 stands for note-off, so this gives the same event as a 0x90 message with
        // velocity 0.
        out[0] = makeEvent(kMidiEventNote, frame, data1, 0);
        return 1;
    case 0x90:
        out[0] = makeEvent(kMidiEventNote, frame, data1, data2);
        return 1;
    case 0xA0:
        if (!filter.afterTouch)
            return 0;
        out[0] = makeEvent(kMidiEventPolyPressure, frame, data1, data2);
        return 1;
    case 0xD0:
        if (!filter.afterTouch)
            return 0;
        out[0] = makeEvent(kMidiEventChannelPressure, frame, data1);
        return 1;
    case 0xE0:
        // Centres the 14-bit bend on zero: data2 64 with data1 0 gives 8192 - 8192 = 0, and 127
        // with 127 gives 8191.
        out[0] = makeEvent(kMidiEventPitchBend, frame, data1, data2, 0, (int32_t(data2) << 7 | data1) - 8192);
        return 1;
    case 0xB0:
        break;
    default:
        return 0;
    }

    // Control change.
    if (data1 == 120) {
        out[0] = makeEvent(kMidiEventAllSoundOff, frame, data1, data2);
        return 1;
    }
    if (data1 == 121) {
        out[0] = makeEvent(kMidiEventResetControllers, frame, data1, data2);
        return 1;
    }
    if (data1 >= 123) {
        out[0] = makeEvent(kMidiEventAllNotesOff, frame, data1, data2);
        return 1;
    }
    // Controllers 120, 121 and 123 to 127 have returned by now, so they pass even with this filter
    // off. Parameter selection is not followed while it is off.
    if (!filter.controlChange)
        return 0;

    int written = 0;
    switch (data1) {
    case 1:
        out[written++] = makeEvent(kMidiEventModulation, frame, data2);
        break;
    case 6:
        // An unset number is 127 and fails these range tests, so data entry gives no event until
        // both halves of a parameter number have arrived.
        if (selection_ == Selection::Nrpn && nrpnMsb_ <= 5 && nrpnLsb_ <= 7)
            out[written++] = makeEvent(kMidiEventNrpn, frame, nrpnMsb_, nrpnLsb_, data2);
        else if (selection_ == Selection::Rpn && rpnMsb_ == 0 && rpnLsb_ == 0)
            out[written++] = makeEvent(kMidiEventBendRange, frame, data2);
        break;
    case 64:
        out[written++] = makeEvent(kMidiEventDamper, frame, data2);
        break;
    case 98:
        selection_ = Selection::Nrpn;
        nrpnLsb_ = data2;
        break;
    case 99:
        selection_ = Selection::Nrpn;
        nrpnMsb_ = data2;
        break;
    case 100:
        selection_ = Selection::Rpn;
        rpnLsb_ = data2;
        break;
    case 101:
        selection_ = Selection::Rpn;
        rpnMsb_ = data2;
        break;
    default:
        break;
    }
    // Runs after the switch, so controller 1 can give a modulation event and a source event. The
    // lowest matching source wins; an unassigned source holds -1, which no controller number
    // equals.
    for (int source = 0; source < 4 && written < 2; ++source) {
        if (filter.sourceController[source] == int(data1)) {
            out[written++] = makeEvent(kMidiEventSource1 + source, frame, data2);
            break;
        }
    }
    return written;
}

// The write index wraps from 1023 to 0. It equals the read index both when the ring is empty and
// when it is full, so count_ tells the two apart.
bool SynthMidiEventQueue::Push(const MIDI_EVENT& event) noexcept {
    if (IsFull())
        return false;
    events_[writeIndex_] = event;
    writeIndex_ = (writeIndex_ + 1) % kCapacity;
    ++count_;
    return true;
}

// Looks at the oldest event only, so events must be pushed in frame order or a late one holds back
// those behind it. The pointer refers to the ring slot itself; use it before calling Pop.
const MIDI_EVENT* SynthMidiEventQueue::PeekDue(int32_t frame) const noexcept {
    if (count_ == 0 || events_[readIndex_].frame > frame)
        return nullptr;
    return &events_[readIndex_];
}

void SynthMidiEventQueue::Pop() noexcept {
    if (count_ == 0)
        return;
    readIndex_ = (readIndex_ + 1) % kCapacity;
    --count_;
}

// Drops the queued events but leaves the parameter selection, which ResetParameterSelection
// handles.
void SynthMidiEventQueue::Clear() noexcept {
    writeIndex_ = readIndex_ = count_ = 0;
}

void SynthMidiEventQueue::ResetParameterSelection() noexcept {
    selection_ = Selection::None;
    rpnMsb_ = rpnLsb_ = nrpnMsb_ = nrpnLsb_ = 127;
}

} // namespace velmar::sorvik::plugin::synth
