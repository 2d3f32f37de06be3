/*
 * Builds a variable-length buffer list in one zeroed byte block and points its buffers into a
 * single sample vector. The constructor lays out the list and the samples, then reset fills each
 * entry through data. Calling reset again restores pointers and sizes that a render call has
 * changed.
 */
#include "audiounit/AudioBufferList.h"

#include <algorithm>
#include <new>

namespace au {

OwnedAudioBufferList::OwnedAudioBufferList(uint32_t numberBuffers, uint32_t channelsPerBuffer,
                                           uint32_t frameCapacity)
    : header_(new std::byte[audioBufferListSize(numberBuffers)]()), numberBuffers_(numberBuffers),
      channelsPerBuffer_(channelsPerBuffer), frameCapacity_(frameCapacity) {
    auto* list = new (header_.get()) AudioBufferList();
    list->mNumberBuffers = numberBuffers;
    // Starts at 1 because constructing the list has already constructed the first buffer.
    for (uint32_t i = 1; i < numberBuffers; ++i)
        new (&list->mBuffers[i]) AudioBuffer();
    // Must come before reset, which stores null pointers while there are no samples.
    if (frameCapacity > 0)
        samples_.assign(size_t(numberBuffers) * channelsPerBuffer * frameCapacity, 0.0f);
    reset(frameCapacity);
}

float* OwnedAudioBufferList::data(uint32_t i) noexcept {
    if (i >= numberBuffers_ || samples_.empty())
        return nullptr;
    // Buffers lie one after another: with 2 channels and 512 frames, buffer 1 starts at float
    // 1024.
    return samples_.data() + size_t(i) * channelsPerBuffer_ * frameCapacity_;
}

const float* OwnedAudioBufferList::data(uint32_t i) const noexcept {
    return const_cast<OwnedAudioBufferList*>(this)->data(i);
}

void OwnedAudioBufferList::reset(uint32_t frames) noexcept {
    // Without own memory the size is only a request, so it is not capped.
    if (!samples_.empty())
        frames = std::min(frames, frameCapacity_);
    AudioBufferList* l = list();
    for (uint32_t i = 0; i < numberBuffers_; ++i) {
        AudioBuffer& buffer = l->mBuffers[i];
        buffer.mNumberChannels = channelsPerBuffer_;
        buffer.mDataByteSize = uint32_t(frames * channelsPerBuffer_ * sizeof(float));
        buffer.mData = data(i);
    }
}

} // namespace au
