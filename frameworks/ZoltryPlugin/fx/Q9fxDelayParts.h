#pragma once

// Small pieces the reverb, reflection and delay types share beside the effect building
// blocks (fx/CQ9fxModulation.h): the shapes of the reverb tables, a clamp, vector events
// and a level that glides.

#include <cstdint>
#include <cstring>

#include "fx/CQ9fxDsp.h"
#include "synth/Lane4.h"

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

// One frame of four damped feedback lines, lane k: the input plus feedback f_k times the
// line's delayed sample, clamped to -1 .. 1 - 2^-19, then the damping stage e_k q + h_k
// times the line's previous sample. Four lanes at once; the scalar form is the reference.
// The register form returns the frame, for a caller that carries the previous one.
inline velmar::sorvik::plugin::synth::lane4::F4
Q9fxFeedbackLines(float input, velmar::sorvik::plugin::synth::lane4::F4 delayed,
                  velmar::sorvik::plugin::synth::lane4::F4 previous,
                  velmar::sorvik::plugin::synth::lane4::F4 f, velmar::sorvik::plugin::synth::lane4::F4 e,
                  velmar::sorvik::plugin::synth::lane4::F4 h) noexcept {
    namespace l4 = velmar::sorvik::plugin::synth::lane4;
    const l4::F4 q = l4::Clamp(l4::Splat(input) + f * delayed, -1.0f, 0.999998093f);
    return e * q + h * previous;
}
inline void Q9fxFeedbackLines(float input, const float* delayed, const float* previous, const float* f,
                              const float* e, const float* h, float* line) noexcept {
    namespace l4 = velmar::sorvik::plugin::synth::lane4;
    l4::Store(line, Q9fxFeedbackLines(input, l4::Load(delayed), l4::Load(previous), l4::Load(f), l4::Load(e),
                                      l4::Load(h)));
}
void Q9fxFeedbackLinesScalar(float input, const float* delayed, const float* previous, const float* f,
                             const float* e, const float* h, float* line) noexcept;

// A delay time of ms milliseconds as the line's tap (0 ms reads one sample back), and the
// loop feedback of a step -99..99 of the damped delays (99 gives 0.957).
inline int32_t Q9fxDelaySamples(int ms) noexcept {
    return int32_t(float(ms) * 31.25f) + 1;
}
inline float Q9fxDelayFeedback(int step) noexcept {
    return Q9fxClamp(float(step) * 0.009667968f, -0.998046875f, 0.998046875f);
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
