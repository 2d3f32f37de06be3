#pragma once

// A stream format: 32-bit float, non-interleaved (one buffer per channel),
// at a sample rate and channel count. A format with a positive rate and at
// least one channel is valid.

#include <cstdint>

#include "audiounit/AudioTypes.h"

namespace au {

class AudioFormat {
public:
    AudioFormat() = default;
    AudioFormat(double sampleRate, AUAudioChannelCount channelCount)
        : sampleRate_(sampleRate), channelCount_(channelCount) {}

    static AudioFormat standard(double sampleRate, AUAudioChannelCount channelCount) {
        return AudioFormat(sampleRate, channelCount);
    }

    double sampleRate() const noexcept { return sampleRate_; }
    AUAudioChannelCount channelCount() const noexcept { return channelCount_; }
    bool isInterleaved() const noexcept { return false; }
    bool isStandard() const noexcept { return true; }
    uint32_t bytesPerFrame() const noexcept { return sizeof(float); } // per channel buffer
    bool isValid() const noexcept;

    bool operator==(const AudioFormat&) const = default;

private:
    double sampleRate_ = 0.0;
    AUAudioChannelCount channelCount_ = 0;
};

} // namespace au
