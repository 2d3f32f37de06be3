#pragma once

// The keystream the multisound files are stored with. Scrambling and unscrambling are
// the same operation: every byte is XORed with one byte of a 32-bit shift register that
// steps once per byte, so running it twice gives the bytes back.

#include <cstddef>
#include <cstdint>

namespace velmar::sorvik::plugin::fornel {

class FornelKeystream {
public:
    static constexpr uint32_t kSeed = 0x6D2B79F5u;
    static constexpr uint32_t kTap = 0x80000000u;
    static constexpr uint32_t kFeedback = 0x04C11DB7u;
    static constexpr int kByteShift = 11;

    // Applies the keystream from the start of a file to `size` bytes.
    static void Apply(uint8_t* data, size_t size) noexcept {
        uint32_t reg = kSeed;
        for (size_t i = 0; i < size; ++i) {
            const bool tapped = (reg & kTap) != 0;
            reg <<= 1;
            if (tapped)
                reg ^= kFeedback;
            data[i] ^= uint8_t(reg >> kByteShift);
        }
    }
};

} // namespace velmar::sorvik::plugin::fornel
