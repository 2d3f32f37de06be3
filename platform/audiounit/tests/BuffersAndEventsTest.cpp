/*
 * Checks the data passed to and from a render call: buffer lists with and without memory, PCM
 * buffers, linked event lists and four-character codes. The buffer tests compare pointers and byte
 * sizes and write to the memory, so that a wrong layout shows up as an overlap or overrun.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/ComponentDescription.h"
#include "audiounit/PCMBuffer.h"
#include "audiounit/RenderEventList.h"

namespace {

using namespace au;

TEST(OwnedAudioBufferList, WithoutCapacityEveryDataPointerIsNull) {
    OwnedAudioBufferList owned(3, 1);
    const AudioBufferList* list = owned.list();
    ASSERT_EQ(list->mNumberBuffers, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list->mBuffers[i].mData, nullptr);
        EXPECT_EQ(list->mBuffers[i].mNumberChannels, 1u);
        EXPECT_EQ(owned.data(i), nullptr);
    }
}

TEST(OwnedAudioBufferList, WithCapacityBuffersOwnSeparateMemoryAndResetRestoresThem) {
    OwnedAudioBufferList owned(2, 1, 64);
    AudioBufferList* list = owned.list();
    auto* left = static_cast<float*>(list->mBuffers[0].mData);
    auto* right = static_cast<float*>(list->mBuffers[1].mData);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(list->mBuffers[0].mDataByteSize, 64u * sizeof(float));
    std::fill(left, left + 64, 1.0f); // the sanitizer catches any overlap or overrun
    EXPECT_EQ(right[0], 0.0f);

    // Stands for a caller that has replaced a data pointer. reset() must put the original back,
    // and its request for 1000 frames is cut to the capacity of 64, which is 256 bytes.
    list->mBuffers[1].mData = nullptr;
    owned.reset(1000);
    EXPECT_EQ(list->mBuffers[1].mData, right);
    EXPECT_EQ(list->mBuffers[1].mDataByteSize, 64u * sizeof(float));
}

TEST(PCMBuffer, ListsFollowFormatCapacityAndFrameLength) {
    struct Case {
        AUAudioChannelCount channels;
        AUAudioFrameCount capacity;
    };
    for (const auto& c : {Case{1, 16}, Case{2, 2048}, Case{6, 5}}) {
        PCMBuffer buffer(AudioFormat::standard(48000.0, c.channels), c.capacity);
        const AudioBufferList* list = buffer.audioBufferList();
        ASSERT_EQ(list->mNumberBuffers, c.channels);
        EXPECT_EQ(buffer.frameLength(), 0u);
        // Byte sizes follow the frame length, not the capacity, so they start at 0.
        EXPECT_EQ(list->mBuffers[0].mDataByteSize, 0u);

        EXPECT_TRUE(buffer.setFrameLength(c.capacity));
        // A length above the capacity is refused and the previous length stays.
        EXPECT_FALSE(buffer.setFrameLength(c.capacity + 1));
        EXPECT_EQ(buffer.frameLength(), c.capacity);
        for (uint32_t i = 0; i < c.channels; ++i) {
            EXPECT_EQ(list->mBuffers[i].mNumberChannels, 1u);
            EXPECT_EQ(list->mBuffers[i].mDataByteSize, c.capacity * sizeof(float));
            EXPECT_EQ(list->mBuffers[i].mData, buffer.floatChannelData(i));
            // The mutable and the const list must describe the same memory.
            EXPECT_EQ(buffer.mutableAudioBufferList()->mBuffers[i].mData, list->mBuffers[i].mData);
            std::memset(buffer.floatChannelData(i), 0, c.capacity * sizeof(float));
        }
        // Channel indexes end at channels - 1; the next one gives null.
        EXPECT_EQ(buffer.floatChannelData(c.channels), nullptr);
    }
}

TEST(RenderEventList, LinksEventsInTimeOrderKeepingTheOrderOfEqualTimes) {
    RenderEventList events;
    EXPECT_EQ(events.head(), nullptr);
    // Added out of time order on purpose, with two events sharing time 100.
    events.addMIDI(300, {0x90, 60, 100});
    events.addParameter(100, 1, 0.5f);
    events.addParameterRamp(100, 2, 0.75f, 64);
    events.addParameter(AUEventSampleTimeImmediate, 3, 1.0f);
    events.addMIDI(0, {0xC0, 5});
    // No bytes and four bytes both fall outside the 1 to 3 allowed, so five events remain in the
    // list.
    EXPECT_FALSE(events.addMIDI(0, {}));
    EXPECT_FALSE(events.addMIDI(0, {0xF0, 1, 2, 0xF7}));

    std::vector<std::pair<AUEventSampleTime, AURenderEventType>> seen;
    for (const AURenderEvent* e = events.head(); e; e = e->head.next)
        seen.emplace_back(e->head.eventSampleTime, e->head.eventType);
    const std::vector<std::pair<AUEventSampleTime, AURenderEventType>> expected{
        {AUEventSampleTimeImmediate, AURenderEventParameter},
        {0, AURenderEventMIDI},
        {100, AURenderEventParameter},
        {100, AURenderEventParameterRamp},
        {300, AURenderEventMIDI}};
    EXPECT_EQ(seen, expected);

    // The fourth event is the ramp. Calling head() again sorts a list already in order, which
    // leaves it as it was.
    const AURenderEvent* ramp = events.head()->head.next->head.next->head.next;
    EXPECT_EQ(ramp->parameter.parameterAddress, 2u);
    EXPECT_FLOAT_EQ(ramp->parameter.value, 0.75f);
    EXPECT_EQ(ramp->parameter.rampDurationSampleFrames, 64u);
    const AUMIDIEvent& note = ramp->head.next->MIDI;
    EXPECT_EQ(note.length, 3);
    EXPECT_EQ(note.data[1], 60);
}

TEST(ComponentDescription, FourCharCodesReadMostSignificantByteFirst) {
    // The letter a is 0x61 and lands in the top byte.
    EXPECT_EQ(fourCharCode("aumu"), 0x61756d75u);
    EXPECT_EQ(fourCharString(fourCharCode("Svk1")), "Svk1");
    // Messages show a code with an unprintable byte in hex, never its raw bytes.
    EXPECT_EQ(fourCharDisplay(fourCharCode("Svk1")), "'Svk1'");
    EXPECT_EQ(fourCharDisplay(1), "0x00000001");
    // The last byte, 0xFF, is unprintable, so the whole code is shown in hex.
    EXPECT_EQ(fourCharDisplay(0x53766BFFu), "0x53766BFF");
}

} // namespace
