#pragma once

// The Rillet macro parameters. 0..15 are the panel's controls: oscillator A (VCO 1, the
// modulator of oscillator B: waveform, level, pitch -12..+12), the sub oscillator's level
// (VCO 3), glide, oscillator B (VCO 2: level, waveform, tune -5..+5 semitones in
// hundredths), the cross-modulation depth, cutoff, crush (the drive into the limited
// "VQ40" loop), the wobble (MG 1's shape, amount on the cutoff through patch 1, and its
// tempo-synced rate), volume and the stereo spread of the unison voices. 16 and 17 are the
// bender and the damper. The rest reach every further program and effect parameter.
//
// Oscillator A's waveform switch has three positions and the wobble's shape four buttons;
// their rows have one more step between them (PWM after Triangle, Sample&Hold after
// DownSaw), so that the controls land on their labels while the host and automation reach
// every waveform.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace rillet_resources {

// Steps of the "Wobble" row: patch 1's intensity 0..+10 in 127 steps.
inline constexpr int kWobbleSteps = 128;

std::vector<velmar::sorvik::tools::MacroRow> rilletMacroTable(const std::vector<std::string>& effectNames);

} // namespace rillet_resources
