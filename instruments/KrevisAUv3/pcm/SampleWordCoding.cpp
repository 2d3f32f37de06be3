/*
 * Decodes sample words in place by XOR with a hash of each word's byte offset and one constant, so
 * a read may begin at any word without earlier data.
 */
#include "pcm/SampleWordCoding.h"

#include <cstring>

namespace velmar::pellux::PCM {

namespace {
constexpr uint32_t kBankKey = 0x6B72u; // fixed for every bank
}

uint16_t sampleWordKey(uint64_t byteOffset) noexcept {
    // A 32-bit finaliser over the word's offset, folded to 16 bits.
    uint32_t x = uint32_t(byteOffset ^ (byteOffset >> 32)) + 0x7F4A7C15u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return uint16_t((x ^ (x >> 16)) ^ kBankKey);
}

void descrambleWords(void* bytes, size_t count, uint64_t firstByteOffset) noexcept {
    auto* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i, p += 2) {
        // Built from single bytes, so the value is the same on any host byte order.
        const uint16_t stored = uint16_t(p[0] | (p[1] << 8));
        const int16_t plain = descrambleWord(stored, firstByteOffset + 2 * i);
        std::memcpy(p, &plain, 2);
    }
}

} // namespace velmar::pellux::PCM
