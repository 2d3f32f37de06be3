#pragma once

// The keystream that scrambles the sample data file "q9ex.dat", shared by the engine
// that reads it and the tool that writes it. This is an obfuscation of the format, not
// protection: the constants are in the open here.
//
// A 16-bit Galois shift register, stepped once per byte; its low byte is XOR-ed into
// the data, so the same call scrambles and descrambles.

#include <cstddef>
#include <cstdint>

namespace velmar::q9app {

inline constexpr uint16_t kQ9ExSeed = 0x5A3C;
inline constexpr uint16_t kQ9ExFeedback = 0xB400; // taps 16, 14, 13, 11

inline void Q9ExApplyKeystream(uint8_t* data, size_t size) noexcept {
    uint16_t reg = kQ9ExSeed;
    for (size_t i = 0; i < size; ++i) {
        const bool out = reg & 1u;
        reg = uint16_t(reg >> 1);
        if (out)
            reg ^= kQ9ExFeedback;
        data[i] ^= uint8_t(reg);
    }
}

} // namespace velmar::q9app
