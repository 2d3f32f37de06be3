#include "plugin/CFsCwInterpolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "synth/Lane4.h"

namespace SorvikiOS::AUv3 {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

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
    const unsigned int channels = channelCount_;

    // Silent input into histories that hold only zeros leaves them as they are: only the
    // write index moves.
    bool silent = true;
    for (unsigned int c = 0; c < channels; ++c)
        silent = silent && (!inputs || !inputs[c]) && zeroRuns_[c] >= kHistoryLength;

    unsigned int writeIndex = historyWriteIndex_;
    unsigned int index = 0;
    // Stores input frame `index` of every channel at the next history slot and its mirror.
    auto push = [&] {
        writeIndex = (writeIndex + 1) & mask;
        if (!silent) {
            for (unsigned int c = 0; c < channels; ++c) {
                const float v = inputs && inputs[c] ? inputs[c][index] : 0.0f;
                float* history = histories_[c];
                history[writeIndex] = v;
                history[writeIndex + kHistoryLength] = v;
                unsigned int& zeroRun = zeroRuns_[c];
                zeroRun = v == 0.0f ? (zeroRun < kHistoryLength ? zeroRun + 1 : zeroRun) : 0;
            }
        }
        ++index;
    };

    if (position_ >= end || outputStep_ == 0) {
        while (index < frames)
            push();
        historyWriteIndex_ = writeIndex;
        if (position_ >= end)
            position_ -= static_cast<unsigned int>(end);
        return 0;
    }

    const unsigned int taps = tapsPerPhase_;
    const uint64_t outputStep = outputStep_;
    const float outputStepFraction = outputStepFraction_;
    uint64_t pos = position_;
    float fraction = positionFraction_;

    if (silent) {
        // Only the positions move; every output is 0.
        unsigned int produced = 0;
        while (pos < end) {
            ++produced;
            pos += outputStep;
            fraction += outputStepFraction;
            if (fraction >= 1.0f) {
                pos += 1;
                fraction -= 1.0f;
            }
        }
        for (unsigned int c = 0; c < channels; ++c)
            if (outputs && outputs[c])
                std::fill(outputs[c], outputs[c] + produced, 0.0f);
        position_ = static_cast<unsigned int>(pos - end);
        positionFraction_ = fraction;
        historyWriteIndex_ = (writeIndex + frames) & mask;
        return produced;
    }

    uint64_t consumed = 0;
    unsigned int count = 0;
    for (;;) {
        while (consumed <= pos) {
            push();
            consumed += inputStep;
        }
        // Distance of the output point after the newest input sample, 0 <= d < inputStep.
        const uint64_t d = pos - (consumed - inputStep);
        const unsigned int branch = static_cast<unsigned int>(d >> kPhaseBits);
        const float weight = static_cast<float>(static_cast<unsigned int>(d) & phaseMask_) * interpolationScale_;
        const bool designed = taps > 0 && branch + 1 < kPhaseTableCount && phaseTables_[branch] &&
                              phaseTables_[branch + 1];
        // The newest `taps` samples as one run, oldest first, against the reversed taps;
        // each dot product keeps four partial sums, one per vector lane.
        const unsigned int oldest = writeIndex + kHistoryLength + 1 - taps;
        const float* lower = designed ? reversedTables_[branch] : nullptr;
        const float* upper = designed ? reversedTables_[branch + 1] : nullptr;
        auto sounds = [&](unsigned int c) { return designed && zeroRuns_[c] < taps; };
        auto emit = [&](unsigned int c, lane4::F4 a, lane4::F4 b) {
            const float sa = lane4::Sum(a);
            const float value = sa + weight * (lane4::Sum(b) - sa);
            if (outputs && outputs[c])
                outputs[c][count] = value;
        };
        if (channels == 2 && sounds(0) && sounds(1)) {
            // Stereo: both channels share the tap loads.
            const float* h0 = histories_[0] + oldest;
            const float* h1 = histories_[1] + oldest;
            lane4::F4 a0 = lane4::Splat(0.0f), b0 = a0, a1 = a0, b1 = a0;
            for (unsigned int k = 0; k < taps; k += 4) {
                const lane4::F4 l = lane4::Load(lower + k);
                const lane4::F4 u = lane4::Load(upper + k);
                const lane4::F4 x0 = lane4::Load(h0 + k);
                const lane4::F4 x1 = lane4::Load(h1 + k);
                a0 += l * x0;
                b0 += u * x0;
                a1 += l * x1;
                b1 += u * x1;
            }
            emit(0, a0, b0);
            emit(1, a1, b1);
        } else {
            for (unsigned int c = 0; c < channels; ++c) {
                lane4::F4 a = lane4::Splat(0.0f);
                lane4::F4 b = a;
                if (sounds(c)) {
                    const float* h = histories_[c] + oldest;
                    for (unsigned int k = 0; k < taps; k += 4) {
                        const lane4::F4 x = lane4::Load(h + k);
                        a += lane4::Load(lower + k) * x;
                        b += lane4::Load(upper + k) * x;
                    }
                }
                emit(c, a, b);
            }
        }
        ++count;

        pos += outputStep;
        fraction += outputStepFraction;
        if (fraction >= 1.0f) {
            pos += 1;
            fraction -= 1.0f;
        }
        if (pos >= end) {
            while (consumed < end) {
                push();
                consumed += inputStep;
            }
            break;
        }
    }
    position_ = static_cast<unsigned int>(pos - end);
    positionFraction_ = fraction;
    historyWriteIndex_ = writeIndex;
    return count;
}

} // namespace SorvikiOS::AUv3
