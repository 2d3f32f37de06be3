// One loop slot's rendered audio: interleaved frames of 32-bit floats or of biased
// unsigned 16-bit codes (silence at 32767). Immutable once constructed.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class RexorvoPCMSample {
public:
    RexorvoPCMSample(std::vector<unsigned char> bytes, int bytesPerSample, float sampleRate, int channels);

    bool isFloat() const noexcept { return floatFormat_; }
    uint32_t frameCount() const noexcept { return frames_; }
    int channelCount() const noexcept { return channels_; }
    float sampleRate() const noexcept { return sampleRate_; }
    const unsigned char* data() const noexcept { return bytes_.data(); }
    size_t byteCount() const noexcept { return bytes_.size(); }
    bool isReady() const noexcept { return ready_.load(std::memory_order_acquire); }

private:
    float outputRate_ = 44100.0f;
    float maximumSeconds_ = 10.0f;
    bool floatFormat_ = false;
    uint32_t frames_ = 0;
    int channels_ = 0;
    float sampleRate_ = 0.0f;
    std::vector<unsigned char> bytes_;
    std::atomic<bool> ready_{false};
};
