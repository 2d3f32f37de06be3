#pragma once

// The lookup tables and closed forms of the keyboard's voice update: the cutoff,
// resonance and velocity curves, the playback increments against a sample's root, and the
// start value of every voice's drive ramp.
//
// The cutoff, resonance and velocity curves are fixed only at a few points; the rest is
// computed by the rules below (KrevisVoiceTables.cpp), which meet every fixed point:
// - cutoff C (129): exponential in the index a semitone per step (ratio 2^(1/12), fitted
//   so C[0] = 0.001167 and C[60] = 0.037341 hold exactly), the rate then slowing linearly
//   so that C[127] = 0.986389; C[128] = 0 (the interpolation's guard entry);
// - resonance Q1 and Q2 (128 each): monotone cubic interpolation through
//   Q1 = 0, 0.014702, 0.689395, 0.996032 and Q2 = 1, 0.995437, 0.726199, 0.249977 at
//   indices 0, 1, 60, 127;
// - velocity V (256): monotone cubic interpolation in decibels through -48.73 dB
//   (0.00366, constant over indices 0..16), -34.2 dB at 64, 0.12967 at 128 and 1 at 255.

#include <array>
#include <cstdint>

namespace velmar::pellux::plugin {

struct KrevisVoiceTables {
    std::array<float, 129> cutoff{};
    std::array<float, 128> resonance{}; // Q1
    std::array<float, 128> drive{};     // Q2
    std::array<float, 256> velocity{};
    std::array<int32_t, 216> semitone{}; // T[k + 88] = round(2^(k / 12) x 8192), k = -88..127
    std::array<int32_t, 511> fraction{}; // U[j + 255] = round((2^(j / 3072) - 1) x 32768)

    static const KrevisVoiceTables& Get();
};

// Playback increment (8192 = recorded rate) for pitch x against root v (semitones).
int32_t KrevisPlaybackIncrement(float x, float v) noexcept;

// Where every voice's drive ramp starts at this sample rate.
float KrevisDriveStartValue(double rate) noexcept;

} // namespace velmar::pellux::plugin
