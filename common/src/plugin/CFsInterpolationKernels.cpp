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

// Partial sums of one output: lower (a) and upper (b) branch, channels 0 and 1.
struct Partials4 {
    lane4::F4 a0, b0, a1, b1;
};

template <unsigned int kTaps>
inline Partials4 partials4(const float* history0, const float* history1, const float* tables, unsigned int taps,
                           const CFsTapPoint& p) noexcept {
    const float* lower = tables + p.table;
    const float* upper = lower + (kTaps ? kTaps : taps);
    const float* h0 = history0 + p.history;
    const float* h1 = history1 + p.history;
    Partials4 s{lane4::Splat(0.0f), lane4::Splat(0.0f), lane4::Splat(0.0f), lane4::Splat(0.0f)};
    for (unsigned int k = 0; k < (kTaps ? kTaps : taps); k += 4) {
        const lane4::F4 l = lane4::Load(lower + k);
        const lane4::F4 u = lane4::Load(upper + k);
        const lane4::F4 x0 = lane4::Load(h0 + k);
        const lane4::F4 x1 = lane4::Load(h1 + k);
        s.a0 += l * x0;
        s.b0 += u * x0;
        s.a1 += l * x1;
        s.b1 += u * x1;
    }
    return s;
}

// Four outputs are finished together: their sums land in the lanes of one register per
// channel and branch, and the interpolation runs on whole registers.
template <unsigned int kTaps>
void stereoVectorRun(const float* history0, const float* history1, const float* tables, unsigned int taps,
                     const CFsTapPoint* points, unsigned int count, float* out0, float* out1) noexcept {
    unsigned int n = 0;
    for (; n + 4 <= count; n += 4) {
        Partials4 s[4];
        for (unsigned int j = 0; j < 4; ++j)
            s[j] = partials4<kTaps>(history0, history1, tables, taps, points[n + j]);
        const lane4::F4 a0 = lane4::Sums(s[0].a0, s[1].a0, s[2].a0, s[3].a0);
        const lane4::F4 b0 = lane4::Sums(s[0].b0, s[1].b0, s[2].b0, s[3].b0);
        const lane4::F4 a1 = lane4::Sums(s[0].a1, s[1].a1, s[2].a1, s[3].a1);
        const lane4::F4 b1 = lane4::Sums(s[0].b1, s[1].b1, s[2].b1, s[3].b1);
        const lane4::F4 w{points[n].weight, points[n + 1].weight, points[n + 2].weight, points[n + 3].weight};
        lane4::Store(out0 + n, a0 + w * (b0 - a0));
        lane4::Store(out1 + n, a1 + w * (b1 - a1));
    }
    for (; n < count; ++n) {
        const Partials4 s = partials4<kTaps>(history0, history1, tables, taps, points[n]);
        const lane4::F4 sums = lane4::Sums(s.a0, s.b0, s.a1, s.b1);
        out0[n] = interpolate(sums[0], sums[1], points[n].weight);
        out1[n] = interpolate(sums[2], sums[3], points[n].weight);
    }
}

#if defined(__x86_64__)
using F8 = float __attribute__((vector_size(32)));

// Four taps in both halves, loaded straight into the register.
__attribute__((target("avx2"))) inline F8 broadcast4(const float* p) noexcept {
    return reinterpret_cast<F8>(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(p)));
}

// {a0 + a1, a2 + a3, b0 + b1, b2 + b3} in each half.
__attribute__((target("avx2"))) inline F8 pairSums8(F8 a, F8 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14) +
           __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
}

// lane4::Sums in each half.
__attribute__((target("avx2"))) inline F8 sums8(F8 a, F8 b, F8 c, F8 d) noexcept {
    return pairSums8(pairSums8(a, b), pairSums8(c, d));
}

// Partial sums of one output, lower (a) and upper (b) branch: each register holds the four
// partial sums of channel 0 in its low half and those of channel 1 in its high half, so one
// multiply and one add serve both channels.
struct Partials8 {
    F8 a, b;
};

template <unsigned int kTaps>
__attribute__((target("avx2"))) inline Partials8 partials8(const float* history0, const float* history1,
                                                           const float* tables, unsigned int taps,
                                                           const CFsTapPoint& p) noexcept {
    const float* lower = tables + p.table;
    const float* upper = lower + (kTaps ? kTaps : taps);
    const float* h0 = history0 + p.history;
    const float* h1 = history1 + p.history;
    Partials8 s{F8{}, F8{}};
    for (unsigned int k = 0; k < (kTaps ? kTaps : taps); k += 4) {
        const F8 x = __builtin_shufflevector(lane4::Load(h0 + k), lane4::Load(h1 + k), 0, 1, 2, 3, 4, 5, 6, 7);
        s.a += broadcast4(lower + k) * x;
        s.b += broadcast4(upper + k) * x;
    }
    return s;
}

// Four outputs are finished together, as in the four-lane kernel: both channels' sums of
// four outputs fill one register per branch.
template <unsigned int kTaps>
__attribute__((target("avx2"))) void stereoAvx2Run(const float* history0, const float* history1,
                                                   const float* tables, unsigned int taps,
                                                   const CFsTapPoint* points, unsigned int count, float* out0,
                                                   float* out1) noexcept {
    const unsigned int length = kTaps ? kTaps : taps;
    unsigned int n = 0;
    for (; n + 4 <= count; n += 4) {
        // The four outputs' sums run side by side, eight independent chains of additions.
        const float* lower[4];
        const float* h0[4];
        const float* h1[4];
        for (unsigned int j = 0; j < 4; ++j) {
            lower[j] = tables + points[n + j].table;
            h0[j] = history0 + points[n + j].history;
            h1[j] = history1 + points[n + j].history;
        }
        F8 s[4][2] = {};
        for (unsigned int k = 0; k < length; k += 4)
            for (unsigned int j = 0; j < 4; ++j) {
                const F8 x =
                    __builtin_shufflevector(lane4::Load(h0[j] + k), lane4::Load(h1[j] + k), 0, 1, 2, 3, 4, 5, 6, 7);
                s[j][0] += broadcast4(lower[j] + k) * x;
                s[j][1] += broadcast4(lower[j] + length + k) * x;
            }
        const F8 a = sums8(s[0][0], s[1][0], s[2][0], s[3][0]);
        const F8 b = sums8(s[0][1], s[1][1], s[2][1], s[3][1]);
        const lane4::F4 w4{points[n].weight, points[n + 1].weight, points[n + 2].weight, points[n + 3].weight};
        const F8 w = __builtin_shufflevector(w4, w4, 0, 1, 2, 3, 0, 1, 2, 3);
        const F8 out = a + w * (b - a);
        lane4::Store(out0 + n, __builtin_shufflevector(out, out, 0, 1, 2, 3));
        lane4::Store(out1 + n, __builtin_shufflevector(out, out, 4, 5, 6, 7));
    }
    for (; n < count; ++n) {
        const Partials8 s = partials8<kTaps>(history0, history1, tables, taps, points[n]);
        const F8 pairs = pairSums8(s.a, s.b);
        const lane4::F4 sums = lane4::PairSums(__builtin_shufflevector(pairs, pairs, 0, 1, 2, 3),
                                               __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7));
        out0[n] = interpolate(sums[0], sums[1], points[n].weight);
        out1[n] = interpolate(sums[2], sums[3], points[n].weight);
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
