// The four-lane vector kernels of the Palvio tone generator: the same arithmetic as the
// portable kernels in PalvioKernels.cpp, one voice group per step, written once with the
// shared four-lane header so it compiles to SSE2 here and to NEON on 64-bit Arm. Only the
// lanes whose active bit is set change state in the oscillator kernels, as in the
// portable ones; the PCM fetches and the fixed-point VPM cosine stay scalar per lane.

#include <climits>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "PalvioAUv3/PalvioKernels.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::palvio {

namespace {

using namespace synth::lane4;
using Group = PalvioKernels::Group;
using Context = PalvioKernels::Context;

constexpr int kWaveTriangle = 0;
constexpr int kWaveSaw = 1;
constexpr int kWavePCM = 4;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline I4 WrapSub(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) - reinterpret_cast<U4>(b));
}
inline I4 WrapAdd(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) + reinterpret_cast<U4>(b));
}

// A float in -1..+1 (or NaN) times 2^31 to signed 32-bit, truncated toward zero and
// saturated as the portable kernels' sat32: +1 gives 2^31 - 1, NaN gives 0.
inline I4 SaturateUnit(F4 d) noexcept {
    const F4 s = d * 2147483648.0f;
    const M4 big = s >= 2147483648.0f;
    const M4 nan = s != s;
    const I4 t = __builtin_convertvector(Select(big | nan, Splat(0.0f), s), I4);
    return Select(big, Splat(int32_t(INT_MAX)), t);
}

inline F4 Saturate(F4 x) noexcept {
    const F4 x2 = x * x;
    const F4 r = x * (27.0f + x2) / (27.0f + 9.0f * x2);
    return x > 3.0f ? Splat(1.0f) : (x < -3.0f ? Splat(-1.0f) : r);
}

// The analog waveform of all four lanes of VCO k at their (already decremented) phases.
inline F4 AnalogWave4(int waveform, const Group& g, int k, I4 phase) noexcept {
    const F4 e = ToFloat(phase) * kPhaseScale;
    switch (waveform) {
    case kWaveTriangle: {
        const F4 x = 1.0f - 2.0f * Abs(e);
        return x + Load(g.vcoTriShape[k]) * x * x * x;
    }
    case kWaveSaw:
        return e - Clamp(e * 128.0f * Load(g.vcoEdge[k]), -1.0f, 1.0f);
    default: {
        const F4 edge = Load(g.vcoEdge[k]);
        F4 gg = 2.0f * Load(g.vcoPulseWidth[k]) + e;
        gg = gg >= 1.0f ? gg - 2.0f : gg;
        return e - (gg + Clamp(e * 128.0f * edge, -1.0f, 1.0f)) + Clamp(gg * 128.0f * edge, -1.0f, 1.0f);
    }
    }
}

// PCM oscillator of VCO k for the active lanes (the others give 0 and do not move).
inline F4 Pcm4(const Context& ctx, Group& g, int k, uint32_t mask) noexcept {
    F4 out = Splat(0.0f);
    for (int lane = 0; lane < kLanes; ++lane) {
        if ((mask & (1u << lane)) == 0)
            continue;
        float s = 0.0f;
        PalvioKernels::GenerateOscPCM(s, g, lane, k, ctx);
        out[lane] = s;
    }
    return out;
}

// True when no active lane of VCO k has a level: its output is multiplied by 0.
inline bool Unheard(const Group& g, int k, M4 active) noexcept {
    return !Any(active & (Load(g.vcoLevel[k].value) != 0.0f));
}

// One VCO's output for the plain mix: the PCM fetch (which moves the position even when
// unheard), nothing for an unheard analog VCO, else its waveform.
inline F4 VcoOut(const Context& ctx, Group& g, int k, I4 phase, uint32_t mask, M4 active) noexcept {
    if (ctx.waveform[k] == kWavePCM)
        return Pcm4(ctx, g, k, mask);
    if (Unheard(g, k, active))
        return Splat(0.0f);
    return AnalogWave4(ctx.waveform[k], g, k, phase);
}

inline F4 PlainMix(const Group& g, const F4 out[4]) noexcept {
    return ((Load(g.vcoLevel[3].value) * out[3] + Load(g.vcoLevel[2].value) * out[2]) +
            (Load(g.vcoLevel[1].value) * out[1] + Load(g.vcoLevel[0].value) * out[0])) *
           0.5f;
}

inline void StoreActive(float* field, M4 active, F4 value) noexcept {
    Store(field, Select(active, value, Load(field)));
}

template <bool Sync, bool XMod, bool Single>
void ModulatedKernel4(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        const uint32_t mask = g.activeMask;
        if (!PalvioKernels::Sounding(g))
            continue;
        const M4 active = LaneMask(mask);
        F4 out[4];
        M4 wrapped[4] = {};
        for (int k = 0; k < 4; ++k) {
            const bool isMaster = k == 0 || (!Single && k == 2);
            const int master = isMaster ? k : (Single ? 0 : (k < 2 ? 0 : 2));
            const I4 old = Load(g.vcoPhase[k]);
            I4 step = Load(g.vcoIncrement[k]);
            if (!isMaster && XMod) {
                const F4 d =
                    Clamp(ToFloat(step) * kPhaseScale + Load(g.xmodAmount) * out[master], -1.0f, 1.0f);
                step = SaturateUnit(d);
            }
            I4 phase = WrapSub(old, step);
            if (isMaster)
                wrapped[k] = (step > 0) & (phase > old);
            else if (Sync)
                phase = Select(wrapped[master], Splat(int32_t(INT_MAX)), phase);
            Store(g.vcoPhase[k], Select(active, phase, old));
            // A master's output moves its slaves' steps even when it is not heard.
            if (isMaster && XMod && ctx.waveform[k] != kWavePCM)
                out[k] = AnalogWave4(ctx.waveform[k], g, k, phase);
            else
                out[k] = VcoOut(ctx, g, k, phase, mask, active);
        }
        StoreActive(g.oscMix, active, PlainMix(g, out));
    }
}

inline F4 VpmWave(const Context& ctx, const Group& g, int k, I4 phase) noexcept {
    if (ctx.waveform[k] != kWavePCM)
        return AnalogWave4(ctx.waveform[k], g, k, phase);
    return F4{PalvioKernels::VpmCosine(phase[0]), PalvioKernels::VpmCosine(phase[1]),
              PalvioKernels::VpmCosine(phase[2]), PalvioKernels::VpmCosine(phase[3])};
}

inline F4 RampStep4(F4 value, F4 target, F4 step) noexcept {
    const F4 next = value + step;
    return step > 0.0f ? Min(next, target) : Max(next, target);
}

// A ramp whose four lanes sit on their targets stays there whatever its step, so it is
// left alone; true when it was.
inline bool Advance(PalvioTG::Ramp& ramp) noexcept {
    const F4 value = Load(ramp.value);
    const F4 target = Load(ramp.target);
    if (All(value == target))
        return true;
    Store(ramp.value, RampStep4(value, target, Load(ramp.step)));
    return false;
}

// The plain oscillator kernel's work on one group: phases, waveforms and the mix.
inline void PlainGroup(const Context& ctx, Group& g) noexcept {
    const uint32_t mask = g.activeMask;
    const M4 active = LaneMask(mask);
    F4 out[4];
    for (int k = 0; k < 4; ++k) {
        const I4 old = Load(g.vcoPhase[k]);
        const I4 phase = WrapSub(old, Load(g.vcoIncrement[k]));
        Store(g.vcoPhase[k], Select(active, phase, old));
        out[k] = VcoOut(ctx, g, k, phase, mask, active);
    }
    StoreActive(g.oscMix, active, PlainMix(g, out));
}

// One step of a group's ramps. Ramps found on their targets stay there until the next
// control update aims them.
inline void AdvanceRamps(Group& g) noexcept {
    constexpr uint32_t kAllSettled = (1u << 10) - 1;
    if (g.settledRamps == kAllSettled)
        return;
    uint32_t settled = g.settledRamps;
    uint32_t bit = 1;
    for (PalvioTG::Ramp* ramp :
         {&g.filterDrive, &g.resonance, &g.vcoLevel[0], &g.vcoLevel[1], &g.vcoLevel[2], &g.vcoLevel[3],
          &g.gainLeft, &g.gainRight, &g.cutoff, &g.noiseLevel}) {
        if ((settled & bit) == 0 && Advance(*ramp))
            settled |= bit;
        bit <<= 1;
    }
    g.settledRamps = settled;
}

// The voice kernel's work on one group: ramps, noise, mix, filter; adds the group's
// panned output to the lane sums.
inline void VoiceGroup(const Context& ctx, Group& g, F4& sumL, F4& sumR) noexcept {
    const int type = ctx.filterType;
    AdvanceRamps(g);

    // Noise: bit 30 of the register picks the sample and whether the taps are fed back.
    const U4 state = Load(g.noiseState);
    const M4 bit = reinterpret_cast<M4>(state & 0x40000000u) != 0;
    Store(g.noiseState, (state << 1) ^ reinterpret_cast<U4>(Select(bit, Splat(0), Splat(0x20C9))));
    const F4 noise = Select(bit, Splat(-0.5f), Splat(0.5f));
    Store(g.noiseSample, noise);
    const F4 m = (Load(g.oscMix) + Load(g.noiseLevel.value) * noise) * Load(g.mixGain);
    Store(g.oscMix, m);

    const F4 f = Load(g.cutoff.value);
    const F4 q = Load(g.resonance.value);
    F4 out;
    if (type == PalvioKernels::kFilterSR4) {
        const F4 gain = 1.0f - f;
        const F4 k = 3.6f * q + 0.39f * Load(g.svfBand);
        F4 s0 = Load(g.sr4Stage[0]), s1 = Load(g.sr4Stage[1]), s2 = Load(g.sr4Stage[2]),
           s3 = Load(g.sr4Stage[3]);
        const F4 u = Saturate(m - k * s3);
        s0 += gain * (u - s0);
        s1 += gain * (s0 - s1);
        s2 += gain * (s1 - s2);
        s3 += gain * (s2 - s3);
        Store(g.sr4Stage[0], s0);
        Store(g.sr4Stage[1], s1);
        Store(g.sr4Stage[2], s2);
        Store(g.sr4Stage[3], s3);
        out = s3;
    } else if (type == PalvioKernels::kFilterVQ40) {
        const F4 gain = 1.0f - f;
        F4 s0 = Load(g.vq40Stage[0]), s1 = Load(g.vq40Stage[1]);
        const F4 u = Saturate(2.0f * m - 3.0f * q * s1);
        s0 += gain * (u - s0);
        s1 += gain * (s0 - s1);
        Store(g.vq40Stage[0], s0);
        Store(g.vq40Stage[1], s1);
        out = s1;
    } else {
        const F4 x = m * Load(g.filterDrive.value);
        const F4 A = Load(g.svfBand);
        const F4 B = Load(g.svfLow);
        const F4 hp = Clamp(x - B - 2.0f * q * A, -1.0f, 1.0f);
        const F4 a2 = Clamp(A + 2.0f * f * hp, -1.0f, 1.0f);
        const F4 b2 = Clamp(B + 2.0f * f * a2, -1.0f, 1.0f);
        const F4 a = Min(2.6664f * f, Splat(1.0f));
        const F4 b = Max(0.5f - f, Splat(0.0f));
        const F4 c = (1.0f - a) + b * f;
        const F4 c2 = a * b2 + c * Load(g.pole3);
        const F4 d2 = c * Load(g.pole4) + a * c2;
        out = type == 0 ? b2 : (type == 1 ? d2 : (type == 2 ? hp : a2));
        Store(g.svfBand, a2);
        Store(g.svfLow, b2);
        Store(g.pole3, c2);
        Store(g.pole4, d2);
    }
    sumL += out * Load(g.gainLeft.value);
    sumR += out * Load(g.gainRight.value);
}

#if defined(__x86_64__)
// Two voice groups side by side in eight-lane AVX2 registers: lanes 0-3 hold the first
// group, 4-7 the second. Every lane runs the four-lane kernels' arithmetic in the same
// order (no fused multiply-adds), so each group comes out bit for bit as the four-lane
// kernels leave it; a pair is half the instructions of two groups and its two filter
// chains overlap.
#define PALVIO_AVX2 __attribute__((target("avx2"))) inline

using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using U8 = uint32_t __attribute__((vector_size(32)));
using M8 = I8;

// Two four-lane arrays as one register and back; built from register halves (a pair of
// 16-byte stores read back as one 32-byte load would stall store forwarding).
template <typename V, typename T> PALVIO_AVX2 V Load2(const T* a, const T* b) noexcept {
    const auto low = Load(a);
    const auto high = Load(b);
    return reinterpret_cast<V>(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7));
}
template <typename V, typename T> PALVIO_AVX2 void Store2(T* a, T* b, V v) noexcept {
    Store(a, __builtin_shufflevector(v, v, 0, 1, 2, 3));
    Store(b, __builtin_shufflevector(v, v, 4, 5, 6, 7));
}
PALVIO_AVX2 F8 Splat8(float x) noexcept {
    return F8{x, x, x, x, x, x, x, x};
}
PALVIO_AVX2 I8 Splat8(int32_t x) noexcept {
    return I8{x, x, x, x, x, x, x, x};
}
PALVIO_AVX2 F8 Join(F4 a, F4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
PALVIO_AVX2 F4 Low(F8 v) noexcept {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
PALVIO_AVX2 F4 High(F8 v) noexcept {
    return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}
// Lanes 0-3 set by the bits of a, 4-7 by those of b.
PALVIO_AVX2 M8 LaneMask8(uint32_t a, uint32_t b) noexcept {
    const I8 bit{1, 2, 4, 8, 16, 32, 64, 128};
    return (Splat8(int32_t((a & 15u) | (b & 15u) << 4)) & bit) != 0;
}
PALVIO_AVX2 F8 Min8(F8 a, F8 b) noexcept {
    return reinterpret_cast<F8>(_mm256_min_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
PALVIO_AVX2 F8 Max8(F8 a, F8 b) noexcept {
    return reinterpret_cast<F8>(_mm256_max_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
PALVIO_AVX2 F8 Clamp8(F8 x, float lo, float hi) noexcept {
    return Max8(Splat8(lo), Min8(Splat8(hi), x));
}
PALVIO_AVX2 F8 Abs8(F8 x) noexcept {
    return reinterpret_cast<F8>(reinterpret_cast<I8>(x) & Splat8(int32_t(0x7FFFFFFF)));
}
PALVIO_AVX2 F8 ToFloat8(I8 v) noexcept {
    return __builtin_convertvector(v, F8);
}

// A field of both groups in one register, and back.
#define PAIR_F(field) Load2<F8>(a.field, b.field)
#define PAIR_I(field) Load2<I8>(a.field, b.field)
#define PAIR_STORE(field, v) Store2(a.field, b.field, v)

PALVIO_AVX2 F8 Saturate8(F8 x) noexcept {
    const F8 x2 = x * x;
    const F8 r = x * (27.0f + x2) / (27.0f + 9.0f * x2);
    return x > 3.0f ? Splat8(1.0f) : (x < -3.0f ? Splat8(-1.0f) : r);
}

PALVIO_AVX2 F8 AnalogWave8(int waveform, const Group& a, const Group& b, int k, I8 phase) noexcept {
    const F8 e = ToFloat8(phase) * kPhaseScale;
    switch (waveform) {
    case kWaveTriangle: {
        const F8 x = 1.0f - 2.0f * Abs8(e);
        return x + PAIR_F(vcoTriShape[k]) * x * x * x;
    }
    case kWaveSaw:
        return e - Clamp8(e * 128.0f * PAIR_F(vcoEdge[k]), -1.0f, 1.0f);
    default: {
        const F8 edge = PAIR_F(vcoEdge[k]);
        F8 gg = 2.0f * PAIR_F(vcoPulseWidth[k]) + e;
        gg = gg >= 1.0f ? gg - 2.0f : gg;
        return e - (gg + Clamp8(e * 128.0f * edge, -1.0f, 1.0f)) + Clamp8(gg * 128.0f * edge, -1.0f, 1.0f);
    }
    }
}

// PlainGroup on two groups.
PALVIO_AVX2 void PlainPair(const Context& ctx, Group& a, Group& b) noexcept {
    const uint32_t maskA = a.activeMask;
    const uint32_t maskB = b.activeMask;
    const M4 activeA = LaneMask(maskA);
    const M4 activeB = LaneMask(maskB);
    const M8 active = LaneMask8(maskA, maskB);
    F8 out[4];
    for (int k = 0; k < 4; ++k) {
        const I8 old = PAIR_I(vcoPhase[k]);
        const I8 phase = reinterpret_cast<I8>(reinterpret_cast<U8>(old) - PAIR_I(vcoIncrement[k]));
        PAIR_STORE(vcoPhase[k], active ? phase : old);
        if (ctx.waveform[k] == kWavePCM) {
            out[k] = Join(Pcm4(ctx, a, k, maskA), Pcm4(ctx, b, k, maskB));
            continue;
        }
        // A group whose VCO is unheard gets 0 there, as in the four-lane kernel.
        const bool unheardA = Unheard(a, k, activeA);
        const bool unheardB = Unheard(b, k, activeB);
        if (unheardA && unheardB) {
            out[k] = Splat8(0.0f);
            continue;
        }
        const F8 wave = AnalogWave8(ctx.waveform[k], a, b, k, phase);
        const M8 zero = LaneMask8(unheardA ? 15u : 0u, unheardB ? 15u : 0u);
        out[k] = zero ? Splat8(0.0f) : wave;
    }
    const F8 mix = ((PAIR_F(vcoLevel[3].value) * out[3] + PAIR_F(vcoLevel[2].value) * out[2]) +
                    (PAIR_F(vcoLevel[1].value) * out[1] + PAIR_F(vcoLevel[0].value) * out[0])) *
                   0.5f;
    PAIR_STORE(oscMix, active ? mix : PAIR_F(oscMix));
}

// VoiceGroup on two groups: the first group's panned output is added to the sums before
// the second's, as the four-lane kernel adds them group by group.
PALVIO_AVX2 void VoicePair(const Context& ctx, Group& a, Group& b, F4& sumL, F4& sumR) noexcept {
    const int type = ctx.filterType;
    AdvanceRamps(a);
    AdvanceRamps(b);

    const U8 state = Load2<U8>(a.noiseState, b.noiseState);
    const M8 bit = reinterpret_cast<M8>(state & 0x40000000u) != 0;
    Store2(a.noiseState, b.noiseState, (state << 1) ^ reinterpret_cast<U8>(bit ? Splat8(0) : Splat8(0x20C9)));
    const F8 noise = bit ? Splat8(-0.5f) : Splat8(0.5f);
    PAIR_STORE(noiseSample, noise);
    const F8 m = (PAIR_F(oscMix) + PAIR_F(noiseLevel.value) * noise) * PAIR_F(mixGain);
    PAIR_STORE(oscMix, m);

    const F8 f = PAIR_F(cutoff.value);
    const F8 q = PAIR_F(resonance.value);
    F8 out;
    if (type == PalvioKernels::kFilterSR4) {
        const F8 gain = 1.0f - f;
        const F8 k = 3.6f * q + 0.39f * PAIR_F(svfBand);
        F8 s0 = PAIR_F(sr4Stage[0]), s1 = PAIR_F(sr4Stage[1]), s2 = PAIR_F(sr4Stage[2]), s3 = PAIR_F(sr4Stage[3]);
        const F8 u = Saturate8(m - k * s3);
        s0 += gain * (u - s0);
        s1 += gain * (s0 - s1);
        s2 += gain * (s1 - s2);
        s3 += gain * (s2 - s3);
        PAIR_STORE(sr4Stage[0], s0);
        PAIR_STORE(sr4Stage[1], s1);
        PAIR_STORE(sr4Stage[2], s2);
        PAIR_STORE(sr4Stage[3], s3);
        out = s3;
    } else if (type == PalvioKernels::kFilterVQ40) {
        const F8 gain = 1.0f - f;
        F8 s0 = PAIR_F(vq40Stage[0]), s1 = PAIR_F(vq40Stage[1]);
        const F8 u = Saturate8(2.0f * m - 3.0f * q * s1);
        s0 += gain * (u - s0);
        s1 += gain * (s0 - s1);
        PAIR_STORE(vq40Stage[0], s0);
        PAIR_STORE(vq40Stage[1], s1);
        out = s1;
    } else {
        const F8 x = m * PAIR_F(filterDrive.value);
        const F8 A = PAIR_F(svfBand);
        const F8 B = PAIR_F(svfLow);
        const F8 hp = Clamp8(x - B - 2.0f * q * A, -1.0f, 1.0f);
        const F8 a2 = Clamp8(A + 2.0f * f * hp, -1.0f, 1.0f);
        const F8 b2 = Clamp8(B + 2.0f * f * a2, -1.0f, 1.0f);
        const F8 ca = Min8(2.6664f * f, Splat8(1.0f));
        const F8 cb = Max8(0.5f - f, Splat8(0.0f));
        const F8 c = (1.0f - ca) + cb * f;
        const F8 c2 = ca * b2 + c * PAIR_F(pole3);
        const F8 d2 = c * PAIR_F(pole4) + ca * c2;
        out = type == 0 ? b2 : (type == 1 ? d2 : (type == 2 ? hp : a2));
        PAIR_STORE(svfBand, a2);
        PAIR_STORE(svfLow, b2);
        PAIR_STORE(pole3, c2);
        PAIR_STORE(pole4, d2);
    }
    const F8 left = out * PAIR_F(gainLeft.value);
    const F8 right = out * PAIR_F(gainRight.value);
    sumL += Low(left);
    sumL += High(left);
    sumR += Low(right);
    sumR += High(right);
}

#undef PAIR_F
#undef PAIR_I
#undef PAIR_STORE

// The voice kernel (after the plain oscillator kernel when WithOscillators) on the
// sounding groups two by two, in order, and on one left over at the end.
template <bool WithOscillators>
PALVIO_AVX2 void PairedKernel(const Context& ctx, int groups, Group* const* group, float* left,
                              float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    Group* waiting = nullptr;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (!PalvioKernels::Sounding(g))
            continue;
        if (waiting == nullptr) {
            waiting = &g;
            continue;
        }
        if (WithOscillators)
            PlainPair(ctx, *waiting, g);
        VoicePair(ctx, *waiting, g, sumL, sumR);
        waiting = nullptr;
    }
    if (waiting != nullptr) {
        if (WithOscillators)
            PlainGroup(ctx, *waiting);
        VoiceGroup(ctx, *waiting, sumL, sumR);
    }
    *left = Sum(sumL);
    *right = Sum(sumR);
}
#endif

} // namespace

void PalvioKernels::VcoVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi)
        if (Sounding(*group[gi]))
            PlainGroup(ctx, *group[gi]);
}

void PalvioKernels::VcoXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<false, true, false>(ctx, groups, group);
}
void PalvioKernels::VcoSyncXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<true, true, false>(ctx, groups, group);
}
void PalvioKernels::VcoSyncDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<true, false, false>(ctx, groups, group);
}
void PalvioKernels::VcoXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<false, true, true>(ctx, groups, group);
}
void PalvioKernels::VcoSyncXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<true, true, true>(ctx, groups, group);
}
void PalvioKernels::VcoSyncSingleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    ModulatedKernel4<true, false, true>(ctx, groups, group);
}

void PalvioKernels::VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        const uint32_t mask = g.activeMask;
        if (!PalvioKernels::Sounding(g))
            continue;
        const M4 active = LaneMask(mask);
        F4 carrierOut[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            const I4 carrierStep = Load(g.vcoIncrement[c]);
            const int n = ctx.semitone[m];
            const I4 modStep = n < 1 ? carrierStep >> 1
                                     : reinterpret_cast<I4>(reinterpret_cast<U4>(carrierStep) * uint32_t(n));
            const I4 oldMod = Load(g.vcoPhase[m]);
            const I4 modPhase = Select(active, WrapSub(oldMod, modStep), oldMod);
            Store(g.vcoPhase[m], modPhase);
            // A modulator at depth 0 in every active lane moves nothing. The offset is the
            // exact product in double precision, lane by lane.
            I4 offset = Splat(0);
            if (!Unheard(g, m, active)) {
                const F4 mo = VpmWave(ctx, g, m, modPhase);
                for (int lane = 0; lane < kLanes; ++lane) {
                    const double x = double(mo[lane]) * 1073741824.0 * double(g.vcoLevel[m].value[lane]);
                    offset[lane] = !(x > double(INT_MIN)) ? (x != x ? 0 : INT_MIN)
                                                          : (x >= double(INT_MAX) ? INT_MAX : int32_t(x));
                }
            }
            const I4 oldCarrier = Load(g.vcoPhase[c]);
            const I4 carrierPhase =
                Select(active, WrapSub(oldCarrier, WrapAdd(carrierStep, offset)), oldCarrier);
            Store(g.vcoPhase[c], carrierPhase);
            carrierOut[pair] = Unheard(g, c, active) ? Splat(0.0f) : VpmWave(ctx, g, c, carrierPhase);
        }
        const F4 mix = 0.75f * Load(g.vcoLevel[0].value) * carrierOut[0] +
                       0.75f * Load(g.vcoLevel[2].value) * carrierOut[1];
        StoreActive(g.oscMix, active, mix);
    }
}

void PalvioKernels::TGVector(const Context& ctx, int groups, Group* const* group, float* left,
                             float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi)
        if (Sounding(*group[gi]))
            VoiceGroup(ctx, *group[gi], sumL, sumR);
    *left = Sum(sumL);
    *right = Sum(sumR);
}

void PalvioKernels::VcoTGVector(const Context& ctx, int groups, Group* const* group, float* left,
                                float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (!Sounding(g))
            continue;
        PlainGroup(ctx, g);
        VoiceGroup(ctx, g, sumL, sumR);
    }
    *left = Sum(sumL);
    *right = Sum(sumR);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void PalvioKernels::TGAvx2(const Context& ctx, int groups, Group* const* group,
                                                           float* left, float* right) noexcept {
    PairedKernel<false>(ctx, groups, group, left, right);
}

__attribute__((target("avx2"))) void PalvioKernels::VcoTGAvx2(const Context& ctx, int groups, Group* const* group,
                                                              float* left, float* right) noexcept {
    PairedKernel<true>(ctx, groups, group, left, right);
}
#else
// Only x86-64 has the eight-lane kernels; elsewhere these are the four-lane ones.
void PalvioKernels::TGAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    TGVector(ctx, groups, group, left, right);
}
void PalvioKernels::VcoTGAvx2(const Context& ctx, int groups, Group* const* group, float* left,
                              float* right) noexcept {
    VcoTGVector(ctx, groups, group, left, right);
}
#endif

} // namespace velmar::sorvik::plugin::palvio
