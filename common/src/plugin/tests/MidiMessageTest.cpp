#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/MidiMessage.h"

namespace {

using velmar::pelk::MidiMessage;

std::vector<uint8_t> bytesOf(const MidiMessage& m) {
    return std::vector<uint8_t>(m.getData(), m.getData() + m.getSize());
}

TEST(MidiMessageTest, DefaultIsAnEmptySystemExclusive) {
    MidiMessage m;
    EXPECT_EQ(bytesOf(m), (std::vector<uint8_t>{0xF0, 0xF7}));
    EXPECT_EQ(m.getTime(), 0u);
    EXPECT_EQ(m.getExtra(), 0);
    EXPECT_FALSE(m.isNoteOn(true));
    EXPECT_FALSE(m.isNoteOff(true));
    EXPECT_FALSE(m.isProgramChange());
}

TEST(MidiMessageTest, ClassifiesChannelMessages) {
    struct Case {
        uint8_t status, data1, data2;
        bool noteOn, noteOnCountingZero, noteOff, noteOffCountingZero;
        int velocity;
    };
    const Case cases[] = {
        {0x90, 0x3C, 0x00, false, true, false, true, 0},
        {0x93, 0x3C, 0x64, true, true, false, false, 0x64},
        {0x80, 0x3C, 0x40, false, false, true, true, 0x40},
        {0xB0, 0x07, 0x64, false, false, false, false, 0},
        {0xE0, 0x00, 0x40, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " " << int(c.data2));
        MidiMessage m(c.status, c.data1, c.data2, 0);
        EXPECT_EQ(m.isNoteOn(false), c.noteOn);
        EXPECT_EQ(m.isNoteOn(true), c.noteOnCountingZero);
        EXPECT_EQ(m.isNoteOff(false), c.noteOff);
        EXPECT_EQ(m.isNoteOff(true), c.noteOffCountingZero);
        EXPECT_EQ(m.getVelocity(), c.velocity);
        EXPECT_EQ(m.getNoteNumber(), c.data1);
    }
}

TEST(MidiMessageTest, ProgramChangeCarriesBankAndFullProgramNumber) {
    MidiMessage m = MidiMessage::programChange(1, 130, 300);
    EXPECT_EQ(bytesOf(m), (std::vector<uint8_t>{0xC0, 0x02, 0x00}));
    EXPECT_TRUE(m.isProgramChange());
    EXPECT_EQ(m.getProgramBankNumber(), 2);
    EXPECT_EQ(m.getProgramChangeNumber(), 300);
    EXPECT_EQ(m.getTime(), 0u);
    EXPECT_EQ(MidiMessage::programChange(16, 0, 0).getData()[0], 0xCF);
}

TEST(MidiMessageTest, SequencerEventCommand) {
    MidiMessage m(0xF4, 3, 0, 0);
    EXPECT_TRUE(m.isMidiSequencerEventCommand());
    EXPECT_EQ(m.getMidiSequencerEventInfo(), 3);
    EXPECT_FALSE(MidiMessage(0xF0, 3, 0, 0).isMidiSequencerEventCommand());
}

TEST(MidiMessageTest, CopiesOwnTheirBytes) {
    const uint8_t sysex[] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7};
    auto source = std::make_unique<MidiMessage>(sysex, 6, 77);
    MidiMessage copy(*source);
    MidiMessage assigned(0x90, 1, 2, 0);
    assigned = *source;
    EXPECT_NE(copy.getData(), source->getData());
    source.reset();
    EXPECT_EQ(bytesOf(copy), std::vector<uint8_t>(sysex, sysex + 6));
    EXPECT_EQ(bytesOf(assigned), std::vector<uint8_t>(sysex, sysex + 6));
    EXPECT_EQ(copy.getTime(), 77u);

    // Short messages are copied inline; self-assignment changes nothing.
    const uint8_t note[] = {0x90, 0x40, 0x7F};
    MidiMessage shortOne(note, 3, 5);
    assigned = shortOne;
    assigned = *&assigned;
    EXPECT_EQ(bytesOf(assigned), (std::vector<uint8_t>{0x90, 0x40, 0x7F}));
    EXPECT_EQ(assigned.getTime(), 5u);

    // A moved-from message is left as a valid empty system-exclusive.
    MidiMessage moved(std::move(copy));
    EXPECT_EQ(bytesOf(moved), std::vector<uint8_t>(sysex, sysex + 6));
    EXPECT_EQ(bytesOf(copy), (std::vector<uint8_t>{0xF0, 0xF7}));
}

TEST(MidiMessageTest, IsTargetGivesTheFrameInsideTheBlock) {
    struct Case {
        uint64_t time, reference, offset;
        float scale, rate;
        int32_t frame;
    };
    const Case cases[] = {
        {1000, 1000, 0, 1.0f, 44100.0f, 0},                // at the reference
        {500, 1000, 0, 1.0f, 44100.0f, 0},                 // before it: clamped to 0
        {1000 + 1000000, 1000, 0, 1.0f, 44100.0f, 44},     // 1 ms later
        {1000, 1000, 2000000, 1.0f, 44100.0f, 88},         // offset of 2 ms
        {1000 + 500000, 1000, 0, 2.0f, 44100.0f, 44},      // ticks of 2 ns
        {UINT64_MAX / 2, 0, 0, 1e9f, 44100.0f, INT32_MAX}, // far future stays far
    };
    for (const Case& c : cases) {
        MidiMessage m(0x90, 60, 100, c.time);
        EXPECT_EQ(m.isTarget(c.reference, c.scale, c.offset, c.rate), c.frame)
            << c.time << " " << c.reference;
    }
}

} // namespace
