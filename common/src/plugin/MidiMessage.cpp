/*
 * Stores a MIDI message as bytes plus a time and an extra integer, and answers questions about its
 * type and content. Up to four bytes live inside the object and longer messages in a heap buffer
 * it owns; data_ points at whichever is in use. Constructors and assignments keep that ownership
 * unique through assign_ and release_, and the queries read the bytes without changing anything.
 * isTarget turns the stored time into a frame position.
 */
#include "plugin/MidiMessage.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

namespace velmar::pelk {

namespace {

// Must not exceed the size of inline_: a 4-byte message stays in the object, a 5-byte one goes to
// the heap.
constexpr int kInlineSize = 4;

// Length of a channel message by its status byte.
[[maybe_unused]] int standardLength(uint8_t status) {
    // Program change and channel pressure carry one data byte, so 0xC3 gives 2 and 0x93 gives 3.
    return (status >= 0xC0 && status <= 0xDF) ? 2 : 3;
}

} // namespace

MidiMessage::MidiMessage() noexcept = default;

// The asserts let through any message longer than three bytes or starting at 0xF0 or above; a
// shorter channel message must have its exact length, so {0xC0, 5} passes and {0x90, 60} does not.
MidiMessage::MidiMessage(const uint8_t* bytes, int size, uint64_t time) : time_(time) {
    assert(bytes != nullptr && size > 0);
    assert(size > 3 || bytes[0] >= 0xF0 || (bytes[0] >= 0x80 && size == standardLength(bytes[0])));
    if (bytes == nullptr || size <= 0)
        return; // stays the empty system-exclusive message
    assign_(bytes, size);
}

// The size is 3 whatever the status, even for types that use one data byte.
MidiMessage::MidiMessage(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) noexcept
    : time_(time), size_(3), inline_{status, data1, data2, 0} {}

MidiMessage::MidiMessage(uint8_t status, uint8_t data1, uint8_t data2, int32_t extra, uint64_t time) noexcept
    : time_(time), size_(3), extra_(extra), inline_{status, data1, data2, 0} {}

MidiMessage::MidiMessage(const MidiMessage& other) : time_(other.time_), extra_(other.extra_) {
    assign_(other.data_, other.size_);
}

// Relies on data_ starting out at inline_, so only a heap buffer needs its pointer taken over. An
// inline source keeps its content.
MidiMessage::MidiMessage(MidiMessage&& other) noexcept
    : time_(other.time_), size_(other.size_), extra_(other.extra_) {
    std::memcpy(inline_, other.inline_, sizeof(inline_));
    if (other.data_ != other.inline_) {
        data_ = other.data_;
        // The source becomes the empty system-exclusive message.
        other.data_ = other.inline_;
        other.size_ = 2;
        other.inline_[0] = 0xF0;
        other.inline_[1] = 0xF7;
    }
}

MidiMessage& MidiMessage::operator=(const MidiMessage& other) {
    if (this != &other) {
        // The copy allocates before this object is touched, so a failed allocation leaves the old
        // message intact.
        MidiMessage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MidiMessage& MidiMessage::operator=(MidiMessage&& other) noexcept {
    if (this != &other) {
        // Frees the old buffer and points data_ back at inline_, which the inline case below
        // depends on. Without the self check this would free the very bytes being moved.
        release_();
        time_ = other.time_;
        size_ = other.size_;
        extra_ = other.extra_;
        std::memcpy(inline_, other.inline_, sizeof(inline_));
        if (other.data_ != other.inline_) {
            data_ = other.data_;
            other.data_ = other.inline_;
            other.size_ = 2;
            other.inline_[0] = 0xF0;
            other.inline_[1] = 0xF7;
        }
    }
    return *this;
}

MidiMessage::~MidiMessage() {
    release_();
}

// Overwrites data_ without freeing it, so it must not be called while a heap buffer is owned.
// Spare inline bytes are cleared: {0xC0, 5} is stored as C0 05 00 00 with size 2.
void MidiMessage::assign_(const uint8_t* bytes, int size) {
    if (size <= kInlineSize) {
        std::memset(inline_, 0, sizeof(inline_));
        std::memcpy(inline_, bytes, size_t(size));
        data_ = inline_;
    } else {
        data_ = new uint8_t[size_t(size)];
        std::memcpy(data_, bytes, size_t(size));
    }
    size_ = size;
}

// Leaves size_ alone, so a caller that goes on using the object has to set it.
void MidiMessage::release_() noexcept {
    if (data_ != inline_)
        delete[] data_;
    data_ = inline_;
}

// Channels count from 1, so channel 10 gives status 0xC9. The data byte holds the bank, cut to 7
// bits, and the program number goes whole into extra_, where getProgramChangeNumber reads it.
MidiMessage MidiMessage::programChange(int channel, int bank, int program) {
    assert(channel > 0 && channel <= 16);
    const uint8_t status = uint8_t(0xC0 | ((channel - 1) & 0x0F));
    return MidiMessage(status, uint8_t(bank & 0x7F), 0, int32_t(program), 0);
}

// MIDI treats a note-on with velocity 0 as a note-off, so 90 3C 00 counts here only if the caller
// asks for it.
bool MidiMessage::isNoteOn(bool zeroVelocityCounts) const noexcept {
    return (byte_(0) & 0xF0) == 0x90 && (zeroVelocityCounts || byte_(2) != 0);
}

bool MidiMessage::isNoteOff(bool zeroVelocityNoteOn) const noexcept {
    const uint8_t type = byte_(0) & 0xF0;
    return type == 0x80 || (zeroVelocityNoteOn && type == 0x90 && byte_(2) == 0);
}

int MidiMessage::getNoteNumber() const noexcept {
    return byte_(1);
}

// The mask accepts 0x80 to 0x9F, so note-off velocities are returned as well; other types give 0.
int MidiMessage::getVelocity() const noexcept {
    return (byte_(0) & 0xE0) == 0x80 ? byte_(2) : 0;
}

bool MidiMessage::isProgramChange() const noexcept {
    return (byte_(0) & 0xF0) == 0xC0;
}

int MidiMessage::getProgramChangeNumber() const noexcept {
    assert(isProgramChange());
    return extra_;
}

int MidiMessage::getProgramBankNumber() const noexcept {
    assert(isProgramChange());
    return byte_(1);
}

bool MidiMessage::isMidiSequencerEventCommand() const noexcept {
    return byte_(0) == 0xF4;
}

int MidiMessage::getMidiSequencerEventInfo() const noexcept {
    return byte_(1);
}

// Returns a frame offset, not a yes or no. With 1,000,000 elapsed ticks, scale 1, offset 0 and
// rate 44100, it is 44.1 frames, returned as 44.
int32_t MidiMessage::isTarget(uint64_t reference, float scale, uint64_t offset, float rate) const noexcept {
    // The unsigned difference is read as signed, so a time before the reference comes out negative
    // and, unless the offset makes up for it, is clamped to frame 0.
    const float elapsed = static_cast<float>(static_cast<int64_t>(time_ - reference));
    const float nanoseconds = std::max(0.0f, elapsed * scale + static_cast<float>(offset));
    const float frame = rate * 1e-9f * nanoseconds;
    // A message far in the future stays far in the future instead of wrapping.
    if (!(frame < static_cast<float>(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    // Drops the fraction; the check above is needed because converting a float beyond the int
    // range is undefined.
    return static_cast<int32_t>(frame);
}

} // namespace velmar::pelk
