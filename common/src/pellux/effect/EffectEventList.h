// The timed messages of one effect for the current block, kept in fixed storage so that
// handing a block's MIDI to every effect of a slot never allocates. Effects act only on the
// sequence start (F4 03), so each entry keeps its frame and its first two bytes; a block with
// more than `kCapacity` messages keeps the first `kCapacity`.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plugin/MidiMessage.h"

namespace velmar::pellux::effect {

class EffectEventList {
public:
    static constexpr unsigned kCapacity = 128;

    struct Entry {
        uint64_t time = 0;
        uint8_t status = 0;
        uint8_t data = 0;
    };

    // Replaces the list by the first kCapacity messages of `messages`.
    void assign(const std::vector<velmar::pelk::MidiMessage>& messages) noexcept;
    void clear() noexcept { size_ = head_ = 0; }
    void push(uint64_t time, uint8_t status, uint8_t data) noexcept;

    // Moves the remaining entries `frames` earlier (a block processed in parts).
    void advance(uint64_t frames) noexcept {
        for (unsigned i = head_; i < size_; ++i) entries_[i].time = entries_[i].time > frames ? entries_[i].time - frames : 0;
    }

    unsigned size() const noexcept { return size_ - head_; }
    bool pending() const noexcept { return head_ < size_; }

    // Removes every entry at the front whose time is at most `frame` and calls `onStart` for each
    // sequence start among them; the scan stops at the first entry in the future.
    template <class OnStart>
    void scan(uint64_t frame, OnStart&& onStart) noexcept {
        while (head_ < size_ && entries_[head_].time <= frame) {
            const Entry& e = entries_[head_++];
            if (e.status == 0xF4 && e.data == 0x03) onStart();
        }
        if (head_ == size_) head_ = size_ = 0;
    }

private:
    std::array<Entry, kCapacity> entries_{};
    unsigned size_ = 0;
    unsigned head_ = 0;
};

// True for the runtime's sequence start: the sequencer event command F4 with information 3.
bool IsSequenceStart(const velmar::pelk::MidiMessage& message) noexcept;

} // namespace velmar::pellux::effect
