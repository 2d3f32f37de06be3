#pragma once

// Small pieces the reverb, reflection and delay types share beside the effect building
// blocks (fx/CQ9fxModulation.h): the shapes of the reverb tables, a clamp, vector events
// and a level that glides.

#include <cstring>

#include "fx/CQ9fxDsp.h"

namespace velmar::q9app {

// Reverb tables built from a reverb time per row: the gain of a feedback line of delay
// samples for a decay of 60 dB in t60 seconds, over the damping stage's own gain (at most
// 0.998); and the damping pole at high-damp step s of 0..99, rising a little faster than
// linearly to last.
double Q9fxReverbLineGain(int delay, double t60) noexcept;
double Q9fxReverbDampingPole(double last, int step) noexcept;

inline float Q9fxClamp(float v, float lo, float hi) noexcept {
    return v > hi ? hi : (v < lo ? lo : v);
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
