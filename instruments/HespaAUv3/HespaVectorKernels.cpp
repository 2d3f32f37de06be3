// The four-lane vector kernels of the Hespa tone generator: the oscillator kernels (the
// family's, HespaVectorOscillatorKernels.h, with Hespa's waveforms) and the voice kernel
// with the same arithmetic as the portable ones in HespaKernels.cpp, one voice group per
// step, written once with the shared four-lane header so that it compiles to SSE2 here and
// to NEON on 64-bit Arm. The voice kernel computes all four lanes of a group in use, as the
// portable one does. The VPM mode, whose modulation depth is computed in double precision,
// runs its portable kernel.

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"

namespace velmar::sorvik::plugin::hespa {

namespace {

using namespace vector_oscillator_kernels;
using Group = HespaKernels::Group;
using Context = HespaKernels::Context;
using Waves4 = HespaWaves4<false>;

inline F4 RampStep4(F4 value, F4 target, F4 step) noexcept {
    const F4 next = value + step;
    return Select(step > 0.0f, Select(next < target, next, target), Select(next > target, next, target));
}

inline void AdvanceRamp(HespaTG::Ramp& ramp) noexcept {
    Store(ramp.value, RampStep4(Load(ramp.value), Load(ramp.target), Load(ramp.step)));
}

// copysign(magnitude, sign) lane by lane.
inline F4 CopySign(F4 magnitude, F4 sign) noexcept {
    const I4 m = reinterpret_cast<I4>(magnitude) & Splat(int32_t(0x7FFFFFFF));
    const I4 s = reinterpret_cast<I4>(sign) & Splat(int32_t(0x80000000u));
    return reinterpret_cast<F4>(m | s);
}

void TGVector(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    const int type = ctx.filterType;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        for (HespaTG::Ramp* ramp : {&g.cutoff, &g.allpass, &g.resonance, &g.vcoLevel[0], &g.vcoLevel[1],
                                    &g.vcoLevel[2], &g.vcoLevel[3], &g.noiseLevel, &g.gainLeft, &g.gainRight})
            AdvanceRamp(*ramp);

        // Noise: +0.5 and (2n) ^ 8393 while bit 30 is clear, else -0.5 and 2n.
        const U4 n = Load(g.noiseState);
        const M4 clear = reinterpret_cast<M4>((n & 0x40000000u) == 0u);
        const U4 twice = n << 1;
        Store(g.noiseState, Select(clear, twice ^ 8393u, twice));
        const F4 noise = Select(clear, Splat(0.5f), Splat(-0.5f));
        Store(g.noiseSample, noise);
        const F4 in = (Load(g.oscMix) + noise * Load(g.noiseLevel.value)) * Load(g.filterDrive);
        Store(g.oscMix, in);

        F4 out;
        if (type == HespaTG::kSR4) {
            const F4 gc = Load(g.cutoff.value);
            const F4 h = Load(g.allpass.value);
            const F4 k = Load(g.resonance.value);
            const F4 a = Load(g.sr4Allpass);
            F4 s1 = Load(g.sr4Stage[0]), s2 = Load(g.sr4Stage[1]), s3 = Load(g.sr4Stage[2]),
               s4 = Load(g.sr4Stage[3]);
            const F4 v = s4 + h * a;
            const F4 y = a - h * v;
            const F4 e = 1.0f - Min(Abs(y), Splat(1.0f));
            const F4 e2 = e * e;
            const F4 f = CopySign(1.0f - e2 * e2 * e, y);
            const F4 u = in - k * f;
            s1 = u + gc * (s1 - u);
            s2 = s1 + gc * (s2 - s1);
            s3 = s2 + gc * (s3 - s2);
            s4 = s3 + gc * (s4 - s3);
            Store(g.sr4Stage[0], s1);
            Store(g.sr4Stage[1], s2);
            Store(g.sr4Stage[2], s3);
            Store(g.sr4Stage[3], s4);
            Store(g.sr4Allpass, v);
            out = s4;
        } else if (type == HespaTG::kVQ40) {
            const F4 p = Load(g.cutoff.value);
            F4 s0 = Load(g.vq40Stage[0]), s1 = Load(g.vq40Stage[1]);
            F4 u = 2.0f * in - 3.0f * Load(g.resonance.value) * s1;
            const F4 r = u * (27.0f + u * u) / (27.0f + 9.0f * u * u);
            u = Select(u > 3.0f, Splat(1.0f), Select(u < -3.0f, Splat(-1.0f), r));
            s0 = u + p * (s0 - u);
            s1 = s0 + p * (s1 - s0);
            Store(g.vq40Stage[0], s0);
            Store(g.vq40Stage[1], s1);
            out = s1;
        } else {
            const F4 f = Load(g.cutoff.value);
            const F4 q = Load(g.resonance.value);
            const F4 x = in * Load(g.allpass.value);
            const F4 A = Load(g.svfBand);
            const F4 B = Load(g.svfLow);
            const F4 hp = Clamp1(x - B - 2.0f * q * A);
            const F4 a2 = Clamp1(A + 2.0f * f * hp);
            const F4 b2 = Clamp1(B + 2.0f * f * a2);
            // As std::fmin and std::fmax of the portable kernel: NaN gives the bound.
            const F4 af = 2.6664f * f;
            const F4 a = Select(af < 1.0f, af, Splat(1.0f));
            const F4 bf = 0.5f - f;
            const F4 b = Select(bf > 0.0f, bf, Splat(0.0f));
            const F4 c = (1.0f - a) + b * f;
            const F4 c2 = a * b2 + c * Load(g.pole3);
            const F4 d2 = c * Load(g.pole4) + a * c2;
            out = type == HespaTG::kLPF12   ? b2
                  : type == HespaTG::kLPF24 ? d2
                  : type == HespaTG::kHPF   ? hp
                                            : a2;
            Store(g.svfBand, a2);
            Store(g.svfLow, b2);
            Store(g.pole3, c2);
            Store(g.pole4, d2);
        }
        sumL += Load(g.gainLeft.value) * out;
        sumR += Load(g.gainRight.value) * out;
    }
    *left = Sum(sumL);
    *right = Sum(sumR);
}

} // namespace

bool HespaKernels::UsesVectorKernels(int vectorType) noexcept {
    return vectorType == 2 || vectorType == 3 || vectorType == 4;
}

HespaKernels::VcoKernel HespaKernels::OscillatorKernelFor(int vectorType, int index) noexcept {
    if (!UsesVectorKernels(vectorType))
        return OscillatorKernel(index);
    static constexpr VcoKernel kTable[9] = {&PlainVector<Waves4>,
                                            &ModulatedVector<Waves4, false, true, false>,
                                            &ModulatedVector<Waves4, true, true, false>,
                                            &ModulatedVector<Waves4, true, false, false>,
                                            &ModulatedVector<Waves4, false, true, true>,
                                            &ModulatedVector<Waves4, true, true, true>,
                                            &ModulatedVector<Waves4, true, false, true>,
                                            &VcoVPMDouble,
                                            &VcoVPMDouble};
    return index >= 0 && index < 9 ? kTable[index] : &PlainVector<Waves4>;
}

HespaKernels::VcoKernel HespaKernels::PlainOscillatorKernel(int vectorType) noexcept {
    return UsesVectorKernels(vectorType) ? &PlainVector<Waves4> : &VcoCpp;
}

HespaKernels::VoiceKernel HespaKernels::VoiceKernelFor(int vectorType) noexcept {
    return UsesVectorKernels(vectorType) ? &TGVector : &TGCpp;
}

} // namespace velmar::sorvik::plugin::hespa
