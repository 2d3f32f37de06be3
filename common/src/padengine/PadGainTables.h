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
};

} // namespace velmar::sorvik::plugin::corvo
