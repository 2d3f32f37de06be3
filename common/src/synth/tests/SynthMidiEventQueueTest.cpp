/*
 * Turns raw MIDI bytes into typed events and hands them out by frame. Encode applies the channel
 * and the global switches and writes its events to the caller's array, returning how many; it also
 * remembers the parameter selection between calls, so data entry depends on earlier messages.
 * Push, PeekDue and Pop work on a separate ring that Encode does not fill in these tests.
 */
#include <gtest/gtest.h>

#include "synth/SynthMidiEventQueue.h"

using namespace velmar::sorvik::plugin::synth;

namespace {

struct Encoded {
    int count = 0;
    // Two places, because a controller that is both the wheel and a MIDI source gives two events.
    MIDI_EVENT events[2];
};

Encoded encode(SynthMidiEventQueue& queue, uint8_t status, uint8_t d1, uint8_t d2,
               const MidiEventFilter& filter = MidiEventFilter{}) {
    Encoded e;
    // The 7 is the frame, which must come back unchanged in the event.
    e.count = queue.Encode(status, d1, d2, 7, filter, e.events);
    return e;
}

} // namespace

TEST(SynthMidiEventQueue, ChannelMessagesBecomeTypedEvents) {
    SynthMidiEventQueue queue;
    struct Case {
        uint8_t status, d1, d2;
        int type;
    };
    // Note-on and note-off share one type and differ by velocity, so a note-off's own velocity (99
    // here) is replaced by 0. Status 0xF4 is undefined in MIDI; the queue uses it for sequencer
    // messages chosen by the first data byte.
    const Case cases[] = {
        {0x80, 60, 99, kMidiEventNote},  {0x90, 60, 100, kMidiEventNote},     {0xA0, 60, 5, kMidiEventPolyPressure},
        {0xD0, 9, 0, kMidiEventChannelPressure}, {0xE0, 0, 64, kMidiEventPitchBend}, {0xB0, 120, 0, kMidiEventAllSoundOff},
        {0xB0, 121, 0, kMidiEventResetControllers}, {0xB0, 123, 0, kMidiEventAllNotesOff},
        {0xB0, 127, 0, kMidiEventAllNotesOff}, {0xB0, 64, 127, kMidiEventDamper}, {0xF4, 3, 0, kMidiEventClockRestart},
        {0xF4, 2, 0, kMidiEventSequencerOther},
    };
    for (const Case& c : cases) {
        const Encoded e = encode(queue, c.status, c.d1, c.d2);
        ASSERT_EQ(e.count, 1) << int(c.status) << " " << int(c.d1);
        EXPECT_EQ(e.events[0].type, c.type);
        EXPECT_EQ(e.events[0].frame, 7);
    }
    EXPECT_EQ(encode(queue, 0x80, 60, 99).events[0].data2, 0) << "note-off carries velocity 0";
    EXPECT_EQ(encode(queue, 0xF4, 1, 0).count, 0);
    EXPECT_EQ(encode(queue, 0xC0, 1, 0).count, 0);
    EXPECT_EQ(encode(queue, 0x40, 1, 0).count, 0) << "data byte as status";
}

TEST(SynthMidiEventQueue, PitchBendIsCentredOn8192) {
    SynthMidiEventQueue queue;
    // The value is d1 + 128 * d2 - 8192: 127 + 16256 - 8192 = 8191 at the top, and 64 * 128 - 8192
    // = 0 at rest.
    EXPECT_EQ(encode(queue, 0xE0, 0x7F, 0x7F).events[0].value, 8191);
    EXPECT_EQ(encode(queue, 0xE0, 0x00, 0x40).events[0].value, 0);
    EXPECT_EQ(encode(queue, 0xE0, 0x00, 0x00).events[0].value, -8192);
}

TEST(SynthMidiEventQueue, FiltersFollowTheGlobalSwitches) {
    SynthMidiEventQueue queue;
    MidiEventFilter off;
    off.controlChange = false;
    off.afterTouch = false;
    EXPECT_EQ(encode(queue, 0xB0, 7, 100, off).count, 0);
    EXPECT_EQ(encode(queue, 0xB0, 1, 100, off).count, 0);
    // Channel mode messages pass even with control changes switched off, so a host can still
    // silence notes and reset controllers.
    EXPECT_EQ(encode(queue, 0xB0, 120, 0, off).count, 1);
    EXPECT_EQ(encode(queue, 0xB0, 121, 0, off).count, 1);
    EXPECT_EQ(encode(queue, 0xB0, 125, 0, off).count, 1);
    EXPECT_EQ(encode(queue, 0xA0, 60, 1, off).count, 0);
    EXPECT_EQ(encode(queue, 0xD0, 1, 0, off).count, 0);

    // The channel counts from 0, like the low four bits of the status byte: 2 accepts 0x92 and
    // refuses 0x93.
    queue.receiveChannel = 2;
    EXPECT_EQ(encode(queue, 0x92, 60, 1).count, 1);
    EXPECT_EQ(encode(queue, 0x93, 60, 1).count, 0);
}

TEST(SynthMidiEventQueue, ControllerCanDriveWheelAndMidiSource) {
    SynthMidiEventQueue queue;
    MidiEventFilter filter;
    filter.sourceController[0] = 1;
    // The index is the source and the value its controller number. Source events are typed
    // kMidiEventSource1 + index, so those types must stay consecutive.
    filter.sourceController[2] = 16;
    const Encoded wheel = encode(queue, 0xB0, 1, 33, filter);
    ASSERT_EQ(wheel.count, 2);
    EXPECT_EQ(wheel.events[0].type, kMidiEventModulation);
    EXPECT_EQ(wheel.events[1].type, kMidiEventSource1);
    EXPECT_EQ(wheel.events[1].data1, 33);
    const Encoded source = encode(queue, 0xB0, 16, 5, filter);
    ASSERT_EQ(source.count, 1);
    EXPECT_EQ(source.events[0].type, kMidiEventSource1 + 2);
}

TEST(SynthMidiEventQueue, DataEntryFollowsParameterSelection) {
    SynthMidiEventQueue queue;
    EXPECT_EQ(encode(queue, 0xB0, 6, 12).count, 0) << "no selection";
    // Controllers 101 and 100 select a registered parameter, and 0/0 is the pitch bend range. They
    // give no event that matters here; their effect is the selection kept in the queue.
    encode(queue, 0xB0, 101, 0);
    encode(queue, 0xB0, 100, 0);
    Encoded e = encode(queue, 0xB0, 6, 12);
    ASSERT_EQ(e.count, 1);
    EXPECT_EQ(e.events[0].type, kMidiEventBendRange);
    EXPECT_EQ(e.events[0].data1, 12);

    // Controllers 99 and 98 select a non-registered parameter, which takes the place of the
    // earlier selection for data entry.
    encode(queue, 0xB0, 99, 5);
    encode(queue, 0xB0, 98, 7);
    e = encode(queue, 0xB0, 6, 44);
    ASSERT_EQ(e.count, 1);
    EXPECT_EQ(e.events[0].type, kMidiEventNrpn);
    EXPECT_EQ(e.events[0].data1, 5);
    EXPECT_EQ(e.events[0].data2, 7);
    EXPECT_EQ(e.events[0].data3, 44);

    // Only the high half changes; the low half stays 7, so the selection becomes 6/7.
    encode(queue, 0xB0, 99, 6);
    EXPECT_EQ(encode(queue, 0xB0, 6, 44).count, 0) << "NRPN outside the table";
    queue.ResetParameterSelection();
    EXPECT_EQ(encode(queue, 0xB0, 6, 44).count, 0);
}

TEST(SynthMidiEventQueue, EventsLeaveInOrderWhenDue) {
    SynthMidiEventQueue queue;
    MIDI_EVENT a;
    a.frame = 10;
    a.data1 = 1;
    MIDI_EVENT b = a;
    b.data1 = 2;
    MIDI_EVENT c = a;
    c.frame = 20;
    c.data1 = 3;
    ASSERT_TRUE(queue.Push(a));
    ASSERT_TRUE(queue.Push(b));
    ASSERT_TRUE(queue.Push(c));
    // An event is due once its frame is at or before the one asked for. Peeking leaves it in the
    // queue, so the caller must Pop it to reach the next.
    EXPECT_EQ(queue.PeekDue(9), nullptr);
    ASSERT_NE(queue.PeekDue(10), nullptr);
    EXPECT_EQ(queue.PeekDue(10)->data1, 1);
    queue.Pop();
    EXPECT_EQ(queue.PeekDue(10)->data1, 2);
    queue.Pop();
    EXPECT_EQ(queue.PeekDue(10), nullptr);
    EXPECT_EQ(queue.PeekDue(20)->data1, 3);
}

TEST(SynthMidiEventQueue, RingRefusesBeyondCapacityAndWraps) {
    SynthMidiEventQueue queue;
    MIDI_EVENT e;
    // All kCapacity places are usable; the ring keeps none empty to tell full from empty.
    for (int i = 0; i < SynthMidiEventQueue::kCapacity; ++i) {
        e.value = i;
        ASSERT_TRUE(queue.Push(e));
    }
    EXPECT_TRUE(queue.IsFull());
    EXPECT_FALSE(queue.Push(e));
    queue.Pop();
    e.value = 5000;
    EXPECT_TRUE(queue.Push(e));
    // The oldest event is gone and the refused one left no trace: values 1 to kCapacity - 1 follow
    // in order, then the late push that took the freed place.
    for (int i = 1; i < SynthMidiEventQueue::kCapacity; ++i) {
        ASSERT_EQ(queue.PeekDue(0)->value, i);
        queue.Pop();
    }
    EXPECT_EQ(queue.PeekDue(0)->value, 5000);
}
