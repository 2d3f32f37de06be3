#pragma once

// Polyphase windowed-sinc sample-rate conversion: each output is interpolated
// linearly between the two polyphase branches around it, in 14-bit fixed-point phase.

#include "plugin/CFscBase.h"
#include "plugin/CFsInterpolationKernels.h"

#include <cstddef>
#include <vector>

namespace SorvikiOS::AUv3 {

class CFsCwInterpolation : public CFscBase {
public:
    static constexpr unsigned int kPhaseBits = 14;
    static constexpr unsigned int kPhaseUnits = 1u << kPhaseBits;

    explicit CFsCwInterpolation(unsigned int channelCount);
    ~CFsCwInterpolation() override;

    // Consumes exactly `frames` samples of every input channel (a null input is silence) and
    // returns the frames written to every output channel.
    unsigned int Process(float** inputs, float** outputs, unsigned int frames) noexcept override;
    // The base design, plus the stereo kernels' copy of the taps.
    void SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq, int oversamplingRate,
                         unsigned int outputStep, double gainDb) override;

    // Designs the filter for a source at `sampleRate` and sets the fixed-point steps for a
    // destination at `outputSampleRate`.
    void SetFilterCoeffsWithOutputSampleRate(unsigned int filterLength, int sampleRate, int cutoffFreq,
                                             int oversamplingRate, unsigned int outputStep, double gainDb,
                                             int outputSampleRate);

private:
    // Room for the paired taps of every design the rate converter uses, so a redesign
    // that fits allocates nothing.
    static constexpr size_t kReservedPairedTaps = 1024;

    void pairTaps_(unsigned int os);

    // The stereo dot-product kernel for this processor, chosen once.
    CFsStereoKernel stereoKernel_;
    std::vector<float> pairedTaps_;
    float* pairedTable_ = nullptr; // the first cache line in pairedTaps_
};

} // namespace SorvikiOS::AUv3
