#pragma once

// The per-sample kernels of the Yorvin voice, over the voice groups in use:
// - Vco: advances every sounding lane's sample player by one sample (linear
//   interpolation at the old phase; a looped sample wraps, a one-shot holds its last
//   value) and writes amplitude x sample / 32767 as the lane's oscillator output;
// - the mix kernel: ramps amplitude and output gains towards their targets, drives and
//   clips each lane (clamp to +-1) and sums every lane into one left and one right sample.
// The oscillator is one implementation for every processor; the mix kernel has the
// portable reference (TGCpp) and a four-lane vector form (TGVector) that computes the
// same values. The output stage is synth::SoftClipOutputStage.

#include "YorvinAUv3/CommonVoiceParam.h"
#include "synth/SoftClipOutputStage.h"

namespace velmar::sorvik::plugin::yorvin {

class YorvinKernels {
public:
    using Group = components::common_voice_param::COMMON_VOICE_PARAM;
    using VcoKernel = void (*)(int groups, Group** records) noexcept;
    using MixKernel = void (*)(int groups, Group** records, float* left, float* right) noexcept;

    static constexpr int kOscillatorSlots = 9;

    static void Vco(int groups, Group** records) noexcept;
    static void TGCpp(int groups, Group** records, float* left, float* right) noexcept;
    static void TGVector(int groups, Group** records, float* left, float* right) noexcept;

    // The kernels of a processor kind of vector_type(): 2 (NEON), 3 (SSE2) and 4 (AVX2)
    // run the vector mix and output stage, any other the portable ones. Every oscillator
    // slot (the VCO modulation settings) holds Vco.
    struct Table {
        VcoKernel oscillator[kOscillatorSlots] = {};
        MixKernel mix = nullptr;
        synth::SoftClipOutputStage::Kernel postProcess = nullptr;
        synth::SoftClipOutputStage::Kernel postProcessReplacing = nullptr;
        bool vector = false;
    };
    static Table For(int vectorType) noexcept;
};

} // namespace velmar::sorvik::plugin::yorvin
