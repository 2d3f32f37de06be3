#include "plugin/CFsInterpolationKernels.h"

#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace SorvikiOS::AUv3::fskernels {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// 24 taps per branch is the design of every stage from 48 kHz or less, and of the
// high-rate stages to high rates; that count gets a fully unrolled loop.
constexpr unsigned int kCommonTaps = 24;

inline float interpolate(float a, float b, float weight) noexcept {
    return a + weight * (b - a);
}

template <unsigned int kTaps>
void stereoVectorRun(const float* history0, const float* history1, const float* tables, unsigned int runtimeTaps,
                     const CFsTapPoint* points, unsigned int count, float* out0, float* out1) noexcept {
    const unsigned int taps = kTaps ? kTaps : runtimeTaps;
    for (unsigned int n = 0; n < count; ++n) {
        const CFsTapPoint p = points[n];
        const float* lower = tables + p.table;
        const float* upper = lower + taps;
        const float* h0 = history0 + p.history;
        const float* h1 = history1 + p.history;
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
        const lane4::F4 sums = lane4::Sums(a0, b0, a1, b1);
        out0[n] = interpolate(sums[0], sums[1], p.weight);
        out1[n] = interpolate(sums[2], sums[3], p.weight);
    }
}

#if defined(__x86_64__)
using F8 = float __attribute__((vector_size(32)));

// Four taps in both halves, loaded straight into the register.
__attribute__((target("avx2"))) inline F8 broadcast4(const float* p) noexcept {
    return reinterpret_cast<F8>(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(p)));
}

// Each register holds the four partial sums of channel 0 in its low half and those of
// channel 1 in its high half, so one multiply and one add serve both channels.
template <unsigned int kTaps>
__attribute__((target("avx2"))) void stereoAvx2Run(const float* history0, const float* history1,
                                                   const float* tables, unsigned int runtimeTaps,
                                                   const CFsTapPoint* points, unsigned int count, float* out0,
                                                   float* out1) noexcept {
    const unsigned int taps = kTaps ? kTaps : runtimeTaps;
    for (unsigned int n = 0; n < count; ++n) {
        const CFsTapPoint p = points[n];
        const float* lower = tables + p.table;
        const float* upper = lower + taps;
        const float* h0 = history0 + p.history;
        const float* h1 = history1 + p.history;
        F8 a = {}, b = {};
        for (unsigned int k = 0; k < taps; k += 4) {
            const F8 x = __builtin_shufflevector(lane4::Load(h0 + k), lane4::Load(h1 + k), 0, 1, 2, 3, 4, 5, 6, 7);
            a += broadcast4(lower + k) * x;
            b += broadcast4(upper + k) * x;
        }
        // Per half {a0 + a1, a2 + a3, b0 + b1, b2 + b3}, then the halves' pair sums.
        const F8 pairs = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14) +
                         __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
        const lane4::F4 sums = lane4::PairSums(__builtin_shufflevector(pairs, pairs, 0, 1, 2, 3),
                                               __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7));
        out0[n] = interpolate(sums[0], sums[1], p.weight);
        out1[n] = interpolate(sums[2], sums[3], p.weight);
    }
}

__attribute__((target("avx2"))) void stereoAvx2(const float* history0, const float* history1, const float* tables,
                                                unsigned int taps, const CFsTapPoint* points, unsigned int count,
                                                float* out0, float* out1) noexcept {
    if (taps == kCommonTaps)
        stereoAvx2Run<kCommonTaps>(history0, history1, tables, taps, points, count, out0, out1);
    else
        stereoAvx2Run<0>(history0, history1, tables, taps, points, count, out0, out1);
}
#endif

} // namespace

void StereoPortable(const float* history0, const float* history1, const float* tables, unsigned int taps,
                    const CFsTapPoint* points, unsigned int count, float* out0, float* out1) noexcept {
    for (unsigned int n = 0; n < count; ++n) {
        const CFsTapPoint p = points[n];
        const float* lower = tables + p.table;
        const float* upper = lower + taps;
        float sums[4]; // A and B of channel 0, then of channel 1
        const float* histories[2] = {history0 + p.history, history1 + p.history};
        for (int c = 0; c < 2; ++c) {
            float a[4] = {}, b[4] = {};
            for (unsigned int k = 0; k < taps; k += 4)
                for (unsigned int j = 0; j < 4; ++j) {
                    a[j] += lower[k + j] * histories[c][k + j];
                    b[j] += upper[k + j] * histories[c][k + j];
                }
            sums[2 * c] = (a[0] + a[1]) + (a[2] + a[3]);
            sums[2 * c + 1] = (b[0] + b[1]) + (b[2] + b[3]);
        }
        out0[n] = interpolate(sums[0], sums[1], p.weight);
        out1[n] = interpolate(sums[2], sums[3], p.weight);
    }
}

void StereoVector(const float* history0, const float* history1, const float* tables, unsigned int taps,
                  const CFsTapPoint* points, unsigned int count, float* out0, float* out1) noexcept {
    if (taps == kCommonTaps)
        stereoVectorRun<kCommonTaps>(history0, history1, tables, taps, points, count, out0, out1);
    else
        stereoVectorRun<0>(history0, history1, tables, taps, points, count, out0, out1);
}

#if defined(__x86_64__)
const CFsStereoKernel StereoAvx2 = stereoAvx2;
#else
const CFsStereoKernel StereoAvx2 = nullptr;
#endif

CFsStereoKernel StereoFor(int vectorType) noexcept {
#if defined(__x86_64__)
    if (vectorType == 4)
        return stereoAvx2;
#endif
    if (vectorType == 2 || vectorType == 3 || vectorType == 4)
        return StereoVector;
    return StereoPortable;
}

CFsStereoKernel StereoForThisProcessor() noexcept {
    static const CFsStereoKernel kernel = StereoFor(velmar::ostin::core::math::vector_type());
    return kernel;
}

} // namespace SorvikiOS::AUv3::fskernels
