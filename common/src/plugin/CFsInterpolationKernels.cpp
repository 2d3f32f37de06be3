#include "plugin/CFsInterpolationKernels.h"

#include "synth/Lane4.h"

#include <cstring>

namespace SorvikiOS::AUv3::fskernels {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// 24 taps per branch is the design of every stage from 48 kHz or less, and of the
// high-rate stages to high rates; that count gets a fully unrolled loop.
constexpr unsigned int kCommonTaps = 24;

inline float interpolate(float a, float b, float weight) noexcept {
    return a + weight * (b - a);
}

// {x[0], x[1], y[0], y[1]} + {x[2], x[3], y[2], y[3]}: with x and y the partial sums of
// two outputs for taps 4i and 4i + 1 of both channels ({s0 c0, s0 c1, s1 c0, s1 c1}), this
// gives s0 + s1 of both channels of both outputs.
inline lane4::F4 pairedSums(lane4::F4 x, lane4::F4 y) noexcept {
#if defined(__clang__)
    return __builtin_shufflevector(x, y, 0, 1, 4, 5) + __builtin_shufflevector(x, y, 2, 3, 6, 7);
#else
    return __builtin_shuffle(x, y, lane4::I4{0, 1, 4, 5}) + __builtin_shuffle(x, y, lane4::I4{2, 3, 6, 7});
#endif
}

// {x0, x2, y0, y2} and {x1, x3, y1, y3}: channel 0 and channel 1 of four outputs whose
// sums come as {c0, c1, c0, c1} pairs.
inline void splitChannels(lane4::F4 x, lane4::F4 y, lane4::F4& c0, lane4::F4& c1) noexcept {
#if defined(__clang__)
    c0 = __builtin_shufflevector(x, y, 0, 2, 4, 6);
    c1 = __builtin_shufflevector(x, y, 1, 3, 5, 7);
#else
    c0 = __builtin_shuffle(x, y, lane4::I4{0, 2, 4, 6});
    c1 = __builtin_shuffle(x, y, lane4::I4{1, 3, 5, 7});
#endif
}

// Four outputs from the sums of both branches ({A c0, A c1} of outputs 0 and 1 in a01, of 2
// and 3 in a23; likewise B), each interpolated by its weight.
inline void finishFour(lane4::F4 a01, lane4::F4 a23, lane4::F4 b01, lane4::F4 b23, const CFsTapPoint* points,
                       float* out0, float* out1) noexcept {
    lane4::F4 a0, a1, b0, b1;
    splitChannels(a01, a23, a0, a1);
    splitChannels(b01, b23, b0, b1);
    const lane4::F4 w{points[0].weight, points[1].weight, points[2].weight, points[3].weight};
    lane4::Store(out0, a0 + w * (b0 - a0));
    lane4::Store(out1, a1 + w * (b1 - a1));
}

// Partial sums of one output and branch in two registers: taps 4i, 4i + 1 ({s0 c0, s0 c1,
// s1 c0, s1 c1}) and taps 4i + 2, 4i + 3 ({s2 c0, s2 c1, s3 c0, s3 c1}).
struct Partials4 {
    lane4::F4 low, high;
};

template <unsigned int kTaps>
inline void partials4(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint& p,
                      Partials4& a, Partials4& b) noexcept {
    const unsigned int length = kTaps ? kTaps : taps;
    const float* x = history + 2 * p.history;
    const float* lower = pairedTables + p.table;
    const float* upper = lower + 2 * length;
    a = b = {lane4::Splat(0.0f), lane4::Splat(0.0f)};
    for (unsigned int k = 0; k < 2 * length; k += 8) {
        const lane4::F4 x0 = lane4::Load(x + k);
        const lane4::F4 x1 = lane4::Load(x + k + 4);
        a.low += lane4::Load(lower + k) * x0;
        a.high += lane4::Load(lower + k + 4) * x1;
        b.low += lane4::Load(upper + k) * x0;
        b.high += lane4::Load(upper + k + 4) * x1;
    }
}

// Four outputs are finished together: their sums land in the lanes of one register per
// channel and branch, and the interpolation runs on whole registers.
template <unsigned int kTaps>
void stereoVectorRun(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint* points,
                     unsigned int count, float* out0, float* out1) noexcept {
    unsigned int n = 0;
    for (; n + 4 <= count; n += 4) {
        Partials4 a[4], b[4];
        for (unsigned int j = 0; j < 4; ++j)
            partials4<kTaps>(history, pairedTables, taps, points[n + j], a[j], b[j]);
        // {A c0, A c1} of outputs 0 and 1, then of 2 and 3; likewise B.
        const lane4::F4 a01 = pairedSums(a[0].low, a[1].low) + pairedSums(a[0].high, a[1].high);
        const lane4::F4 a23 = pairedSums(a[2].low, a[3].low) + pairedSums(a[2].high, a[3].high);
        const lane4::F4 b01 = pairedSums(b[0].low, b[1].low) + pairedSums(b[0].high, b[1].high);
        const lane4::F4 b23 = pairedSums(b[2].low, b[3].low) + pairedSums(b[2].high, b[3].high);
        finishFour(a01, a23, b01, b23, points + n, out0 + n, out1 + n);
    }
    for (; n < count; ++n) {
        Partials4 a, b;
        partials4<kTaps>(history, pairedTables, taps, points[n], a, b);
        const lane4::F4 sa = pairedSums(a.low, b.low) + pairedSums(a.high, b.high); // {A c0, A c1, B c0, B c1}
        out0[n] = interpolate(sa[0], sa[2], points[n].weight);
        out1[n] = interpolate(sa[1], sa[3], points[n].weight);
    }
}

#if defined(__x86_64__)
using F8 = float __attribute__((vector_size(32)));

__attribute__((target("avx2"))) inline F8 load8(const float* p) noexcept {
    F8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The two halves of a register added: taps 4i, 4i + 1 plus taps 4i + 2, 4i + 3.
__attribute__((target("avx2"))) inline lane4::F4 halves(F8 v) noexcept {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3) + __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

// {x0, x1, y0, y1 | x4, x5, y4, y5} + {x2, x3, y2, y3 | x6, x7, y6, y7}: per half, the
// pairedSums of two outputs' registers.
__attribute__((target("avx2"))) inline F8 pairedSums8(F8 x, F8 y) noexcept {
    return __builtin_shufflevector(x, y, 0, 1, 8, 9, 4, 5, 12, 13) +
           __builtin_shufflevector(x, y, 2, 3, 10, 11, 6, 7, 14, 15);
}

// Four outputs side by side, eight independent chains of additions; each register holds
// four taps of both channels, {s0 c0, s0 c1, s1 c0, s1 c1, s2 c0, s2 c1, s3 c0, s3 c1}.
template <unsigned int kTaps>
__attribute__((target("avx2"))) void stereoAvx2Run(const float* history, const float* pairedTables,
                                                   unsigned int taps, const CFsTapPoint* points, unsigned int count,
                                                   float* out0, float* out1) noexcept {
    const unsigned int length = kTaps ? kTaps : taps;
    unsigned int n = 0;
    for (; n + 4 <= count; n += 4) {
        const float* x[4];
        const float* lower[4];
        for (unsigned int j = 0; j < 4; ++j) {
            x[j] = history + 2 * points[n + j].history;
            lower[j] = pairedTables + points[n + j].table;
        }
        F8 a[4] = {}, b[4] = {};
        for (unsigned int k = 0; k < 2 * length; k += 8)
            for (unsigned int j = 0; j < 4; ++j) {
                const F8 v = load8(x[j] + k);
                a[j] += load8(lower[j] + k) * v;
                b[j] += load8(lower[j] + 2 * length + k) * v;
            }
        // {A c0, A c1} of outputs 0 and 1, then of 2 and 3; likewise B.
        const lane4::F4 a01 = halves(pairedSums8(a[0], a[1]));
        const lane4::F4 a23 = halves(pairedSums8(a[2], a[3]));
        const lane4::F4 b01 = halves(pairedSums8(b[0], b[1]));
        const lane4::F4 b23 = halves(pairedSums8(b[2], b[3]));
        finishFour(a01, a23, b01, b23, points + n, out0 + n, out1 + n);
    }
    for (; n < count; ++n) {
        const float* x = history + 2 * points[n].history;
        const float* lower = pairedTables + points[n].table;
        F8 a = {}, b = {};
        for (unsigned int k = 0; k < 2 * length; k += 8) {
            const F8 v = load8(x + k);
            a += load8(lower + k) * v;
            b += load8(lower + 2 * length + k) * v;
        }
        const lane4::F4 sums = halves(pairedSums8(a, b)); // {A c0, A c1, B c0, B c1}
        out0[n] = interpolate(sums[0], sums[2], points[n].weight);
        out1[n] = interpolate(sums[1], sums[3], points[n].weight);
    }
}

__attribute__((target("avx2"))) void stereoAvx2(const float* history, const float* pairedTables, unsigned int taps,
                                                const CFsTapPoint* points, unsigned int count, float* out0,
                                                float* out1) noexcept {
    if (taps == kCommonTaps)
        stereoAvx2Run<kCommonTaps>(history, pairedTables, taps, points, count, out0, out1);
    else
        stereoAvx2Run<0>(history, pairedTables, taps, points, count, out0, out1);
}
#endif

} // namespace

void StereoPortable(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint* points,
                    unsigned int count, float* out0, float* out1) noexcept {
    for (unsigned int n = 0; n < count; ++n) {
        const CFsTapPoint p = points[n];
        const float* x = history + 2 * p.history;
        const float* lower = pairedTables + p.table;
        const float* upper = lower + 2 * taps;
        float sums[2][2]; // [channel][branch]
        for (unsigned int c = 0; c < 2; ++c) {
            float a[4] = {}, b[4] = {};
            for (unsigned int k = 0; k < taps; k += 4)
                for (unsigned int j = 0; j < 4; ++j) {
                    const unsigned int i = 2 * (k + j) + c;
                    a[j] += lower[i] * x[i];
                    b[j] += upper[i] * x[i];
                }
            sums[c][0] = (a[0] + a[1]) + (a[2] + a[3]);
            sums[c][1] = (b[0] + b[1]) + (b[2] + b[3]);
        }
        out0[n] = interpolate(sums[0][0], sums[0][1], p.weight);
        out1[n] = interpolate(sums[1][0], sums[1][1], p.weight);
    }
}

void StereoVector(const float* history, const float* pairedTables, unsigned int taps, const CFsTapPoint* points,
                  unsigned int count, float* out0, float* out1) noexcept {
    if (taps == kCommonTaps)
        stereoVectorRun<kCommonTaps>(history, pairedTables, taps, points, count, out0, out1);
    else
        stereoVectorRun<0>(history, pairedTables, taps, points, count, out0, out1);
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

} // namespace SorvikiOS::AUv3::fskernels
