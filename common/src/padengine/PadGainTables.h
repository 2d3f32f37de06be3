// The Q15 gain tables of the pad engine: part level (square law), pan (right-channel
// gain), velocity (0.2 dB per step) and the master level (decibel-shaped, +6 dB at 127).
#pragma once

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::corvo {

struct PadGainTables {
    // Each takes any integer and clamps it to 0..127.
    static int32_t level(int index) noexcept;
    static int32_t pan(int index) noexcept;
    static int32_t velocity(int index) noexcept;
    static int32_t master(int index) noexcept;
    // The output level of the drum machine and the sample player, by 7-bit index: 32767
    // is unity gain (index 101), 65378 about +6 dB (127).
    static const std::array<int32_t, 128> kOutputLevel;
};

} // namespace velmar::sorvik::plugin::corvo
