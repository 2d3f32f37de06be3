/*
 * Computes Soltra's oscillator waveforms one sample at a time and hands them to the family's
 * portable oscillator templates. Each Vco function fixes template flags for sync, cross-modulation
 * and single drive, and the template does the stepping, calling back into Wave through the Waves
 * type. OscillatorKernel and VoiceKernelFor turn a slot or vector type into a function pointer,
 * with a portable kernel as the fallback.
 */
#include "SoltraAUv3/SoltraKernels.h"

#include <cmath>

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaOscillatorKernels.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

using namespace hespa::oscillator_kernels;

// The templates take the waveform as a type, not as a pointer, so this wrapper only forwards.
struct Waves {
    static float Wave(int waveform, int32_t phase, float k1, float k3, float pulseOffset) noexcept {
        return SoltraKernels::Wave(waveform, phase, k1, k3, pulseOffset);
    }
};

} // namespace

float SoltraKernels::Wave(int waveform, int32_t phase, float k1, float k3, float pulseOffset) noexcept {
    // The signed phase becomes p in -1 to 1, so integer wrap-around is the start of the next
    // cycle.
    const float p = float(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        // t is 1 at p = 0, 0 at p = 0.5 and -1 at either end. k3 bends it: with k3 = -0.344 the
        // peak is 1 - 0.344 = 0.656.
        const float t = 1.0f - 2.0f * std::fabs(p);
        return t + k3 * t * t * t;
    }
    case 1:
        // The edge lies at phase 0, not at the wrap. With k1 = 1 it spans p within 1/128 of 0, and
        // p = 0.25 gives 0.25 - 1 = -0.75. A smaller k1 widens the edge.
        return p - Clamp1(128.0f * k1 * p);
    case 2:
    case 3: {
        // The difference of two saws half a pulse offset apart.
        float e = p + 2.0f * pulseOffset;
        // Only the upper end is wrapped, so pulseOffset must not be negative. At offset 0.25, p =
        // 0.75 gives e = 1.25, then -0.75. Away from the edges with k1 = 1, the result is 1.5 for
        // a quarter of the cycle and -0.5 for the rest, which averages 0.
        if (e > 1.0f)
            e -= 2.0f;
        return (p - Clamp1(128.0f * k1 * p)) - (e - Clamp1(128.0f * k1 * e));
    }
    default: {
        const float t = 1.0f - 2.0f * std::fabs(p);
        const float t2 = t * t;
        // An odd polynomial close to sin(t * pi / 2); at t = 1 it gives about 1.00007.
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

void SoltraKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    Plain<Waves>(ctx, groups, group);
}
void SoltraKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, false, true, false>(ctx, groups, group);
}
void SoltraKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, true, false>(ctx, groups, group);
}
void SoltraKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, false, false>(ctx, groups, group);
}
void SoltraKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, false, true, true>(ctx, groups, group);
}
void SoltraKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, true, true>(ctx, groups, group);
}
void SoltraKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, false, true>(ctx, groups, group);
}

// VCO 2 moves the phase of VCO 1 and VCO 4 that of VCO 3, each by its output times its
// level; only the carriers are heard, at three quarters.
void SoltraKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    PhaseModulated<Waves, 3>(ctx, groups, group);
}

void SoltraKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                          float* right) noexcept {
    hespa::HespaKernels::TGCpp(ctx, groups, group, left, right);
}

SoltraKernels::VcoKernel SoltraKernels::OscillatorKernel(int slot) noexcept {
    // The order is the mode slot numbering and must match the table in OscillatorKernelFor. Both
    // last slots run VPM.
    static constexpr VcoKernel kTable[kModeSlots] = {&VcoCpp,        &VcoXModDouble, &VcoSyncXModDouble,
                                                     &VcoSyncDouble, &VcoXModSingle, &VcoSyncXModSingle,
                                                     &VcoSyncSingle, &VcoVPMDouble,  &VcoVPMDouble};
    return slot >= 0 && slot < kModeSlots ? kTable[slot] : &VcoCpp;
}

SoltraKernels::VoiceKernel SoltraKernels::VoiceKernelFor(int vectorType) noexcept {
    return UsesVectorKernels(vectorType) ? hespa::HespaKernels::VoiceKernelFor(vectorType) : &TGCpp;
}

} // namespace velmar::sorvik::plugin::soltra
