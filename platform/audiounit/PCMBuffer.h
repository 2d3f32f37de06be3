#pragma once

// A buffer of float samples in a format: one buffer of frameCapacity frames
// per channel, reachable as an audio buffer list. The list's byte sizes
// follow frameLength. The mutable list may have its data pointers changed by
// its user; the original list always points at the buffer's own memory.

#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioFormat.h"

namespace au {

class PCMBuffer {
public:
    PCMBuffer(const AudioFormat& format, AUAudioFrameCount frameCapacity);

    PCMBuffer(const PCMBuffer&) = delete;
    PCMBuffer& operator=(const PCMBuffer&) = delete;

    const AudioFormat& format() const noexcept { return format_; }
    AUAudioFrameCount frameCapacity() const noexcept { return frameCapacity_; }
    AUAudioFrameCount frameLength() const noexcept { return frameLength_; }
    // Refused (false) above the capacity.
    bool setFrameLength(AUAudioFrameCount frames) noexcept;

    const AudioBufferList* audioBufferList() const noexcept { return original_.list(); }
    AudioBufferList* mutableAudioBufferList() noexcept { return mutable_.list(); }
    // Channel i's samples, or null for i out of range.
    float* floatChannelData(AUAudioChannelCount channel) noexcept { return original_.data(channel); }

private:
    AudioFormat format_;
    AUAudioFrameCount frameCapacity_ = 0;
    AUAudioFrameCount frameLength_ = 0;
    OwnedAudioBufferList original_;
    OwnedAudioBufferList mutable_;
};

} // namespace au
