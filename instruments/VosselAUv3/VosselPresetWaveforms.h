#pragma once

// The 97 preset waveforms of 32 steps: the factory bank writes them into programs, and the
// editor's waveform browser and the mini game read them from here. Each step is one of 16
// levels, stored as level x 17 (0 to 255); a waveform's name is its number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace VosselPresetWaveforms {

inline constexpr size_t kCount = 97;
inline constexpr size_t kSteps = 32;

using Waveform = std::array<uint8_t, kSteps>;

// Waveform `index` (below kCount), sample 0 first.
const Waveform& waveform(size_t index);
// Its name: the decimal number.
std::string name(size_t index);

} // namespace VosselPresetWaveforms
