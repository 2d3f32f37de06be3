#pragma once

// Stereo sample-rate converter between the engine rate and the host rate. Host
// blocks are resampled to the engine rate, the listener renders that many engine
// frames, and the result is resampled back and delivered through an output ring
// that absorbs the varying frame counts. Equal rates pass straight through.

#include "plugin/CFsConvListener.h"
#include "plugin/CFsCwInterpolation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SorvikiOS::AUv3 {

// Filter of one conversion stage, chosen by its source and destination rates.
struct CFsStageDesign {
    int oversamplingRate = 16;
    int cutoffFreq = 22000;
    unsigned int filterLength = 384;
};

class CFsConverterWrapper {
public:
    // Host frames per call the buffers are sized for when the owner names none. Longer
    // calls are converted in pieces, with the same output.
    static constexpr unsigned int kMaximumFrames = 4096;
    static constexpr uint64_t kInitialReadPosition = 0xFFFFFFF8u;
    // Rates the filters can serve; unequal rates outside this range give silence.
    static constexpr float kMinSampleRate = 8000.0f;
    static constexpr float kMaxSampleRate = 768000.0f;

    // The scratch buffers and the output ring are sized, when the rates are set, so that a
    // call of up to `maximumFrames` host frames is converted in one piece.
    explicit CFsConverterWrapper(CFsConvListener* listener, unsigned int maximumFrames = kMaximumFrames);
    ~CFsConverterWrapper();

    CFsConverterWrapper(const CFsConverterWrapper&) = delete;
    CFsConverterWrapper& operator=(const CFsConverterWrapper&) = delete;

    // Clears the output ring and restores the 8-frame gap between writing and reading.
    void reset() noexcept;
    // A new pair of unequal rates designs the filters, which allocates: not on the render thread.
    void setInputSampleRate(float rate) noexcept;
    void setOutputSampleRate(float rate) noexcept;
    // Fills `frames` frames of each output channel (only the first `outputChannels`, at most
    // two, are touched; a null channel is skipped). A null `inputs` is silence.
    void processReplacing(float** inputs, float** outputs, unsigned int frames,
                          unsigned int outputChannels = 2) noexcept;

    // Frames of the output ring (a power of two; none before unequal rates are set).
    uint64_t ringLength() const noexcept { return ringLength_; }
    // Longest run of host frames converted in one piece at the current rates.
    unsigned int maxChunkFrames() const noexcept { return maxChunkFrames_; }

    float inputSampleRate() const noexcept { return inputSampleRate_; }
    float outputSampleRate() const noexcept { return outputSampleRate_; }

    static CFsStageDesign stageDesign(int sourceRate, int destinationRate) noexcept;

private:
    void allocateTemporaryBuffer(unsigned long frames);
    void clearRing_() noexcept;
    void rateChanged_() noexcept;
    void rebuild_() noexcept;
    void passThrough_(float** inputs, float** outputs, unsigned int frames, unsigned int channels) noexcept;
    void convertChunk_(float** inputs, float** outputs, uint64_t offset, unsigned int frames,
                       unsigned int channels) noexcept;
    static bool isUsableRate_(float rate) noexcept;

    CFsConvListener* listener_ = nullptr;
    unsigned int maximumFrames_ = kMaximumFrames;
    unsigned int channelCount_ = 2;
    float inputSampleRate_ = 0.0f;
    float outputSampleRate_ = 0.0f;
    std::unique_ptr<CFsCwInterpolation> toEngine_;
    std::unique_ptr<CFsCwInterpolation> toHost_;
    uint64_t ringLength_ = 0;
    std::vector<float> ring_;
    uint64_t writePosition_ = 0;
    uint64_t readPosition_ = kInitialReadPosition;
    uint64_t scratchLength_ = 0;
    std::vector<float> scratch_;
    std::vector<float*> hostInputs_;
    std::vector<float*> engineInputs_;
    std::vector<float*> engineOutputs_;
    std::vector<float*> hostOutputs_;
    // Longest run of host frames converted at once, so no stage outgrows its scratch buffer.
    unsigned int maxChunkFrames_ = 1;
};

} // namespace SorvikiOS::AUv3
