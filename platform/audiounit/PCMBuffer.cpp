#include "audiounit/PCMBuffer.h"

namespace au {

PCMBuffer::PCMBuffer(const AudioFormat& format, AUAudioFrameCount frameCapacity)
    : format_(format), frameCapacity_(frameCapacity), original_(format.channelCount(), 1, frameCapacity),
      mutable_(format.channelCount(), 1, 0) {
    setFrameLength(0);
}

bool PCMBuffer::setFrameLength(AUAudioFrameCount frames) noexcept {
    if (frames > frameCapacity_)
        return false;
    frameLength_ = frames;
    original_.reset(frames);
    AudioBufferList* list = mutable_.list();
    for (uint32_t i = 0; i < list->mNumberBuffers; ++i) {
        list->mBuffers[i] = original_.list()->mBuffers[i];
    }
    return true;
}

} // namespace au
