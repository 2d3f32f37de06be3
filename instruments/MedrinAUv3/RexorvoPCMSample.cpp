/*
 * Takes over the rendered bytes and derives the frame count from their size: 12 bytes of 16-bit
 * stereo are 6 values, hence 3 frames.
 */
#include "RexorvoPCMSample.h"

RexorvoPCMSample::RexorvoPCMSample(std::vector<unsigned char> bytes, int bytesPerSample, float sampleRate,
                                   int channels)
    : floatFormat_(bytesPerSample != 2), channels_(channels), sampleRate_(sampleRate),
      bytes_(std::move(bytes)) {
    (void)outputRate_;
    (void)maximumSeconds_;
    const size_t values = bytesPerSample > 0 ? bytes_.size() / size_t(bytesPerSample) : 0;
    frames_ = uint32_t(channels >= 2 ? values / size_t(channels) : values);
    ready_.store(true, std::memory_order_release);
}
