#include "WenloAUv3/WenloKernels.h"

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaOscillatorKernels.h"
#include "SoltraAUv3/SoltraKernels.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using namespace hespa::oscillator_kernels;

// Hespa's waveforms with a sine at step 4 (as WenloKernels::Wave).
struct Waves {
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth) noexcept {
        return WenloKernels::Wave(waveform, phase, slope, triShape, pulseWidth);
    }
};

} // namespace

bool WenloKernels::UsesVectorKernels(int vectorType) noexcept {
    return vectorType == 2 || vectorType == 3 || vectorType == 4;
}

WenloKernels::VcoKernel WenloKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (UsesVectorKernels(vectorType)) {
        // On AVX2 every mode takes the groups two by two.
        if (vectorType == 4 && slot >= 0 && slot < kSlots)
            return hespa::HespaKernels::Avx2OscillatorKernel(hespa::HespaKernels::WaveSet::kHespaSine, slot);
        return VectorOscillatorKernel_(slot);
    }
    // The mode table: plain, X-MOD, SYNC & X-MOD and SYNC in DOUBLE, then the same in
    // SINGLE, then VPM for SINGLE and DOUBLE.
    static constexpr VcoKernel kTable[kSlots] = {&Plain<Waves>,
                                                 &Modulated<Waves, false, true, false>,
                                                 &Modulated<Waves, true, true, false>,
                                                 &Modulated<Waves, true, false, false>,
                                                 &Modulated<Waves, false, true, true>,
                                                 &Modulated<Waves, true, true, true>,
                                                 &Modulated<Waves, true, false, true>,
                                                 VcoVPMDoubleCpp,
                                                 VcoVPMDoubleCpp};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &Plain<Waves>;
}

// The voice loop is Soltra's (noise, drive, every filter type, output weights).
WenloKernels::VoiceKernel WenloKernels::VoiceKernelFor(int vectorType) noexcept {
    return soltra::SoltraKernels::VoiceKernelFor(vectorType);
}

} // namespace velmar::sorvik::plugin::wenlo
