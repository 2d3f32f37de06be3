#pragma once

// Fixed-point helpers of the drum voices: samples are int32 on a 16-bit scale.

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

inline constexpr int32_t kDrumFullScale = 32767;

inline int32_t Clamp16(int32_t x) noexcept {
    return x < -kDrumFullScale ? -kDrumFullScale : (x > kDrumFullScale ? kDrumFullScale : x);
}

// (a * b) >> shift with the product in 64 bits, so that no stage can overflow.
inline int32_t MulShift(int32_t a, int32_t b, int shift) noexcept {
    return int32_t((int64_t(a) * b) >> shift);
}

} // namespace velmar::sorvik::plugin::cadrix
