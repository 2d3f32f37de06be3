#pragma once

// The runtime's MIDI value: raw bytes, a 64-bit time stamp and one extra
// value. Messages of up to four bytes (every channel message) keep their bytes
// inline and never touch the heap; longer ones own a heap copy.
//
// Inside the runtime a program change is a three-byte message whose first data
// byte carries the bank and whose extra value carries the full program number.

#include <cstdint>

namespace velmar::pelk {

class MidiMessage {
public:
    // An empty system-exclusive message (F0 F7).
    MidiMessage() noexcept;
    // Copies size bytes. Short channel messages must have their status's
    // standard length; longer messages and system messages are taken as they are.
    MidiMessage(const uint8_t* bytes, int size, uint64_t time);
    MidiMessage(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) noexcept;
    MidiMessage(uint8_t status, uint8_t data1, uint8_t data2, int32_t extra, uint64_t time) noexcept;
    MidiMessage(const MidiMessage& other);
    MidiMessage(MidiMessage&& other) noexcept;
    MidiMessage& operator=(const MidiMessage& other);
    MidiMessage& operator=(MidiMessage&& other) noexcept;
    ~MidiMessage();

    // Program change on channel 1..16 carrying a 7-bit bank and a full program number.
    static MidiMessage programChange(int channel, int bank, int program);

    uint64_t getTime() const noexcept { return time_; }
    void setTime(uint64_t time) noexcept { time_ = time; }
    const uint8_t* getData() const noexcept { return data_; }
    int getSize() const noexcept { return size_; }
    int32_t getExtra() const noexcept { return extra_; }

    bool isNoteOn(bool zeroVelocityCounts) const noexcept;
    bool isNoteOff(bool zeroVelocityNoteOn) const noexcept;
    int getNoteNumber() const noexcept;
    int getVelocity() const noexcept;
    bool isProgramChange() const noexcept;
    int getProgramChangeNumber() const noexcept;
    int getProgramBankNumber() const noexcept;
    // Status F4: the runtime's own sequencer event command.
    bool isMidiSequencerEventCommand() const noexcept;
    int getMidiSequencerEventInfo() const noexcept;

    // The frame at which the message is due, relative to a block that starts at
    // the reference time: rate * 1e-9 * max(0, (time - reference) * scale + offset),
    // with scale converting host ticks to nanoseconds. Messages before the
    // reference give 0.
    int32_t isTarget(uint64_t reference, float scale, uint64_t offset, float rate) const noexcept;

private:
    void assign_(const uint8_t* bytes, int size);
    void release_() noexcept;
    uint8_t byte_(int i) const noexcept { return i < size_ ? data_[i] : 0; }

    uint64_t time_ = 0;
    uint8_t* data_ = inline_;
    int32_t size_ = 2;
    int32_t extra_ = 0;
    uint8_t inline_[4] = {0xF0, 0xF7, 0, 0};
};

} // namespace velmar::pelk
