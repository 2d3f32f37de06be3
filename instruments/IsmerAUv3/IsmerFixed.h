// The fixed-point arithmetic the Ismer voices compute in: Q23 values (8,388,607 is +1.0),
// products formed in 64 bits and shifted arithmetically, phases that wrap over 2^24.
#pragma once

#include <algorithm>
#include <cstdint>

namespace velmar::sorvik::plugin::ismer {

inline constexpr int32_t kQ23One = 8388607;

constexpr int32_t clamp24(int64_t v) noexcept {
    return int32_t(std::clamp<int64_t>(v, -8388608, 8388607));
}

// Folds v into -2^23 .. 2^23 - 1, as a phase that wraps.
constexpr int32_t wrap24(int64_t v) noexcept {
    return int32_t(((v + 8388608) & 0xFFFFFF) - 8388608);
}

// a * b >> n, formed in 64 bits (the shift rounds toward minus infinity).
constexpr int32_t mulShift(int64_t a, int64_t b, int n) noexcept {
    return int32_t((a * b) >> n);
}

constexpr int16_t sat16(int64_t v) noexcept {
    return int16_t(std::clamp<int64_t>(v, -32767, 32767));
}

} // namespace velmar::sorvik::plugin::ismer
