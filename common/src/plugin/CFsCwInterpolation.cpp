#include "plugin/CFsCwInterpolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plugin/CFsInterpolationKernels.h"
#include "synth/Lane4.h"

namespace SorvikiOS::AUv3 {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

CFsCwInterpolation::CFsCwInterpolation(unsigned int channelCount)
    : CFscBase(channelCount), stereoKernel_(fskernels::StereoForThisProcessor()) {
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
    const unsigned int taps = tapsPerPhase_;
    // Input frame i of this block goes to history slot (base + 1 + i) & mask and its mirror.
    const unsigned int base = historyWriteIndex_;
    auto input = [&](unsigned int c) -> const float* { return inputs ? inputs[c] : nullptr; };

    // Writes input frames [from, to) of every channel into the histories, in runs that end
    // where the ring wraps; only the last kHistoryLength frames can matter.
    auto write = [&](unsigned int from, unsigned int to) {
        if (to - from > kHistoryLength)
            from = to - kHistoryLength;
        for (unsigned int c = 0; c < channels; ++c) {
            const float* in = input(c);
            float* history = histories_[c];
            for (unsigned int i = from; i < to;) {
                const unsigned int slot = (base + 1 + i) & mask;
                const unsigned int run = std::min(to - i, kHistoryLength - slot);
                if (in) {
                    std::copy(in + i, in + i + run, history + slot);
                    std::copy(in + i, in + i + run, history + slot + kHistoryLength);
                } else {
                    std::fill(history + slot, history + slot + run, 0.0f);
                    std::fill(history + slot + kHistoryLength, history + slot + kHistoryLength + run, 0.0f);
                }
                i += run;
            }
        }
    };

    // Zero runs after this block; a block of zeros after at least `taps` zeros gives only
    // zeros, and histories that hold nothing but zeros need no writing.
    bool silent = true;
    bool historiesClear = true;
    for (unsigned int c = 0; c < channels; ++c) {
        const float* in = input(c);
        unsigned int trailing = 0;
        if (!in)
            trailing = frames;
        else
            while (trailing < frames && in[frames - 1 - trailing] == 0.0f)
                ++trailing;
        unsigned int& zeroRun = zeroRuns_[c];
        const bool allZero = trailing == frames;
        silent = silent && allZero && zeroRun >= taps;
        historiesClear = historiesClear && allZero && zeroRun >= kHistoryLength;
        const uint64_t run = allZero ? static_cast<uint64_t>(zeroRun) + frames : trailing;
        zeroRun = static_cast<unsigned int>(std::min<uint64_t>(run, kHistoryLength));
    }
    auto finish = [&](uint64_t pos, float fraction, unsigned int pushed) {
        if (!historiesClear)
            write(pushed, frames);
        historyWriteIndex_ = (base + frames) & mask;
        position_ = static_cast<unsigned int>(pos - end);
        positionFraction_ = fraction;
    };

    if (position_ >= end || outputStep_ == 0) {
        // No output falls in this block (or none ever can): the position keeps its place
        // relative to the next block, or stays where it is.
        const uint64_t keep = position_ >= end ? position_ : end + position_;
        finish(keep, positionFraction_, 0);
        return 0;
    }

    const uint64_t outputStep = outputStep_;
    const float outputStepFraction = outputStepFraction_;
    uint64_t pos = position_;
    float fraction = positionFraction_;
    auto advance = [&] {
        pos += outputStep;
        fraction += outputStepFraction;
        if (fraction >= 1.0f) {
            pos += 1;
            fraction -= 1.0f;
        }
    };

    unsigned int count = 0;
    if (silent) {
        // Only the positions move; every output is 0.
        while (pos < end) {
            ++count;
            advance();
        }
        for (unsigned int c = 0; c < channels; ++c)
            if (outputs && outputs[c])
                std::fill(outputs[c], outputs[c] + count, 0.0f);
        finish(pos, fraction, 0);
        return count;
    }

    // Outputs go in batches: first the positions of up to kBatch outputs are stepped and
    // their taps located, then the kernel forms them all, free of the stepping's serial work.
    // The histories are written ahead in runs, as far as the oldest tap still needed allows;
    // a batch ends where the next output needs input not yet written.
    constexpr unsigned int kBatch = 64;
    CFsTapPoint points[kBatch];
    float sink[2][kBatch];
    const bool designed = taps > 0 && reversedTables_[0] != nullptr;
    const float* const tables = reversedTables_[0];
    unsigned int index = 0;  // frames consumed by the output position
    unsigned int pushed = 0; // frames written into the histories
    uint64_t consumed = 0;
    bool more = true;
    while (more) {
        while (consumed <= pos) {
            ++index;
            consumed += inputStep;
        }
        if (index > pushed) {
            const unsigned int ahead =
                std::min<uint64_t>(frames, static_cast<uint64_t>(index) + kHistoryLength - taps);
            write(pushed, ahead);
            pushed = ahead;
        }
        unsigned int batch = 0;
        for (;;) {
            // Distance of the output point after the newest input sample, 0 <= d < inputStep.
            const uint64_t d = pos - (consumed - inputStep);
            const unsigned int branch = static_cast<unsigned int>(d >> kPhaseBits);
            // The newest `taps` samples as one run, oldest first, against the reversed taps.
            const unsigned int newest = (base + index) & mask;
            points[batch].history = newest + kHistoryLength + 1 - taps;
            points[batch].table = branch * taps;
            points[batch].weight =
                static_cast<float>(static_cast<unsigned int>(d) & phaseMask_) * interpolationScale_;
            ++batch;
            advance();
            if (pos >= end) {
                more = false;
                break;
            }
            if (batch == kBatch)
                break;
            while (consumed <= pos) {
                ++index;
                consumed += inputStep;
            }
            if (index > pushed)
                break;
        }

        if (!designed) {
            for (unsigned int c = 0; c < channels; ++c)
                if (outputs && outputs[c])
                    std::fill(outputs[c] + count, outputs[c] + count + batch, 0.0f);
        } else if (channels == 2) {
            float* out0 = outputs && outputs[0] ? outputs[0] + count : sink[0];
            float* out1 = outputs && outputs[1] ? outputs[1] + count : sink[1];
            stereoKernel_(histories_[0], histories_[1], tables, taps, points, batch, out0, out1);
        } else {
            // Each dot product keeps four partial sums, one per vector lane.
            for (unsigned int c = 0; c < channels; ++c) {
                if (!outputs || !outputs[c])
                    continue;
                float* out = outputs[c] + count;
                for (unsigned int n = 0; n < batch; ++n) {
                    const float* h = histories_[c] + points[n].history;
                    const float* lower = tables + points[n].table;
                    const float* upper = lower + taps;
                    lane4::F4 a = lane4::Splat(0.0f);
                    lane4::F4 b = a;
                    for (unsigned int k = 0; k < taps; k += 4) {
                        const lane4::F4 x = lane4::Load(h + k);
                        a += lane4::Load(lower + k) * x;
                        b += lane4::Load(upper + k) * x;
                    }
                    const float sa = lane4::Sum(a);
                    out[n] = sa + points[n].weight * (lane4::Sum(b) - sa);
                }
            }
        }
        count += batch;
    }
    finish(pos, fraction, pushed);
    return count;
}

} // namespace SorvikiOS::AUv3
