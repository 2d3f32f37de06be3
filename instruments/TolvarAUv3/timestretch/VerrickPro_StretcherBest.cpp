#include "VerrickPro_StretcherBest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CpuFeatures.h"
#include "PhaseAngles.h"
#include "PhaseAngles8.h"
#include "PhaseWrap.h"

namespace verrickProTSM {

namespace {
constexpr int kHalf = VerrickPro_StretcherBest::N / 2;

#if defined(__x86_64__)
// overlapRing's finished slots from `from` eight at a time while eight fit below `to`, the
// right channel's too unless it is null; returns the first slot left.
__attribute__((target("avx2"))) int finishedEight(const float* l, const float* r, const float* window,
                                                  float* sums, float* left, float* right, float weight,
                                                  int from, int to) noexcept {
    using lanes8::F8;
    int k = from;
    for (; k + 8 <= to; k += 8) {
        const F8 w = lanes8::Load(window + k);
        const F8 sum = lanes8::Load(sums + k) + weight * w;
        lanes8::Store(sums + k, lanes8::Splat8(0.0f));
        lanes8::Store(left + k, (lanes8::Load(left + k) + lanes8::Load(l + k) * w) / sum);
        if (right)
            lanes8::Store(right + k, (lanes8::Load(right + k) + lanes8::Load(r + k) * w) / sum);
    }
    return k;
}
#endif

// OverlapAdd's windowed sums and divisions into rings of N from slot `o` on, each value as
// the frames and sums would give it unringed; the first `h` slots, finished, are divided in
// the same pass and their window sums emptied (they become the rings' last). `Wide` takes
// the finished slots eight at a time.
template <bool Wide>
__attribute__((always_inline)) inline void overlapRing(const float* const* frames, float* const* output,
                                                       const float* window, float* normalisation,
                                                       float weight, int h, int channels, int o) noexcept {
    constexpr int N = VerrickPro_StretcherBest::N;
    // The frame's samples k below `split` go to slot o + k, the rest to k - split.
    const int split = N - o;
    const auto piece = [&](int from, int to, bool finished) {
        if (from >= to)
            return;
        const int base = from < split ? o : -split;
        float* sums = normalisation + base;
        float* left = output[0] + base;
        float* right = output[channels - 1] + base;
        const float* l = frames[0];
        const float* r = frames[channels - 1];
        int first = from;
#if defined(__x86_64__)
        if (Wide && finished)
            first =
                finishedEight(l, r, window, sums, left, channels == 2 ? right : nullptr, weight, from, to);
#endif
        if (finished && channels == 2) {
            for (int k = first; k < to; ++k) {
                const float sum = sums[k] + weight * window[k];
                sums[k] = 0.0f;
                left[k] = (left[k] + l[k] * window[k]) / sum;
                right[k] = (right[k] + r[k] * window[k]) / sum;
            }
        } else if (finished) {
            for (int k = first; k < to; ++k) {
                const float sum = sums[k] + weight * window[k];
                sums[k] = 0.0f;
                left[k] = (left[k] + l[k] * window[k]) / sum;
            }
        } else {
            for (int c = 0; c < channels; ++c) {
                float* out = output[c] + base;
                const float* frame = frames[c];
                for (int k = from; k < to; ++k)
                    out[k] += frame[k] * window[k];
            }
            // The sums take every sample of the frame but its last.
            for (int k = from; k < std::min(to, N - 1); ++k)
                sums[k] += weight * window[k];
        }
    };
    piece(0, std::min(h, split), true);
    piece(split, h, true);
    piece(h, split, false);
    piece(std::max(h, split), N, false);
}

#if defined(__x86_64__)
// The real and the imaginary parts of bins c[0..7].
SORVIK_LANE8 void parts8(const kiss_fft_cpx* c, lanes8::F8& re, lanes8::F8& im) noexcept {
    const lanes8::F8 a = lanes8::Load(&c[0].r), b = lanes8::Load(&c[4].r);
    re = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    im = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
}

// MakeChannelMix's bins eight at a time from `from` while eight fit below `to`; returns the
// first bin left. Without right channel arrays (a mono source) only the left and the mix.
__attribute__((target("avx2"))) int mixEight(const kiss_fft_cpx* left, const kiss_fft_cpx* right,
                                             bool sameChannels, float* leftMagnitude, float* leftPhase,
                                             float* rightMagnitude, float* rightPhase, float* mixMagnitude,
                                             float* mixPhase, int from, int to) noexcept {
    using lanes8::F8;
    int k = from;
    for (; k + 8 <= to; k += 8) {
        F8 lr, li;
        parts8(left + k, lr, li);
        const F8 lm = lanes8::sqrtLanes(lr * lr + li * li), lp = lanes8::atan2Lanes(li, lr);
        lanes8::Store(leftMagnitude + k, lm);
        lanes8::Store(leftPhase + k, lp);
        if (sameChannels) {
            if (rightMagnitude) {
                lanes8::Store(rightMagnitude + k, lm);
                lanes8::Store(rightPhase + k, lp);
            }
            lanes8::Store(mixMagnitude + k, 2.0f * lm);
            lanes8::Store(mixPhase + k, lp);
            continue;
        }
        F8 rr, ri;
        parts8(right + k, rr, ri);
        lanes8::Store(rightMagnitude + k, lanes8::sqrtLanes(rr * rr + ri * ri));
        lanes8::Store(rightPhase + k, lanes8::atan2Lanes(ri, rr));
        const F8 re = lr + rr, im = li + ri;
        lanes8::Store(mixMagnitude + k, lanes8::sqrtLanes(re * re + im * im));
        lanes8::Store(mixPhase + k, lanes8::atan2Lanes(im, re));
    }
    return k;
}

// SynthesizeChunk's bins eight at a time from 0 while eight fit below `bins`, interleaved
// into `spectrum`; returns the first bin left.
__attribute__((target("avx2"))) int binsEight(const float* magnitude, const float* phase, float scale,
                                              kiss_fft_cpx* spectrum, int bins) noexcept {
    using lanes8::F8;
    int k = 0;
    for (; k + 8 <= bins; k += 8) {
        const F8 m = lanes8::Load(magnitude + k) * scale;
        F8 sine, cosine;
        lanes8::sincosLanes(lanes8::Load(phase + k), sine, cosine);
        const F8 re = m * cosine, im = m * sine;
        lanes8::Store(&spectrum[k].r, __builtin_shufflevector(re, im, 0, 8, 1, 9, 2, 10, 3, 11));
        lanes8::Store(&spectrum[k + 4].r, __builtin_shufflevector(re, im, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    return k;
}

// plainUpdate_'s bins eight at a time from `from` while eight fit below `to`, with the
// synthesis phases of the first `channels` channels (channelEight's); returns the first bin
// left.
__attribute__((target("avx2"))) int plainEight(const float* omega, const float* phase, const float* previous,
                                               float* synthesis, float ha, float factor,
                                               const float* const* channelPhase,
                                               float* const* channelSynthesis, int channels, int from,
                                               int to) noexcept {
    using lanes8::F8;
    int k = from;
    for (; k + 8 <= to; k += 8) {
        const F8 expected = lanes8::Load(omega + k) * ha;
        const F8 mix = lanes8::Load(phase + k);
        const F8 advance = lanes8::wrapPhase(mix - lanes8::Load(previous + k) - expected) + expected;
        const F8 s = lanes8::wrapPhase(lanes8::Load(synthesis + k) + factor * advance);
        lanes8::Store(synthesis + k, s);
        for (int c = 0; c < channels; ++c)
            lanes8::Store(channelSynthesis[c] + k,
                          s + lanes8::wrapPhase(lanes8::Load(channelPhase[c] + k) - mix));
    }
    return k;
}

// channelPhases_'s bins of one channel eight at a time, as plainEight.
__attribute__((target("avx2"))) int channelEight(const float* mixSynthesis, const float* channelPhase,
                                                 const float* mixPhase, float* synthesis, int from,
                                                 int to) noexcept {
    int k = from;
    for (; k + 8 <= to; k += 8)
        lanes8::Store(synthesis + k,
                      lanes8::Load(mixSynthesis + k) +
                          lanes8::wrapPhase(lanes8::Load(channelPhase + k) - lanes8::Load(mixPhase + k)));
    return k;
}

// ApplyLocks's bins eight at a time, with the channels' synthesis phases, as plainEight.
__attribute__((target("avx2"))) int locksEight(const float* factors, const float* offsets,
                                               const float* mixPhase, float* synthesis,
                                               const float* const* channelPhase,
                                               float* const* channelSynthesis, int channels, int from,
                                               int to) noexcept {
    using lanes8::F8;
    int k = from;
    for (; k + 8 <= to; k += 8) {
        const F8 mix = lanes8::Load(mixPhase + k);
        const F8 s = lanes8::wrapPhase(lanes8::Load(factors + k) * mix + lanes8::Load(offsets + k));
        lanes8::Store(synthesis + k, s);
        for (int c = 0; c < channels; ++c)
            lanes8::Store(channelSynthesis[c] + k,
                          s + lanes8::wrapPhase(lanes8::Load(channelPhase[c] + k) - mix));
    }
    return k;
}

// overlapRing in AVX2's eight lanes.
__attribute__((target("avx2"))) void overlapEight(const float* const* frames, float* const* output,
                                                  const float* window, float* normalisation, float weight,
                                                  int h, int channels, int o) noexcept {
    overlapRing<true>(frames, output, window, normalisation, weight, h, channels, o);
}
#endif
} // namespace

VerrickPro_StretcherBest::Tables::Tables() noexcept {
    double sum = 0.0;
    for (int k = 0; k < N; ++k) {
        const float w = 0.5f - 0.5f * std::cos(float(k) * 0.0015343556f);
        window[size_t(k)] = w;
        sum += w;
    }
    windowMean = float(sum / N);
    for (int k = 0; k < kBins; ++k)
        omega[size_t(k)] = float(k) * 0.0015339808f;
    omega[kBins - 1] = float(M_PI);
}

const VerrickPro_StretcherBest::Tables& VerrickPro_StretcherBest::tables_() noexcept {
    static const Tables tables;
    return tables;
}

VerrickPro_StretcherBest::VerrickPro_StretcherBest(double sampleRate,
                                                   std::shared_ptr<StretchWorkspace> workspace)
    : lowestBin_(uint16_t(60.0 * N / sampleRate)), analysisWindow_(tables_().window),
      analysisWindowMean_(tables_().windowMean), synthesisWindow_(tables_().window), detector_(sampleRate),
      workspace_(workspace ? std::move(workspace) : std::make_shared<StretchWorkspace>()),
      transform_(workspace_->transform), omega_(tables_().omega), scratch_(workspace_->scratch),
      magnitude_(workspace_->magnitude) {
    Reset();
    SetStretchFactor(1.0);
}

VerrickPro_StretcherBest::~VerrickPro_StretcherBest() = default;

void VerrickPro_StretcherBest::Reset() noexcept {
    // The peak count and saved peaks outlive Reset: the waiting analysis writes them first.
    CompleteAnalysis();
    mono_ = monoNext_;
    for (auto& channel : channels_) {
        channel.spectrum.fill(kiss_fft_cpx{0, 0});
        channel.phases[0].fill(0);
        channel.phases[1].fill(0);
        channel.synthesisPhase.fill(0);
    }
    for (int i = 0; i < 2; ++i)
        mixMagnitudes_[size_t(i)].fill(0);
    for (int i = 0; i < 3; ++i)
        mixPhases_[size_t(i)].fill(0);
    mixSynthesisPhase_.fill(0);
    countdown_.fill(0);
    for (auto& entry : lock_) {
        entry.peak = 0;
        entry.start = 0;
        entry.end = 0;
    }
    detector_.Reset();
    normalisation_.fill(0);
    normalisation_[0] = 1.0f;
    overlapStart_ = 0;
}

void VerrickPro_StretcherBest::SaveCarry(Carry& carry) noexcept {
    CompleteAnalysis();
    carry.analysisRemainder = analysisRemainder_;
    carry.synthesisRemainder = synthesisRemainder_;
    carry.peakCount = previousPeakCount_;
    for (int j = 0; j < previousPeakCount_; ++j)
        carry.savedPeaks[size_t(j)] = lock_[size_t(j)].savedPeak;
}

void VerrickPro_StretcherBest::LoadCarry(const Carry& carry) noexcept {
    CompleteAnalysis();
    analysisRemainder_ = carry.analysisRemainder;
    synthesisRemainder_ = carry.synthesisRemainder;
    previousPeakCount_ = carry.peakCount;
    for (int j = 0; j < carry.peakCount; ++j)
        lock_[size_t(j)].savedPeak = carry.savedPeaks[size_t(j)];
}

bool VerrickPro_StretcherBest::CarriesAlike(const Carry& a, const Carry& b, double factor) noexcept {
    return a.synthesisRemainder == b.synthesisRemainder && CarriesAlikeButSynthesis(a, b, factor);
}

bool VerrickPro_StretcherBest::CarriesAlikeButSynthesis(const Carry& a, const Carry& b,
                                                        double factor) noexcept {
    if (a.analysisRemainder != b.analysisRemainder)
        return false;
    if (float(factor) < VerrickPro_TransientDetector::kLongAttackFactor)
        return true;
    return a.peakCount == b.peakCount &&
           std::equal(a.savedPeaks.begin(), a.savedPeaks.begin() + a.peakCount, b.savedPeaks.begin());
}

void VerrickPro_StretcherBest::SetStretchFactor(double f) noexcept {
    // A waiting analysis runs with the factor and hop of its own frame.
    CompleteAnalysis();
    stretchFactor_ = f;
    lockCoefficient_ = float(f / 3.0 + 2.0 / 3.0);
    exactAnalysisHop_ = f >= 1.0 ? std::trunc(1024.0 / f) : 1024.0;
    analysisHop_ = int32_t(exactAnalysisHop_);
    exactSynthesisHop_ = exactAnalysisHop_ * f;
    synthesisHop_ = int32_t(exactSynthesisHop_);
}

void VerrickPro_StretcherBest::MakeChannelMix(int from, int to) noexcept {
    Channel& left = channels_[0];
    Channel& right = channels_[1];
    Spectrum& leftMagnitudes = magnitude_[0];
    Spectrum& rightMagnitudes = magnitude_[1];
    // Four bins at a time in lanes; the bins that remain one by one.
    const auto real = [](const kiss_fft_cpx* c) {
        const lanes::F4 a = lanes::Load(&c[0].r), b = lanes::Load(&c[2].r);
#if defined(__clang__)
        return lanes::F4(__builtin_shufflevector(a, b, 0, 2, 4, 6));
#else
        return lanes::F4(__builtin_shuffle(a, b, lanes::I4{0, 2, 4, 6}));
#endif
    };
    const auto imaginary = [](const kiss_fft_cpx* c) {
        const lanes::F4 a = lanes::Load(&c[0].r), b = lanes::Load(&c[2].r);
#if defined(__clang__)
        return lanes::F4(__builtin_shufflevector(a, b, 1, 3, 5, 7));
#else
        return lanes::F4(__builtin_shuffle(a, b, lanes::I4{1, 3, 5, 7}));
#endif
    };
    // Bins `k` on of a spectrum as four lanes of real and imaginary parts; past `to` zeros.
    const auto parts = [to, &real, &imaginary](const kiss_fft_cpx* c, int k, lanes::F4& re, lanes::F4& im) {
        if (k + 4 <= to) {
            re = real(c + k);
            im = imaginary(c + k);
            return;
        }
        re = im = lanes::Splat(0.0f);
        for (int j = 0; k + j < to; ++j) {
            re[j] = c[k + j].r;
            im[j] = c[k + j].i;
        }
    };
    const auto store = [to](float* out, int k, lanes::F4 v) {
        if (k + 4 <= to) {
            lanes::Store(out + k, v);
            return;
        }
        for (int j = 0; k + j < to; ++j)
            out[k + j] = v[j];
    };
    int first = from;
#if defined(__x86_64__)
    if (HasAvx2())
        first = mixEight(left.spectrum.data(), right.spectrum.data(), sameChannels_, leftMagnitudes.data(),
                         left.phase().data(), mono_ ? nullptr : rightMagnitudes.data(),
                         mono_ ? nullptr : right.phase().data(), mixMagnitude_().data(), mixPhase_().data(),
                         from, to);
#endif
    for (int k = first; k < to; k += 4) {
        lanes::F4 lr, li;
        parts(left.spectrum.data(), k, lr, li);
        const lanes::F4 leftMagnitude = sqrtLanes(lr * lr + li * li), leftPhase = atan2Lanes(li, lr);
        store(leftMagnitudes.data(), k, leftMagnitude);
        store(left.phase().data(), k, leftPhase);
        if (sameChannels_) {
            // The mix of a channel with itself is twice it: the same angle, twice the length.
            if (!mono_) {
                store(rightMagnitudes.data(), k, leftMagnitude);
                store(right.phase().data(), k, leftPhase);
            }
            store(mixMagnitude_().data(), k, 2.0f * leftMagnitude);
            store(mixPhase_().data(), k, leftPhase);
            continue;
        }
        lanes::F4 rr, ri;
        parts(right.spectrum.data(), k, rr, ri);
        store(rightMagnitudes.data(), k, sqrtLanes(rr * rr + ri * ri));
        store(right.phase().data(), k, atan2Lanes(ri, rr));
        const lanes::F4 re = lr + rr, im = li + ri;
        store(mixMagnitude_().data(), k, sqrtLanes(re * re + im * im));
        store(mixPhase_().data(), k, atan2Lanes(im, re));
    }
}

void VerrickPro_StretcherBest::PhaseLocking(uint16_t count, uint16_t previousCount, PhaseLockData* table,
                                            uint16_t lowestBin) noexcept {
    // Each peak continues the last of the previous regions starting at or below it. With the
    // peaks and the previous starts in rising order (as the peak search leaves them) that
    // region only moves up from peak to peak, so one pass finds them all.
    bool rising = true;
    for (int e = 1; e < previousCount && rising; ++e)
        rising = table[e - 1].start <= table[e].start;
    for (int j = 1; j < count && rising; ++j)
        rising = table[j - 1].peak <= table[j].peak;
    if (rising) {
        int e = -1;
        for (int j = 0; j < count; ++j) {
            while (e + 1 < previousCount && table[e + 1].start <= table[j].peak)
                ++e;
            table[j].previousPeak = e >= 0 ? table[e].savedPeak : 0;
        }
    }
    for (int j = 0; j < count && !rising; ++j) {
        table[j].previousPeak = 0;
        if (previousCount >= 1) {
            for (int e = previousCount - 1; e >= 0; --e) {
                if (table[e].start <= table[j].peak) {
                    table[j].previousPeak = table[e].savedPeak;
                    break;
                }
            }
        }
    }
    // Each region from half way to the peak below to half way to the peak above, in one pass.
    table[0].start = lowestBin;
    for (int j = 0; j < count; ++j) {
        table[j].savedPeak = table[j].peak;
        if (j + 1 < count) {
            const auto start = uint16_t((table[j].peak + table[j + 1].peak + 1) / 2);
            table[j + 1].start = start;
            table[j].end = start;
        } else {
            table[j].end = 2048;
        }
    }
}

// The synthesis phases of bins `from` to before `to` advanced by each bin's measured
// frequency, scaled by `factor`, and the channels' from them in the same pass; eight or four
// bins at a time, the rest one by one.
void VerrickPro_StretcherBest::plainUpdate_(int from, int to, float factor) noexcept {
    const float ha = float(analysisHop_);
    const int channels = channelCount_();
    const float* channelPhase[2] = {channels_[0].phase().data(), channels_[1].phase().data()};
    float* channelSynthesis[2] = {channels_[0].synthesisPhase.data(), channels_[1].synthesisPhase.data()};
    int k = from;
#if defined(__x86_64__)
    if (HasAvx2())
        k = plainEight(omega_.data(), mixPhase_().data(), previousMixPhase_().data(),
                       mixSynthesisPhase_.data(), ha, factor, channelPhase, channelSynthesis, channels, from,
                       to);
#endif
    for (; k + 4 <= to; k += 4) {
        const size_t b = size_t(k);
        const lanes::F4 expected = lanes::Load(&omega_[b]) * ha;
        const lanes::F4 mix = lanes::Load(&mixPhase_()[b]);
        const lanes::F4 advance = wrapPhase(mix - lanes::Load(&previousMixPhase_()[b]) - expected) + expected;
        const lanes::F4 s = wrapPhase(lanes::Load(&mixSynthesisPhase_[b]) + factor * advance);
        lanes::Store(&mixSynthesisPhase_[b], s);
        for (int c = 0; c < channels; ++c)
            lanes::Store(channelSynthesis[c] + b, s + wrapPhase(lanes::Load(channelPhase[c] + b) - mix));
    }
    // The last bins one by one, then their channels.
    const int tail = k;
    for (; k < to; ++k) {
        const float expected = omega_[size_t(k)] * ha;
        const float advance =
            wrapPhase(mixPhase_()[size_t(k)] - previousMixPhase_()[size_t(k)] - expected) + expected;
        mixSynthesisPhase_[size_t(k)] = wrapPhase(mixSynthesisPhase_[size_t(k)] + factor * advance);
    }
    channelPhases_(tail, to);
}

// Each channel's synthesis phase of bins `from` to before `to`: the mix's, with the channel's
// offset from the mix.
void VerrickPro_StretcherBest::channelPhases_(int from, int to) noexcept {
    for (int c = 0; c < channelCount_(); ++c) {
        Channel& channel = channels_[size_t(c)];
        int k = from;
#if defined(__x86_64__)
        if (HasAvx2())
            k = channelEight(mixSynthesisPhase_.data(), channel.phase().data(), mixPhase_().data(),
                             channel.synthesisPhase.data(), from, to);
#endif
        for (; k + 4 <= to; k += 4) {
            const size_t b = size_t(k);
            lanes::Store(&channel.synthesisPhase[b],
                         lanes::Load(&mixSynthesisPhase_[b]) +
                             wrapPhase(lanes::Load(&channel.phase()[b]) - lanes::Load(&mixPhase_()[b])));
        }
        for (; k < to; ++k)
            channel.synthesisPhase[size_t(k)] =
                mixSynthesisPhase_[size_t(k)] +
                wrapPhase(channel.phase()[size_t(k)] - mixPhase_()[size_t(k)]);
    }
}

void VerrickPro_StretcherBest::RigitLockPhase(float x, uint16_t peak, uint16_t previousPeak, uint16_t start,
                                              uint16_t length) noexcept {
    if (length == 0)
        return;
    const uint16_t p = previousPeak != 0 ? previousPeak : peak;
    const float f = float(stretchFactor_);
    const float expected = omega_[peak] * float(analysisHop_);
    // The two phases wrapped in lanes (no branches): the advance, and a previous peak's phase
    // in a region locked before this one, which that region gives it.
    const bool locked = p >= lockedFrom_ && p < lockedTo_;
    const lanes::F4 wrapped =
        wrapPhase(lanes::F4{mixPhase_()[peak] - previousMixPhase_()[p] - expected,
                            lockFactors_()[p] * mixPhase_()[p] + lockOffsets_()[p], 0.0f, 0.0f});
    const float advance = f * (wrapped[0] + expected);
    const float previous = locked ? wrapped[1] : mixSynthesisPhase_[p];
    const float offset = previous - x * mixPhase_()[peak] + advance;
    fillLock_(x, offset, start, start + length);
}

void VerrickPro_StretcherBest::LockCalm() noexcept {
    // Each region's advance and its peak's locked phase, four regions at a time (nothing
    // here reads what another region writes); past the locks in the scratch.
    const int count = previousPeakCount_;
    float* advances = scratch_.data() + 2 * kBins;
    float* scaled = advances + kHalf;
    const float x = lockCoefficient_, f = float(stretchFactor_), ha = float(analysisHop_);
    const auto previousOf = [this](const PhaseLockData& entry) {
        return entry.previousPeak != 0 ? entry.previousPeak : entry.peak;
    };
    for (int j = 0; j < count; j += 4) {
        lanes::F4 phase{}, previous{}, expected{};
        for (int i = 0; i < 4 && j + i < count; ++i) {
            const PhaseLockData& entry = lock_[size_t(j + i)];
            phase[i] = mixPhase_()[entry.peak];
            previous[i] = previousMixPhase_()[previousOf(entry)];
            expected[i] = omega_[entry.peak] * ha;
        }
        const lanes::F4 advance = f * (wrapPhase(phase - previous - expected) + expected);
        const lanes::F4 locked = x * phase;
        for (int i = 0; i < 4 && j + i < count; ++i) {
            advances[j + i] = advance[i];
            scaled[j + i] = locked[i];
        }
    }
    // The offsets in turn: a previous peak in a region locked before takes that region's.
    float* factors = lockFactors_();
    float* offsets = lockOffsets_();
    for (int j = 0; j < count; ++j) {
        const PhaseLockData& entry = lock_[size_t(j)];
        if (entry.end == entry.start)
            continue;
        const uint16_t p = previousOf(entry);
        const float previous = p >= lockedFrom_ && p < lockedTo_
                                   ? wrapPhase(factors[p] * mixPhase_()[p] + offsets[p])
                                   : mixSynthesisPhase_[p];
        fillLock_(x, previous - scaled[j] + advances[j], entry.start, entry.end);
    }
}

void VerrickPro_StretcherBest::fillLock_(float x, float offset, int start, int end) noexcept {
    // Eight bins at a time, past the region's end into the regions above, which write theirs
    // after it (nothing reads a bin above lockedTo_), up to the top bin; the rest one by one.
    float* factors = lockFactors_();
    float* offsets = lockOffsets_();
    const lanes::F4 xs = lanes::Splat(x), offsetLanes = lanes::Splat(offset);
    int k = start;
    for (; k < end && k + 8 <= kBins; k += 8) {
        lanes::Store(factors + k, xs);
        lanes::Store(factors + k + 4, xs);
        lanes::Store(offsets + k, offsetLanes);
        lanes::Store(offsets + k + 4, offsetLanes);
    }
    for (; k < end; ++k) {
        factors[size_t(k)] = x;
        offsets[size_t(k)] = offset;
    }
    lockedTo_ = uint16_t(end);
}

void VerrickPro_StretcherBest::ApplyLocks(int from, int to) noexcept {
    // Kept as principal values: the same angles, without the precision an ever-growing
    // phase would lose. The channels follow in the same pass.
    const int channels = channelCount_();
    const float* channelPhase[2] = {channels_[0].phase().data(), channels_[1].phase().data()};
    float* channelSynthesis[2] = {channels_[0].synthesisPhase.data(), channels_[1].synthesisPhase.data()};
    int k = from;
#if defined(__x86_64__)
    if (HasAvx2())
        k = locksEight(lockFactors_(), lockOffsets_(), mixPhase_().data(), mixSynthesisPhase_.data(),
                       channelPhase, channelSynthesis, channels, from, to);
#endif
    for (; k + 4 <= to; k += 4) {
        const size_t b = size_t(k);
        const lanes::F4 mix = lanes::Load(&mixPhase_()[b]);
        const lanes::F4 s =
            wrapPhase(lanes::Load(&lockFactors_()[b]) * mix + lanes::Load(&lockOffsets_()[b]));
        lanes::Store(&mixSynthesisPhase_[b], s);
        for (int c = 0; c < channels; ++c)
            lanes::Store(channelSynthesis[c] + b, s + wrapPhase(lanes::Load(channelPhase[c] + b) - mix));
    }
    const int tail = k;
    for (; k < to; ++k)
        mixSynthesisPhase_[size_t(k)] =
            wrapPhase(lockFactors_()[size_t(k)] * mixPhase_()[size_t(k)] + lockOffsets_()[size_t(k)]);
    channelPhases_(tail, to);
}

void VerrickPro_StretcherBest::CalculateSynthesisPhase() noexcept {
    if (stretchFactor_ == 1.0) {
        plainUpdate_(0, kBins, 1.0f);
    } else {
        // The regions lie side by side from the first start up, each touching only its own
        // bins: each takes its factor and offset in turn, and their phases follow in one pass.
        lockedFrom_ = lockedTo_ = lock_[0].start;
        // Without an attack every region is locked alike, the regions' own work in lanes.
        bool calm = true;
        for (int j = 0; j < previousPeakCount_; ++j)
            calm = calm && countdown_[lock_[size_t(j)].peak] <= 0;
        if (calm)
            LockCalm();
        for (int j = 0; j < previousPeakCount_ && !calm; ++j) {
            PhaseLockData& entry = lock_[size_t(j)];
            const int c = countdown_[entry.peak];
            const uint16_t length = uint16_t(entry.end - entry.start);
            if (c <= 0) {
                RigitLockPhase(lockCoefficient_, entry.peak, entry.previousPeak, entry.start, length);
            } else if (c == 1) {
                for (int k = entry.start; k < entry.end; ++k) {
                    magnitude_[0][size_t(k)] *= 1.1f;
                    if (!mono_)
                        magnitude_[1][size_t(k)] *= 1.1f;
                    mixSynthesisPhase_[size_t(k)] = 0;
                    previousMixPhase_()[size_t(k)] = 0;
                    mixPhaseTwoBack_()[size_t(k)] = 0;
                }
                entry.previousPeak = 0;
                RigitLockPhase(1.0f, entry.peak, entry.peak, entry.start, length);
            } else {
                for (int k = entry.start; k < entry.end; ++k) {
                    for (int n = 0; n < channelCount_(); ++n) {
                        Channel& channel = channels_[size_t(n)];
                        channel.phase()[size_t(k)] = channel.previousPhase()[size_t(k)];
                        magnitude_[size_t(n)][size_t(k)] *= 1.1f;
                    }
                    mixPhase_()[size_t(k)] = previousMixPhase_()[size_t(k)];
                    previousMixPhase_()[size_t(k)] = mixPhaseTwoBack_()[size_t(k)];
                }
                entry.savedPeak = entry.previousPeak;
                RigitLockPhase(1.0f, entry.peak, entry.previousPeak, entry.start, length);
            }
        }
        if (previousPeakCount_ > 0) {
            // The regions' bins from the first start up to the last end: those locked, with
            // their channels, then any the locks left.
            ApplyLocks(lockedFrom_, lockedTo_);
            channelPhases_(lockedTo_, lock_[size_t(previousPeakCount_ - 1)].end);
        }
        lockedFrom_ = lockedTo_ = 0;
        plainUpdate_(0, lowestBin_, float(stretchFactor_));
    }
    for (int c = 0; c < channelCount_(); ++c)
        channels_[size_t(c)].phases.Advance();
}

void VerrickPro_StretcherBest::SynthesizeChunk(float* const* frames) noexcept {
    if (stretchFactor_ == 1.0)
        return;
    constexpr float scale = 1.0f / N;
    for (int c = 0; c < channelCount_(); ++c) {
        Channel& channel = channels_[size_t(c)];
        const Spectrum& magnitude = magnitude_[size_t(c)];
        // A right channel the same as the left bit for bit (a mono sample) has the same frame.
        const auto same = [](const Spectrum& a, const Spectrum& b) {
            return std::memcmp(a.data(), b.data(), sizeof a) == 0;
        };
        if (c == 1 && same(magnitude, magnitude_[0]) &&
            same(channel.synthesisPhase, channels_[0].synthesisPhase)) {
            std::memcpy(frames[1], frames[0], N * sizeof(float));
            break;
        }
        // Eight or four bins at a time, interleaved into the spectrum; the last bin alone.
        int k = 0;
#if defined(__x86_64__)
        if (HasAvx2())
            k = binsEight(magnitude.data(), channel.synthesisPhase.data(), scale, channel.spectrum.data(),
                          kBins);
#endif
        for (; k + 4 <= kBins; k += 4) {
            const lanes::F4 m = lanes::Load(&magnitude[size_t(k)]) * scale;
            lanes::F4 sine, cosine;
            sincosLanes(lanes::Load(&channel.synthesisPhase[size_t(k)]), sine, cosine);
            const lanes::F4 re = m * cosine, im = m * sine;
#if defined(__clang__)
            const lanes::F4 low = __builtin_shufflevector(re, im, 0, 4, 1, 5);
            const lanes::F4 high = __builtin_shufflevector(re, im, 2, 6, 3, 7);
#else
            const lanes::F4 low = __builtin_shuffle(re, im, lanes::I4{0, 4, 1, 5});
            const lanes::F4 high = __builtin_shuffle(re, im, lanes::I4{2, 6, 3, 7});
#endif
            lanes::Store(&channel.spectrum[size_t(k)].r, low);
            lanes::Store(&channel.spectrum[size_t(k + 2)].r, high);
        }
        for (; k < kBins; ++k) {
            const float m = magnitude[size_t(k)] * scale;
            lanes::F4 sine, cosine;
            sincosLanes(lanes::Splat(channel.synthesisPhase[size_t(k)]), sine, cosine);
            channel.spectrum[size_t(k)].r = m * cosine[0];
            channel.spectrum[size_t(k)].i = m * sine[0];
        }
        transform_.Inverse(channel.spectrum.data(), scratch_.data());
        std::memcpy(frames[c], scratch_.data() + kHalf, kHalf * sizeof(float));
        std::memcpy(frames[c] + kHalf, scratch_.data(), kHalf * sizeof(float));
    }
}

void VerrickPro_StretcherBest::Transform(int c, const float* frame) noexcept {
    // The same frame bit for bit has the same spectrum: a mono sample's right channel takes
    // the left's, transformed just before it. A mono source's right channel is never read.
    if (c == 1 && mono_)
        return;
    if (c == 1 && sameChannels_) {
        channels_[1].spectrum = channels_[0].spectrum;
        return;
    }
    std::memcpy(scratch_.data(), frame + kHalf, kHalf * sizeof(float));
    std::memcpy(scratch_.data() + kHalf, frame, kHalf * sizeof(float));
    transform_.Forward(scratch_.data(), channels_[size_t(c)].spectrum.data());
}

void VerrickPro_StretcherBest::TrackPeaks() noexcept {
    uint16_t count = 0;
    // A peak is at least its two neighbours on either side: four bins tested at a time, the
    // peaks among them taken in rising order; the bins that remain one by one.
    int i = lowestBin_ + 1;
    for (; i + 3 <= 2046; i += 4) {
        const float* m = &mixMagnitude_()[size_t(i)];
        const lanes::F4 x = lanes::Load(m);
        const uint32_t peaks = lanes::Bits((x >= lanes::Load(m - 2)) & (x >= lanes::Load(m - 1)) &
                                           (x >= lanes::Load(m + 1)) & (x >= lanes::Load(m + 2)));
        // Written at the next free entry whether a peak or not, kept only for a peak.
        for (int j = 0; j < 4; ++j) {
            lock_[count].peak = uint16_t(i + j);
            count = uint16_t(count + (peaks >> j & 1));
        }
    }
    for (; i <= 2046; ++i) {
        const float m = mixMagnitude_()[size_t(i)];
        if (m >= mixMagnitude_()[size_t(i - 2)] && m >= mixMagnitude_()[size_t(i - 1)] &&
            m >= mixMagnitude_()[size_t(i + 1)] && m >= mixMagnitude_()[size_t(i + 2)])
            lock_[count++].peak = uint16_t(i);
    }
    if (count > 0)
        PhaseLocking(count, previousPeakCount_, lock_.data(), lowestBin_);
    else
        lock_[0].start = lowestBin_;
    previousPeakCount_ = count;

    detector_.Process(countdown_.data(), mixMagnitude_().data(), previousMixMagnitude_().data(),
                      mixPhase_().data(), previousMixPhase_().data(), mixPhaseTwoBack_().data(),
                      float(stretchFactor_));
}

void VerrickPro_StretcherBest::TrackPhases() noexcept {
    CalculateSynthesisPhase();
    // This frame's magnitudes and phases become the last frame's, and the oldest spectra the
    // next frame's to write (MakeChannelMix writes every bin the frame reads).
    mixMagnitudes_.Advance();
    mixPhases_.Advance();
}

void VerrickPro_StretcherBest::AdvanceAnalysis() noexcept {
    if (!AnalysisPending())
        return;
    const int step = pendingStep_++;
    if (step < 2) {
        // The left frame is gone once transformed: the channels are compared before.
        if (step == 0)
            sameChannels_ = mono_ || std::memcmp(pendingFrame_(1), pendingFrame_(0), N * sizeof(float)) == 0;
        Transform(step, pendingFrame_(step));
    } else if (step < 2 + kMixSteps) {
        // Shares of whole lanes of four bins.
        constexpr int share = ((kBins - 1 + kMixSteps - 1) / kMixSteps + 3) / 4 * 4;
        const int from = (step - 2) * share;
        MakeChannelMix(from, std::min(from + share, kBins - 1));
    } else if (step == 2 + kMixSteps) {
        TrackPeaks();
    } else {
        TrackPhases();
    }
}

void VerrickPro_StretcherBest::CompleteAnalysis() noexcept {
    while (AnalysisPending())
        AdvanceAnalysis();
}

void VerrickPro_StretcherBest::Analyse(float* const* frames) noexcept {
    for (int c = 0; c < channelCount_(); ++c) {
        float* frame = frames[c];
        for (int k = 0; k < N; ++k)
            frame[k] *= analysisWindow_[size_t(k)];
    }
    AnalyseWindowed(frames);
}

void VerrickPro_StretcherBest::AnalyseWindowed(float* const* frames) noexcept {
    CompleteAnalysis();
    if (stretchFactor_ == 1.0) {
        for (int c = 0; c < channelCount_(); ++c)
            std::memcpy(pendingFrame_(c), frames[c], N * sizeof(float));
        pendingStep_ = 0;
    } else {
        sameChannels_ = mono_ || std::memcmp(frames[1], frames[0], N * sizeof(float)) == 0;
        for (int c = 0; c < channelCount_(); ++c)
            Transform(c, frames[c]);
        MakeChannelMix(0, kBins - 1);
        TrackPeaks();
        TrackPhases();
    }
    SynthesizeChunk(frames);
    const double sum = exactAnalysisHop_ + analysisRemainder_;
    analysisHop_ = int32_t(sum);
    analysisRemainder_ = sum - std::trunc(sum);
}

uint32_t VerrickPro_StretcherBest::OverlapAdd(const float* const* frames, float* const* output) noexcept {
    const float weight = 1.5f * analysisWindowMean_;
    const int32_t h = synthesisHop_;
    const int o = int(overlapStart_);
#if defined(__x86_64__)
    if (HasAvx2())
        overlapEight(frames, output, synthesisWindow_.data(), normalisation_.data(), weight, h,
                     channelCount_(), o);
    else
#endif
        overlapRing<false>(frames, output, synthesisWindow_.data(), normalisation_.data(), weight, h,
                           channelCount_(), o);
    overlapStart_ = uint32_t(o + h) % uint32_t(N);

    const double sum = exactSynthesisHop_ + synthesisRemainder_;
    synthesisHop_ = int32_t(sum);
    synthesisRemainder_ = sum - std::trunc(sum);
    return uint32_t(h);
}

void VerrickPro_StretcherBest::RestartOverlap(double synthesisRemainder) noexcept {
    normalisation_.fill(0);
    normalisation_[0] = 1.0f;
    overlapStart_ = 0;
    synthesisHop_ = int32_t(exactSynthesisHop_);
    synthesisRemainder_ = synthesisRemainder;
}

uint32_t VerrickPro_StretcherBest::Process(float* const* input, float* const* output) noexcept {
    Analyse(input);
    return OverlapAdd(input, output);
}

} // namespace verrickProTSM
