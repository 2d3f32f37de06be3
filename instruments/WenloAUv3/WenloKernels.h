#pragma once

// The oscillator kernels of the Wenlo tone generator, one per oscillator mode slot:
// plain, cross-modulation, sync and sync with cross-modulation (DOUBLE and SINGLE), and
// VPM. The portable kernels (lane by lane, only the active lanes) are the reference: the
// family's (HespaAUv3/HespaOscillatorKernels.h) with Wenlo's waveforms, in the table of
// OscillatorKernelFor. The four-lane vector kernels (WenloVectorKernels.cpp, written with
// synth/Lane4.h) compute the same values and serve the vector types 2 (NEON), 3 (SSE2)
// and 4 (AVX2).
//
// Waveform 4 is a sine in every mode, as the VPM kernel plays it; the plain and sync
// kernels mix 0.5 x the four oscillators, the VPM kernel 0.25 x the two carriers. The
// voice kernel (noise, drive, filter, output weights) is Soltra's.

#include <cstdint>

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::wenlo {

class WenloKernels {
public:
    using Group = hespa::HespaTG::VOICE_PARAM;
    using Context = hespa::HespaTG::KERNEL_CONTEXT;
    using VcoKernel = hespa::HespaTG::VcoKernel;
    using VoiceKernel = hespa::HespaTG::VoiceKernel;
    static constexpr int kSlots = hespa::HespaTG::kVcoModeSlots;

    // The portable VPM kernel (slots 7 and 8): the family's, lane by lane.
    static constexpr VcoKernel VcoVPMDoubleCpp = &hespa::HespaKernels::VcoVPMDouble;
    // The four-lane VPM kernel: the same arithmetic, the depth product in double
    // precision as the portable one, phases kept in the lanes that are not active.
    static void VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;

    // True for the vector types that run the vector kernels (2 NEON, 3 SSE2, 4 AVX2).
    static bool UsesVectorKernels(int vectorType) noexcept;
    // The kernel of mode slot `slot` (0..8; anything else: the plain kernel) for a vector type.
    static VcoKernel OscillatorKernelFor(int vectorType, int slot) noexcept;
    // The voice kernel for a vector type: Soltra's voice loop.
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;

    // One sample of waveform `waveform` (0 TRIANGLE, 1 SAW, 2 PWM, 3 PW, 4 sine) at a phase.
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth) noexcept {
        return hespa::HespaKernels::Wave(waveform, phase, slope, triShape, pulseWidth, true);
    }

private:
    static VcoKernel VectorOscillatorKernel_(int slot) noexcept;
};

} // namespace velmar::sorvik::plugin::wenlo
