#pragma once

// The buffer list a render call writes into: a count followed by that many
// buffers, each with its channel count, byte size and data pointer. A host
// may hand over buffers whose data pointers are null; the audio unit then
// points them at memory of its own. OwnedAudioBufferList builds such a list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace au {

struct AudioBuffer {
    uint32_t mNumberChannels = 0;
    uint32_t mDataByteSize = 0;
    void* mData = nullptr;
};

// Variable length: storage for mNumberBuffers buffers follows the header, as
// OwnedAudioBufferList allocates it.
struct AudioBufferList {
    uint32_t mNumberBuffers = 0;
    AudioBuffer mBuffers[1];
};

// Bytes needed for a list of n buffers.
constexpr size_t audioBufferListSize(uint32_t numberBuffers) {
    return offsetof(AudioBufferList, mBuffers) +
           sizeof(AudioBuffer) * (numberBuffers > 0 ? numberBuffers : 1);
}

// Owns a list of n buffers of 32-bit float samples. With a frame capacity of
// 0 the data pointers stay null (the form a host uses to let the audio unit
// provide the memory); otherwise each buffer gets frameCapacity frames of
// its own zeroed memory.
class OwnedAudioBufferList {
public:
    OwnedAudioBufferList(uint32_t numberBuffers, uint32_t channelsPerBuffer = 1, uint32_t frameCapacity = 0);

    OwnedAudioBufferList(const OwnedAudioBufferList&) = delete;
    OwnedAudioBufferList& operator=(const OwnedAudioBufferList&) = delete;
    OwnedAudioBufferList(OwnedAudioBufferList&&) noexcept = default;
    OwnedAudioBufferList& operator=(OwnedAudioBufferList&&) noexcept = default;

    AudioBufferList* list() noexcept { return reinterpret_cast<AudioBufferList*>(header_.get()); }
    const AudioBufferList* list() const noexcept {
        return reinterpret_cast<const AudioBufferList*>(header_.get());
    }
    uint32_t numberBuffers() const noexcept { return numberBuffers_; }
    uint32_t frameCapacity() const noexcept { return frameCapacity_; }

    // Buffer i's own memory (null without a capacity or for i out of range).
    float* data(uint32_t i) noexcept;
    const float* data(uint32_t i) const noexcept;

    // Points every buffer back at its own memory (or null) with a byte size of
    // `frames` frames, capped at the capacity when there is memory.
    void reset(uint32_t frames) noexcept;

private:
    std::unique_ptr<std::byte[]> header_;
    std::vector<float> samples_;
    uint32_t numberBuffers_ = 0;
    uint32_t channelsPerBuffer_ = 1;
    uint32_t frameCapacity_ = 0;
};

} // namespace au
