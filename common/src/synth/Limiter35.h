#pragma once

// The soft limiter of the VQ40 filters: a 513-entry gain table over |x| = i/512, linear
// up to |x| of about 0.05, bending over to a ceiling of 0.2335365 at |x| = 1 and beyond.
// The table is built once from its characteristic points by monotone cubic interpolation.

#include <array>

namespace velmar::sorvik::synth {

const std::array<float, 513>& Limiter35Table();

// The table's gains are exactly 1 up to this index, so where 512|x| is below it the limiter
// returns x bit for bit (x * (1 + frac * 0)); vector kernels pass such lanes through without
// reading the table.
inline constexpr float kLimiter35Unity = 26.0f;

// x times the interpolated gain at 512|x|; |x| >= 1 gives clamp(x, -1, 1) x T[512].
inline float Limiter35(float x, const std::array<float, 513>& table) noexcept
{
    const float a = (x < 0.0f ? -x : x) * 512.0f;
    if (!(a < 512.0f))
        return (x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x)) * table[512];
    const int i = static_cast<int>(a);
    return x * (table[i] + (a - static_cast<float>(i)) * (table[i + 1] - table[i]));
}

inline float Limiter35(float x) noexcept { return Limiter35(x, Limiter35Table()); }

} // namespace velmar::sorvik::synth
