#pragma once

// Small pieces the delay, reflection and split effect types share: the first-order
// shelving stage's coefficients in the form the sample loops run, the damping table of
// the damped feedback delays, the clamps of the loops and a wet level that glides.

#include <cstring>

#include "fx/CQ9fxDsp.h"

namespace velmar::q9app {

// One shelving stage run as y = c * (x + b * x1) + a * y1; flat (gain 0) it halves.
struct tagQ9fxShelf {
    float b, a, c;
};

// The stage for gain (dB, -12..12) at a corner index (0..29) of the shelving tables.
tagQ9fxShelf Q9fxShelfCoeffs(bool high, int gain, int frequencyIndex) noexcept;

// Two rows of 100 for damping step v: the pole floor(1.65 v) / 512 at v and the
// loop gain -(495 - ceil(2.2 v)) / 512 at 100 + v.
const float* Q9fxDampingTable() noexcept;

// Reverb tables built from a reverb time per row: the gain of a feedback line of delay
// samples for a decay of 60 dB in t60 seconds, over the damping stage's own gain (at most
// 0.998); and the damping pole at high-damp step s of 0..99, rising a little faster than
// linearly to last.
double Q9fxReverbLineGain(int delay, double t60) noexcept;
double Q9fxReverbDampingPole(double last, int step) noexcept;

inline float Q9fxClamp(float v, float lo, float hi) noexcept {
    return v > hi ? hi : (v < lo ? lo : v);
}
// What a feedback loop or a delay line takes: -1 .. 1 - 2^-19.
inline float Q9fxClampLoop(float v) noexcept {
    return Q9fxClamp(v, -1.0f, 0.999998093f);
}
inline float Q9fxClampOut(float v) noexcept {
    return Q9fxClamp(v, -1.0f, 1.0f);
}

// Four values as one vector event.
inline tagQ9fxDspVector Q9fxVector(const void* four) noexcept {
    tagQ9fxDspVector v;
    std::memcpy(v.v, four, sizeof v.v);
    return v;
}

// One step of a level that follows its target with the output stage's glide.
inline float Q9fxGlide(float& current, float target, float coefficient) noexcept {
    float g = target + (current - target) * coefficient;
    if (g - target < 2e-5f && target - g < 2e-5f)
        g = target;
    current = g;
    return g;
}

} // namespace velmar::q9app
