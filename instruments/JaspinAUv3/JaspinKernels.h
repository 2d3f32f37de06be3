#pragma once

// The oscillator kernels of the Jaspin tone generator. Its voices are two master/slave
// pairs: VCO 1 hard-syncs and frequency-modulates VCO 2, VCO 3 does the same to VCO 4.
// The portable VcoSyncXModDoubleCpp is the reference; VcoSyncXModDouble computes the same
// samples four lanes at once (JaspinVectorKernels.cpp; on AVX2 its eight-lane form takes two
// groups a step) and serves every VCO mode on the processors that run vector kernels, so there the pairs are
// always synced and modulated whatever "VCO Modulation" says. Vco (four free oscillators) and VcoVPMDouble
// (VCO 2 phase-modulates VCO 1, VCO 4 phase-modulates VCO 3) fill the portable kernel set with Hespa's
// cross-modulation and sync kernels. The voice kernel (noise, the six filter types, gains) is Hespa's.

#include <cstdint>

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::jaspin {

class JaspinKernels {
public:
    using Group = hespa::HespaTG::VOICE_PARAM;
    using Context = hespa::HespaTG::KERNEL_CONTEXT;
    using VcoKernel = hespa::HespaTG::VcoKernel;
    using VoiceKernel = hespa::HespaTG::VoiceKernel;
    static constexpr int kVcoModeSlots = hespa::HespaTG::kVcoModeSlots;

    static void Vco(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDoubleCpp(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept;

    // True for the vector types that run the vector kernels (2 NEON, 3 SSE2, 4 AVX2).
    static bool UsesVectorKernels(int vectorType) noexcept;
    // The kernel of VCO-mode slot 0-8 for a vector type: the vector sync kernel in every
    // slot, or the portable set (0 Vco, 1 X-Mod, 2 sync and X-Mod, 3 sync, 4-6 the same in
    // SINGLE mode, 7 and 8 VPM).
    static VcoKernel OscillatorKernelFor(int vectorType, int slot) noexcept;
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;

    // One sample of waveform `waveform` (0 triangle, 1 saw, 2 PWM, 3 PW, 4 PCM: silent)
    // at a phase, with the oscillator's slope factor, triangle shaping and pulse offset.
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseOffset) noexcept;
    // The VPM kernel's waveforms: waveform 4 is a cosine of the phase, computed from a
    // fixed-point triangle.
    static float VpmWave(int waveform, int32_t phase, float slope, float triShape,
                         float pulseOffset) noexcept;
};

} // namespace velmar::sorvik::plugin::jaspin
