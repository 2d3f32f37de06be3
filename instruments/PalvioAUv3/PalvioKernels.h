#pragma once

// The per-sample kernels of the Palvio tone generator: oscillator kernels that write each
// lane's oscillator mix (plain and the VCO modulation modes), the voice kernel that adds
// noise, filters, pans and sums the lanes, and the PCM oscillator. They work on voice
// groups of four lanes and skip a group whose active mask is 0. Each exists as a portable
// scalar kernel, the reference, and as a four-lane vector kernel (PalvioVectorKernels.cpp)
// that the vector types with four-lane units select; both compute the same lanes.

#include <cstdint>

#include "PalvioAUv3/PalvioTG.h"

namespace velmar::sorvik::plugin::palvio {

class PalvioKernels {
public:
    using Group = PalvioTG::VOICE_PARAM;
    using Context = PalvioTG::KERNEL_CONTEXT;
    using VcoKernel = void (*)(const Context&, int, Group* const*) noexcept;
    using VoiceKernel = void (*)(const Context&, int, Group* const*, float*, float*) noexcept;

    static constexpr int kFilterSR4 = 4;
    static constexpr int kFilterVQ40 = 5;

    static void VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGCpp(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;

    // The four-lane vector kernels, one per portable kernel above.
    static void VcoVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGVector(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;
    // VcoVector and TGVector in one pass, group by group: the same result, each group's
    // state touched once per sample.
    static void VcoTGVector(const Context& ctx, int groups, Group* const* group, float* left,
                            float* right) noexcept;

    // Whether a vector type selects the four-lane vector kernels: 2 (NEON), 3 (SSE2) and
    // 4 (AVX2; its units run the same four-lane code).
    static bool UsesVectorKernels(int vectorType) noexcept { return vectorType >= 2 && vectorType <= 4; }

    // The nine oscillator kernels by table index (portable, or those of a vector type), and
    // the voice kernel of a vector type.
    static VcoKernel OscillatorKernel(int index) noexcept;
    static VcoKernel OscillatorKernel(int index, int vectorType) noexcept;
    static VcoKernel PlainOscillatorKernel(int vectorType) noexcept;
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;

    // One PCM sample of VCO vco of a lane: the sample at the position before the step.
    static void GenerateOscPCM(float& out, Group& group, int lane, int vco, const Context& ctx) noexcept;
    // One sample of the analog waveform at phase (after its decrement).
    static float AnalogWave(int waveform, int32_t phase, float edge, float triShape, float pulseWidth) noexcept;
    // The fixed-point cosine that stands for "PCM" in the VPM kernel.
    static float VpmCosine(int32_t phase) noexcept;
    // Whether a group has a lane to render: active and not fallen silent.
    static bool Sounding(const Group& g) noexcept { return (g.activeMask & ~g.silentMask) != 0; }
    // One step of a ramp, never past its target.
    static float RampStep(float value, float target, float step) noexcept {
        const float next = value + step;
        return step > 0.0f ? (next < target ? next : target) : (next > target ? next : target);
    }
};

} // namespace velmar::sorvik::plugin::palvio
