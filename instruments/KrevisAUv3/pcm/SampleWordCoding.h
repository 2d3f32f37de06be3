// The keyed step between the stored and the plain sample words of a bank's sample data
// file. Each 16-bit little-endian word is combined with a key drawn from its byte offset
// in the file, so the same step scrambles and descrambles (docs/krevis-banks.md).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmar::pellux::PCM {

uint16_t sampleWordKey(uint64_t byteOffset) noexcept;
// Plain from stored and stored from plain: the step is its own inverse.
inline int16_t descrambleWord(uint16_t stored, uint64_t byteOffset) noexcept {
    return int16_t(uint16_t(stored ^ sampleWordKey(byteOffset)));
}
inline uint16_t scrambleWord(int16_t plain, uint64_t byteOffset) noexcept {
    return uint16_t(uint16_t(plain) ^ sampleWordKey(byteOffset));
}
// Turns count little-endian words at bytes, read from the file at firstByteOffset (even),
// into plain host words in place.
void descrambleWords(void* bytes, size_t count, uint64_t firstByteOffset) noexcept;

} // namespace velmar::pellux::PCM
