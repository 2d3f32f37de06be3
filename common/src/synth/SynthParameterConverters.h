#pragma once

// Conversions of normalised program and global parameters that the synthesizers share:
// tempo-sync base notes and multipliers, arpeggiator range, pot curve, SR4 keyboard
// tracking, master tune and output gain.

#include "plugin/CParameter.h"

#include <cmath>

namespace velmar::sorvik::synth {

// Clock ticks (24 per quarter note) of the ten base notes 1/1 .. 1/32.
inline float TempoSyncBaseNote(float v) noexcept
{
    static constexpr float kBaseNotes[] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
    const int index = CParameter::QuantizeToInt(v, 10, 0);
    return index >= 0 && index < 10 ? kBaseNotes[index] : 24.0f;
}

// Multiplier 16 down to 1.
inline float TempoSyncTimes(float v) noexcept
{
    const int index = CParameter::QuantizeToInt(v, 16, 0) - 1;
    return index >= 0 && index <= 14 ? float(15 - index) : 16.0f;
}

// Octaves 1, 2 or 6 ("FULL").
inline float ArpeggiatorRange(float v) noexcept
{
    static constexpr float kOctaves[] = {1, 2, 6};
    const int index = CParameter::QuantizeToInt(v, 3, 0);
    return index >= 0 && index < 3 ? kOctaves[index] : 0.0f;
}

inline float PotCurveA(float v) noexcept { return v * v; }

inline float VcfSr4KbdTrack(float v) noexcept { return v > 0.665f && v < 0.667f ? 1.0f : 1.5f * v; }

// Semitones for 420..460 Hz.
inline float MasterTune(float v) noexcept { return std::log(v * 0.090909086f + 0.95454544f) * 17.31234f; }

// 0.25, 0.5, 1 or 2.
inline float OutputGain(float v) noexcept
{
    static constexpr float kGains[] = {0.25f, 0.5f, 1.0f, 2.0f};
    const int index = CParameter::QuantizeToInt(v, 4, 0);
    return index >= 0 && index < 4 ? kGains[index] : 0.0f;
}

} // namespace velmar::sorvik::synth
