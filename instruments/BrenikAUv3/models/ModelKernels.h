#pragma once

// The short dot products of the amp's oversampled stages and the cabinet's response, in
// four-lane vector form and as the portable reference they are tested against. Both add in
// the same order, so their results are bit for bit the same.

#include "synth/Lane4.h"

namespace velmar::tallock::kernels {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

// Four phases of a 4x interpolator: out[k] = sum over m of kernel[4m + k] * history[m]
// (history newest first).
inline void InterpolateReference(const float* kernel, const float* history, float* out) noexcept {
    for (int k = 0; k < 4; ++k)
        out[k] = ((kernel[k] * history[0] + kernel[4 + k] * history[1]) + kernel[8 + k] * history[2]) +
                 kernel[12 + k] * history[3];
}

// sum of taps[j] * values[j] for j below 4 * groups, in four running lanes.
inline float DotReference(const float* taps, const float* values, int groups) noexcept {
    float lane[4] = {};
    for (int g = 0; g < groups; ++g)
        for (int l = 0; l < 4; ++l)
            lane[l] = lane[l] + taps[4 * g + l] * values[4 * g + l];
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

inline void InterpolateVector(const float* kernel, const float* history, float* out) noexcept {
    using lane4::Load;
    using lane4::Splat;
    const lane4::F4 v = ((Load(kernel) * Splat(history[0]) + Load(kernel + 4) * Splat(history[1])) +
                         Load(kernel + 8) * Splat(history[2])) +
                        Load(kernel + 12) * Splat(history[3]);
    lane4::Store(out, v);
}

inline float DotVector(const float* taps, const float* values, int groups) noexcept {
    lane4::F4 acc = lane4::Splat(0.0f);
    for (int g = 0; g < groups; ++g)
        acc = acc + lane4::Load(taps + 4 * g) * lane4::Load(values + 4 * g);
    return lane4::Sum(acc);
}

inline void Interpolate(const float* kernel, const float* history, float* out) noexcept {
    InterpolateVector(kernel, history, out);
}
inline float Dot(const float* taps, const float* values, int groups) noexcept {
    return DotVector(taps, values, groups);
}

} // namespace velmar::tallock::kernels
