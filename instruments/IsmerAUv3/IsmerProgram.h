// The 764-byte Ismer program record: three texts, the effect slot's four settings and the
// 22 parameters of each of the four voices; and the chunk layouts that carry it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "IsmerVoiceParameters.h"

namespace velmar::sorvik::plugin::ismer {

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as laid out");

inline constexpr int kIsmerVoices = 4;
inline constexpr int kIsmerEffectParameters = 4;

struct IsmerProgram {
    std::array<int32_t, 2> reserved{};
    std::array<char, 64> name{};
    std::array<char, 64> text2{};
    std::array<char, 256> text3{};
    std::array<int32_t, kIsmerEffectParameters> effect{}; // type, switch, edit 1, edit 2
    std::array<sp2, kIsmerVoices> voices{};
    int32_t reserved2 = 0;
};
static_assert(sizeof(IsmerProgram) == 764, "a program record is 764 bytes");
static_assert(offsetof(IsmerProgram, effect) == 392 && offsetof(IsmerProgram, voices) == 408);

// The record a fresh store holds 128 times: all 0 but Pitch 64, Mod Depth 64, Decay 127,
// Level 100 and Pan 64 in every voice.
IsmerProgram IsmerDefaultProgram() noexcept;

struct IsmerChunkLayout {
    size_t record;
    size_t size;
    size_t editProgram;
    size_t programNumber;
    size_t programs;
    size_t globals;
};
// The chunk written now, and the older one without the effect area in its records.
inline constexpr IsmerChunkLayout kIsmerChunk{764, 98576, 4, 768, 772, 98564};
inline constexpr IsmerChunkLayout kIsmerOldChunk{748, 96512, 4, 752, 756, 96500};
inline constexpr int32_t kIsmerChunkVersion = 2304;
inline constexpr int kIsmerPrograms = 128;
// Where the older record lacks the 16 bytes of the effect area.
inline constexpr size_t kIsmerEffectAreaOffset = 392;
inline constexpr size_t kIsmerEffectAreaSize = 16;

} // namespace velmar::sorvik::plugin::ismer
