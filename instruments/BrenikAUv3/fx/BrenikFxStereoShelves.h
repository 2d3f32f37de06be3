// The per-channel low and high shelves in front of the delay families: coefficient words
// and filter states in the layout their state records share, the 0 dB gain of each
// shelf being 1/2; and the same pair on a mono signal.
#pragma once

#include "BrenikFxDsp.h"

struct BrenikFxShelfCoeffs {
    float aL[2], aH[2], bL[2], bH[2], gL[2], unused0[2], gH[2], unused1[2];
};

struct BrenikFxShelfState {
    float x1[2], y1[2], z1[2], unused[2];
};

// One low and one high shelf on a mono signal: coefficient words {a, b} of each shelf, then
// the two gains, and the states (previous input, low and high shelf outputs).
struct BrenikFxMonoShelfCoeffs {
    float aL, bL, aH, bH, gL, gH;
};

struct BrenikFxMonoShelfState {
    float x1, y1, z1;
};

struct BrenikFxStereoShelves {
    // Low shelf then high shelf of channel ch; updates the states.
    static float Run(const BrenikFxShelfCoeffs& k, BrenikFxShelfState& s, int ch, float u) noexcept {
        const float y1old = s.y1[ch];
        const float y = k.gL[ch] * (u + k.aL[ch] * s.x1[ch]) + k.bL[ch] * s.y1[ch];
        const float z = k.gH[ch] * (y + k.aH[ch] * y1old) + k.bH[ch] * s.z1[ch];
        s.x1[ch] = u;
        s.y1[ch] = y;
        s.z1[ch] = z;
        return z;
    }
    static float RunMono(const BrenikFxMonoShelfCoeffs& k, BrenikFxMonoShelfState& s, float u) noexcept {
        const float y1old = s.y1;
        const float y = k.gL * (u + k.aL * s.x1) + k.bL * s.y1;
        const float z = k.gH * (y + k.aH * y1old) + k.bH * s.z1;
        s.x1 = u;
        s.y1 = y;
        s.z1 = z;
        return z;
    }
    // The coefficients of one shelf (gain step in dB, corner step, 1 kHz unless given) on
    // both channels, or on the mono pair (1 kHz).
    static void Write(BrenikFxDsp& fx, int offset, BrenikFxShelfCoeffs& k, bool low, int gain,
                      int step = 17) noexcept;
    static void WriteMono(BrenikFxDsp& fx, int offset, BrenikFxMonoShelfCoeffs& k, bool low,
                          int gain) noexcept;
    static void Flat(BrenikFxShelfCoeffs& k) noexcept { k.gL[0] = k.gL[1] = k.gH[0] = k.gH[1] = 0.5f; }
};
