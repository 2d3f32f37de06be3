#include "plugin/CFsCwInterpolation.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace SorvikiOS::AUv3 {

CFsCwInterpolation::CFsCwInterpolation(unsigned int channelCount) : CFscBase(channelCount) {
    interpolationScale_ = std::bit_cast<float>(uint32_t{0x38800000}); // 1/16,384
    phaseMask_ = kPhaseUnits - 1;
}

CFsCwInterpolation::~CFsCwInterpolation() = default;

void CFsCwInterpolation::SetFilterCoeffsWithOutputSampleRate(unsigned int filterLength, int sampleRate,
                                                             int cutoffFreq, int oversamplingRate,
                                                             unsigned int outputStep, double gainDb,
                                                             int outputSampleRate) {
    CFscBase::SetFilterCoeffs(filterLength, sampleRate, cutoffFreq, oversamplingRate, outputStep, gainDb);
    const unsigned int os = inputStep_;
    inputStep_ = os * kPhaseUnits;

    // Output step in position units: one source sample spans os × 16,384 units, one output
    // sample sampleRate / outputSampleRate source samples.
    const double step = outputSampleRate > 0 ? static_cast<double>(static_cast<int64_t>(os) * sampleRate) *
                                                   static_cast<double>(kPhaseUnits) / outputSampleRate
                                             : 0.0;
    // A step below one unit (or one beyond the position range) cannot advance; Process then
    // produces nothing instead of running away.
    if (std::isfinite(step) && step >= 1.0 && step < 4294967296.0) {
        const double whole = std::trunc(step);
        outputStep_ = static_cast<unsigned int>(whole);
        outputStepFraction_ = static_cast<float>(step - whole);
    } else {
        outputStep_ = 0;
        outputStepFraction_ = 0.0f;
    }
    Reset();
}

unsigned int CFsCwInterpolation::Process(float** inputs, float** outputs, unsigned int frames) noexcept {
    if (channelCount_ == 0) {
        position_ = 0;
        positionFraction_ = 0.0f;
        historyWriteIndex_ = 0;
        return 0;
    }

    // Positions are kept in 64 bits while a block runs, so long blocks cannot overflow them.
    const uint64_t inputStep = inputStep_;
    const uint64_t end = static_cast<uint64_t>(frames) * inputStep;
    const unsigned int mask = historyMask_;

    auto push = [&](float* history, const float* input, unsigned int& writeIndex, unsigned int& index,
                    unsigned int& zeroRun) {
        writeIndex = (writeIndex + 1) & mask;
        const float v = input ? input[index] : 0.0f;
        history[writeIndex] = v;
        zeroRun = v == 0.0f ? (zeroRun < kHistoryLength ? zeroRun + 1 : zeroRun) : 0;
        ++index;
    };

    if (position_ >= end || outputStep_ == 0) {
        for (unsigned int c = 0; c < channelCount_; ++c) {
            const float* input = inputs ? inputs[c] : nullptr;
            unsigned int writeIndex = historyWriteIndex_;
            unsigned int index = 0;
            while (index < frames)
                push(histories_[c], input, writeIndex, index, zeroRuns_[c]);
        }
        historyWriteIndex_ = (historyWriteIndex_ + frames) & mask;
        if (position_ >= end)
            position_ -= static_cast<unsigned int>(end);
        return 0;
    }

    const unsigned int taps = tapsPerPhase_;
    const uint64_t outputStep = outputStep_;
    const float outputStepFraction = outputStepFraction_;

    unsigned int produced = 0;
    uint64_t finalPosition = 0;
    float finalFraction = 0.0f;
    unsigned int finalWriteIndex = 0;
    for (unsigned int c = 0; c < channelCount_; ++c) {
        const float* input = inputs ? inputs[c] : nullptr;
        float* output = outputs ? outputs[c] : nullptr;
        float* history = histories_[c];
        uint64_t pos = position_;
        float fraction = positionFraction_;
        unsigned int writeIndex = historyWriteIndex_;
        unsigned int& zeroRun = zeroRuns_[c];
        uint64_t consumed = 0;
        unsigned int index = 0;
        unsigned int count = 0;
        for (;;) {
            while (consumed <= pos) {
                push(history, input, writeIndex, index, zeroRun);
                consumed += inputStep;
            }
            // Distance of the output point after the newest input sample, 0 <= d < inputStep.
            const uint64_t d = pos - (consumed - inputStep);
            const unsigned int branch = static_cast<unsigned int>(d >> kPhaseBits);
            const float weight =
                static_cast<float>(static_cast<unsigned int>(d) & phaseMask_) * interpolationScale_;
            const float* lower = branch + 1 < kPhaseTableCount ? phaseTables_[branch] : nullptr;
            const float* upper = lower ? phaseTables_[branch + 1] : nullptr;
            float value = 0.0f;
            if (taps > 0 && lower && upper && zeroRun < taps) {
                float a = 0.0f;
                float b = 0.0f;
                if (writeIndex + 1 >= taps && taps % 4 == 0) {
                    // Unwrapped history: forward over the oldest to the newest sample with the
                    // reversed taps, in four partial sums (the tap count is a multiple of four).
                    const float* oldest = history + (writeIndex + 1 - taps);
                    const float* lowerRev = reversedTables_[branch];
                    const float* upperRev = reversedTables_[branch + 1];
                    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
                    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f;
                    for (unsigned int k = 0; k < taps; k += 4) {
                        const float* h = oldest + k;
                        const float* l = lowerRev + k;
                        const float* u = upperRev + k;
                        a0 += l[0] * h[0];
                        a1 += l[1] * h[1];
                        a2 += l[2] * h[2];
                        a3 += l[3] * h[3];
                        b0 += u[0] * h[0];
                        b1 += u[1] * h[1];
                        b2 += u[2] * h[2];
                        b3 += u[3] * h[3];
                    }
                    a = (a0 + a1) + (a2 + a3);
                    b = (b0 + b1) + (b2 + b3);
                } else {
                    for (unsigned int k = 0; k < taps; ++k) {
                        const float h = history[(writeIndex - k) & mask];
                        a += lower[k] * h;
                        b += upper[k] * h;
                    }
                }
                value = a + weight * (b - a);
            }
            if (output)
                output[count] = value;
            ++count;

            pos += outputStep;
            fraction += outputStepFraction;
            if (fraction >= 1.0f) {
                pos += 1;
                fraction -= 1.0f;
            }
            if (pos >= end) {
                while (consumed < end) {
                    push(history, input, writeIndex, index, zeroRun);
                    consumed += inputStep;
                }
                break;
            }
        }
        produced = count;
        finalPosition = pos;
        finalFraction = fraction;
        finalWriteIndex = writeIndex;
    }
    position_ = static_cast<unsigned int>(finalPosition - end);
    positionFraction_ = finalFraction;
    historyWriteIndex_ = finalWriteIndex;
    return produced;
}

} // namespace SorvikiOS::AUv3
