#include "plugin/CFsCwInterpolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plugin/CFsInterpolationKernels.h"
#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"

namespace SorvikiOS::AUv3 {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// out[2i] = left[i], out[2i + 1] = right[i] for i < frames.
void interleave(const float* left, const float* right, float* out, unsigned int frames) noexcept {
    unsigned int i = 0;
    for (; i + 4 <= frames; i += 4) {
        const lane4::F4 l = lane4::Load(left + i);
        const lane4::F4 r = lane4::Load(right + i);
#if defined(__clang__)
        lane4::Store(out + 2 * i, __builtin_shufflevector(l, r, 0, 4, 1, 5));
        lane4::Store(out + 2 * i + 4, __builtin_shufflevector(l, r, 2, 6, 3, 7));
#else
        lane4::Store(out + 2 * i, __builtin_shuffle(l, r, lane4::I4{0, 4, 1, 5}));
        lane4::Store(out + 2 * i + 4, __builtin_shuffle(l, r, lane4::I4{2, 6, 3, 7}));
#endif
    }
    for (; i < frames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

} // namespace

CFsCwInterpolation::CFsCwInterpolation(unsigned int channelCount)
    : CFscBase(channelCount), stereoKernel_(fskernels::StereoFor(velmar::ostin::core::math::vector_type())) {
    interpolationScale_ = std::bit_cast<float>(uint32_t{0x38800000}); // 1/16,384
    phaseMask_ = kPhaseUnits - 1;
    pairedTaps_.reserve(2 * kReservedPairedTaps + 16);
}

CFsCwInterpolation::~CFsCwInterpolation() = default;

void CFsCwInterpolation::SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq,
                                         int oversamplingRate, unsigned int outputStep, double gainDb) {
    CFscBase::SetFilterCoeffs(filterLength, sampleRate, cutoffFreq, oversamplingRate, outputStep, gainDb);
    pairTaps_(inputStep_);
}

// The stereo kernels' copy of the os + 1 reversed branches, every tap twice (see
// CFsInterpolationKernels.h); branch p starts at 2 × p × taps.
void CFsCwInterpolation::pairTaps_(unsigned int os) {
    const unsigned int taps = tapsPerPhase_;
    // The table starts on a cache line, so no load of eight taps straddles two lines.
    constexpr size_t kLineFloats = 16;
    pairedTaps_.assign(static_cast<size_t>(os + 1) * 2 * taps + kLineFloats, 0.0f);
    const size_t misalignment = (reinterpret_cast<uintptr_t>(pairedTaps_.data()) / sizeof(float)) % kLineFloats;
    pairedTable_ = pairedTaps_.data() + (misalignment ? kLineFloats - misalignment : 0);
    for (unsigned int p = 0; p <= os && taps > 0; ++p)
        for (unsigned int k = 0; k < taps; ++k)
            pairedTable_[(static_cast<size_t>(p) * taps + k) * 2] =
                pairedTable_[(static_cast<size_t>(p) * taps + k) * 2 + 1] = reversedTables_[p][k];
}

void CFsCwInterpolation::SetFilterCoeffsWithOutputSampleRate(unsigned int filterLength, int sampleRate,
                                                             int cutoffFreq, int oversamplingRate,
                                                             unsigned int outputStep, double gainDb,
                                                             int outputSampleRate) {
    CFscBase::SetFilterCoeffs(filterLength, sampleRate, cutoffFreq, oversamplingRate, outputStep, gainDb);
    const unsigned int os = inputStep_;
    pairTaps_(os);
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

    // With two channels the history interleaves them frame by frame, across the storage of
    // both channel histories: slot s of channel c at 2 × s + c, its mirror 2 × kHistoryLength later.
    float* const stereoHistory = histories_[0];

    // Writes input frames [from, to) of every channel into the histories, in runs that end
    // where the ring wraps; only the last kHistoryLength frames can matter.
    auto write = [&](unsigned int from, unsigned int to) {
        if (to - from > kHistoryLength)
            from = to - kHistoryLength;
        if (channels == 2) {
            const float* in0 = input(0);
            const float* in1 = input(1);
            for (unsigned int i = from; i < to;) {
                const unsigned int slot = (base + 1 + i) & mask;
                const unsigned int run = std::min(to - i, kHistoryLength - slot);
                float* h = stereoHistory + 2 * slot;
                if (in0 && in1) {
                    interleave(in0 + i, in1 + i, h, run);
                } else {
                    for (unsigned int j = 0; j < run; ++j) {
                        h[2 * j] = in0 ? in0[i + j] : 0.0f;
                        h[2 * j + 1] = in1 ? in1[i + j] : 0.0f;
                    }
                }
                std::copy(h, h + 2 * run, h + 2 * kHistoryLength);
                i += run;
            }
            return;
        }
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
    // The output point is tracked as the input frame just at or before it (index, counted
    // from 1 in this block) and its distance d after that frame, 0 <= d < inputStep; it lies
    // in this block while index <= frames.
    unsigned int index = static_cast<unsigned int>(pos / inputStep) + 1;
    uint64_t d = pos % inputStep;
    unsigned int pushed = 0; // frames written into the histories
    const unsigned int phaseMask = phaseMask_;
    // Branch offsets in the table the kernel reads: paired taps for stereo, plain taps otherwise.
    const unsigned int tableStride = channels == 2 ? 2 * taps : taps;
    const float interpolationScale = interpolationScale_;
    for (;;) {
        if (index > pushed) {
            const unsigned int ahead =
                std::min<uint64_t>(frames, static_cast<uint64_t>(index) + kHistoryLength - taps);
            write(pushed, ahead);
            pushed = ahead;
        }
        unsigned int batch = 0;
        do {
            // The newest `taps` samples as one run, oldest first, against the reversed taps.
            points[batch].history = ((base + index) & mask) + kHistoryLength + 1 - taps;
            points[batch].table = static_cast<unsigned int>(d >> kPhaseBits) * tableStride;
            points[batch].weight = static_cast<float>(static_cast<unsigned int>(d) & phaseMask) * interpolationScale;
            ++batch;
            // One output step; the remainder's carry moves the point one unit further.
            fraction += outputStepFraction;
            const bool carry = fraction >= 1.0f;
            fraction = carry ? fraction - 1.0f : fraction;
            d += outputStep + carry;
            const bool next = d >= inputStep;
            d -= next ? inputStep : 0;
            index += next;
            while (d >= inputStep) {
                d -= inputStep;
                ++index;
            }
        } while (index <= pushed && batch < kBatch);
        if (!designed) {
            for (unsigned int c = 0; c < channels; ++c)
                if (outputs && outputs[c])
                    std::fill(outputs[c] + count, outputs[c] + count + batch, 0.0f);
        } else if (channels == 2) {
            float* out0 = outputs && outputs[0] ? outputs[0] + count : sink[0];
            float* out1 = outputs && outputs[1] ? outputs[1] + count : sink[1];
            stereoKernel_(stereoHistory, pairedTable_, taps, points, batch, out0, out1);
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
        if (index > frames)
            break;
    }
    finish(static_cast<uint64_t>(index - 1) * inputStep + d, fraction, pushed);
    return count;
}

} // namespace SorvikiOS::AUv3
