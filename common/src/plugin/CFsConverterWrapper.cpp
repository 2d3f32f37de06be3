/*
 * Lets a listener render at the engine rate while the host asks for blocks at its own rate. For
 * each chunk, toEngine_ resamples the host input, the listener renders as many frames as that
 * yields, toHost_ resamples the result, and a ring evens out the varying yield so that the host
 * gets the exact count it asked for. Equal rates bypass both converters and the ring. Setting the
 * rates designs the filters and sizes scratch and ring, so both have to be set before differing
 * rates are processed.
 */
#include "plugin/CFsConverterWrapper.h"

#include <algorithm>
#include <cmath>

namespace SorvikiOS::AUv3 {

CFsConverterWrapper::CFsConverterWrapper(CFsConvListener* listener, unsigned int maximumFrames)
    : listener_(listener), maximumFrames_(std::max(maximumFrames, 1u)),
      toEngine_(std::make_unique<CFsCwInterpolation>(2)), toHost_(std::make_unique<CFsCwInterpolation>(2)) {
    toEngine_->SetSideLobeAttenuation(85.0);
    toHost_->SetSideLobeAttenuation(85.0);
    // Equal rates use the scratch only for an output list shorter than the engine's.
    allocateTemporaryBuffer(maximumFrames_);
}

CFsConverterWrapper::~CFsConverterWrapper() = default;

void CFsConverterWrapper::allocateTemporaryBuffer(unsigned long frames) {
    scratchLength_ = frames;
    hostInputs_.clear();
    engineInputs_.clear();
    engineOutputs_.clear();
    hostOutputs_.clear();
    // Each channel's block holds four areas of scratchLength_ frames and 8 spare floats. The lists
    // point into scratch_, so they are filled only after assign, which may move the storage.
    const uint64_t block = 4 * scratchLength_ + 8;
    scratch_.assign(block * channelCount_, 0.0f);
    for (unsigned int c = 0; c < channelCount_; ++c) {
        float* start = scratch_.data() + c * block;
        hostInputs_.push_back(start);
        engineInputs_.push_back(start + scratchLength_);
        engineOutputs_.push_back(start + 2 * scratchLength_);
        hostOutputs_.push_back(start + 3 * scratchLength_);
    }
}

void CFsConverterWrapper::clearRing_() noexcept {
    // Zeroed along with the positions, so a frame read before it is written again is silence and
    // not earlier audio.
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    writePosition_ = 0;
    readPosition_ = kInitialReadPosition;
}

void CFsConverterWrapper::reset() noexcept {
    clearRing_();
}

void CFsConverterWrapper::setInputSampleRate(float rate) noexcept {
    // An unchanged rate keeps the design and the audio waiting in the ring, which rebuild_ would
    // clear.
    if (rate != inputSampleRate_) {
        inputSampleRate_ = rate;
        rateChanged_();
    }
}

void CFsConverterWrapper::setOutputSampleRate(float rate) noexcept {
    if (rate != outputSampleRate_) {
        outputSampleRate_ = rate;
        rateChanged_();
    }
}

// The filters are designed here, on the thread that sets the rates, because the design
// allocates; processReplacing never rebuilds.
void CFsConverterWrapper::rateChanged_() noexcept {
    // While this test fails, the earlier design and buffers stay as they are.
    if (inputSampleRate_ != outputSampleRate_ && isUsableRate_(inputSampleRate_) &&
        isUsableRate_(outputSampleRate_))
        rebuild_();
}

CFsStageDesign CFsConverterWrapper::stageDesign(int sourceRate, int destinationRate) noexcept {
    // The source rate picks the tier, and the destination matters only above 48000: 96000 to 44100
    // takes {8, 22000, 384}, 96000 to 88200 takes {8, 30000, 192}.
    if (sourceRate <= 48000)
        return {16, 22000, 384};
    if (sourceRate <= 96000)
        return destinationRate <= 48000 ? CFsStageDesign{8, 22000, 384} : CFsStageDesign{8, 30000, 192};
    return destinationRate <= 96000 ? CFsStageDesign{4, 22000, 384} : CFsStageDesign{4, 40000, 96};
}

bool CFsConverterWrapper::isUsableRate_(float rate) noexcept {
    return rate >= kMinSampleRate && rate <= kMaxSampleRate; // false for NaN
}

void CFsConverterWrapper::rebuild_() noexcept {
    const int engineRate = static_cast<int>(inputSampleRate_);
    const int hostRate = static_cast<int>(outputSampleRate_);
    const CFsStageDesign toHost = stageDesign(engineRate, hostRate);
    toHost_->SetFilterCoeffsWithOutputSampleRate(toHost.filterLength, engineRate, toHost.cutoffFreq,
                                                 toHost.oversamplingRate, 1, 0.0, hostRate);
    const CFsStageDesign toEngine = stageDesign(hostRate, engineRate);
    toEngine_->SetFilterCoeffsWithOutputSampleRate(toEngine.filterLength, hostRate, toEngine.cutoffFreq,
                                                   toEngine.oversamplingRate, 1, 0.0, engineRate);

    // A chunk of P host frames yields at most P × engine/host + 1 engine frames, and those at
    // most P + host/engine + 2 host frames; both must fit the scratch buffers, which are
    // made large enough for a chunk of the maximum call.
    const double upRatio = static_cast<double>(engineRate) / hostRate;
    const double downRatio = static_cast<double>(hostRate) / engineRate;
    const double frames = static_cast<double>(maximumFrames_);
    // For 512 frames, engine 44100 and host 48000, the engine side needs 471 + 3 = 474 and the
    // host side 512 + 2 + 5 = 519, so scratch is 519.
    const uint64_t scratch = static_cast<uint64_t>(
        std::max(std::ceil(frames * upRatio) + 3.0, frames + std::ceil(downRatio) + 5.0));
    if (scratch != scratchLength_)
        allocateTemporaryBuffer(scratch);
    // Turns the two bounds round to find the longest chunk that fits. In the same example byEngine
    // is 562 and byHost 519 - 2 - 4 = 513, so chunks hold up to 513 frames.
    const double byEngine = std::floor(static_cast<double>(scratchLength_ - 2) / upRatio);
    const double byHost = static_cast<double>(scratchLength_) - std::ceil(downRatio) - 4.0;
    maxChunkFrames_ = static_cast<unsigned int>(std::max(1.0, std::min(byEngine, byHost)));

    // Writing runs at most 9 frames ahead of reading, so a ring of a chunk and 16 frames
    // never overwrites a frame before it is read.
    uint64_t ring = 64;
    // Doubling from 64 keeps the length a power of two, which the index mask in convertChunk_
    // relies on. A chunk of 513 needs 529 and gets 1024.
    while (ring < uint64_t{maxChunkFrames_} + 16)
        ring *= 2;
    if (ring != ringLength_) {
        ringLength_ = ring;
        ring_.assign(ringLength_ * channelCount_, 0.0f);
    }
    // Needed even when the ring keeps its length, because the positions have to start over for the
    // new ratio.
    clearRing_();
}

void CFsConverterWrapper::processReplacing(float** inputs, float** outputs, unsigned int frames,
                                           unsigned int outputChannels) noexcept {
    if (!outputs || frames == 0)
        return;
    // Neither rate set yet: the output stays as it is.
    if (std::max(inputSampleRate_, outputSampleRate_) == 0.0f)
        return;
    const unsigned int channels = std::min(outputChannels, channelCount_);

    // Has to follow the test for unset rates, as two zeros would count as equal here.
    if (inputSampleRate_ == outputSampleRate_) {
        passThrough_(inputs, outputs, frames, channels);
        return;
    }

    // Differing rates without a usable design give silence.
    if (!isUsableRate_(inputSampleRate_) || !isUsableRate_(outputSampleRate_)) {
        for (unsigned int c = 0; c < channels; ++c)
            if (outputs[c])
                std::fill(outputs[c], outputs[c] + frames, 0.0f);
        return;
    }

    // A call longer than a chunk is split: with chunks of 513, 1200 frames run as 513, 513 and
    // 174. rebuild_ keeps maxChunkFrames_ at 1 or more, so the loop always advances.
    for (uint64_t offset = 0; offset < frames;) {
        const unsigned int chunk =
            static_cast<unsigned int>(std::min<uint64_t>(frames - offset, maxChunkFrames_));
        convertChunk_(inputs, outputs, offset, chunk, channels);
        offset += chunk;
    }
}

void CFsConverterWrapper::passThrough_(float** inputs, float** outputs, unsigned int frames,
                                       unsigned int channels) noexcept {
    if (!listener_)
        return;
    // The listener can write straight into the host's buffers only if each channel has one.
    bool direct = channels == channelCount_;
    for (unsigned int c = 0; c < channels; ++c)
        direct = direct && outputs[c] != nullptr;
    if (direct) {
        listener_->OnFsConvProcessReplacing(inputs, outputs, frames);
        return;
    }

    // The listener always renders every channel, so a shorter output list is served from scratch.
    for (uint64_t offset = 0; offset < frames;) {
        const unsigned int chunk =
            static_cast<unsigned int>(std::min<uint64_t>(frames - offset, scratchLength_));
        // A missing input is replaced by hostInputs_, which is zeroed at allocation and not
        // written by this class.
        float* in[2] = {nullptr, nullptr};
        for (unsigned int c = 0; c < channelCount_; ++c)
            in[c] = inputs && inputs[c] ? inputs[c] + offset : hostInputs_[c];
        listener_->OnFsConvProcessReplacing(in, engineOutputs_.data(), chunk);
        for (unsigned int c = 0; c < channels; ++c)
            if (outputs[c])
                std::copy(engineOutputs_[c], engineOutputs_[c] + chunk, outputs[c] + offset);
        offset += chunk;
    }
}

void CFsConverterWrapper::convertChunk_(float** inputs, float** outputs, uint64_t offset, unsigned int frames,
                                        unsigned int channels) noexcept {
    // A missing input is silence; the interpolator sees that without scanning a buffer.
    float* source[2] = {nullptr, nullptr};
    for (unsigned int c = 0; c < channelCount_; ++c)
        source[c] = inputs && inputs[c] ? inputs[c] + offset : nullptr;

    // The yield varies from chunk to chunk and can be 0, in which case the listener is not called.
    const unsigned int engineFrames = toEngine_->Process(source, engineInputs_.data(), frames);
    if (engineFrames > 0) {
        if (listener_) {
            listener_->OnFsConvProcessReplacing(engineInputs_.data(), engineOutputs_.data(), engineFrames);
        } else {
            // Silence still runs through toHost_, so that writing keeps pace with reading.
            for (unsigned int c = 0; c < channelCount_; ++c)
                std::fill(engineOutputs_[c], engineOutputs_[c] + engineFrames, 0.0f);
        }
    }
    const unsigned int hostFrames =
        toHost_->Process(engineOutputs_.data(), hostOutputs_.data(), engineFrames);

    // Ring copies in at most two runs each, split where the ring wraps.
    const uint64_t mask = ringLength_ - 1;
    // The positions count on without wrapping, and the mask turns them into ring indices. With a
    // ring of 1024, writing 60 frames at 1000 puts 24 at the end and 36 at the start.
    const uint64_t writeAt = writePosition_ & mask;
    const uint64_t writeFirst = std::min<uint64_t>(hostFrames, ringLength_ - writeAt);
    for (unsigned int c = 0; c < channelCount_; ++c) {
        float* ring = ring_.data() + c * ringLength_;
        const float* in = hostOutputs_[c];
        std::copy(in, in + writeFirst, ring + writeAt);
        std::copy(in + writeFirst, in + hostFrames, ring);
    }
    writePosition_ += hostFrames;

    // Reading comes after writing, so this chunk's own frames are already available to it.
    const uint64_t readAt = readPosition_ & mask;
    const uint64_t readFirst = std::min<uint64_t>(frames, ringLength_ - readAt);
    for (unsigned int c = 0; c < channels; ++c) {
        // A skipped channel loses nothing in alignment, since one read position serves all
        // channels.
        if (!outputs[c])
            continue;
        const float* ring = ring_.data() + c * ringLength_;
        float* out = outputs[c] + offset;
        std::copy(ring + readAt, ring + readAt + readFirst, out);
        std::copy(ring, ring + (frames - readFirst), out + readFirst);
    }
    // Advances by the frames the host asked for, not by hostFrames; the ring holds the difference.
    readPosition_ += frames;
}

} // namespace SorvikiOS::AUv3
