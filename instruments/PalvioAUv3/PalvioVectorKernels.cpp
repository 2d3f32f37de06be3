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
#include "synth/Lane8.h"

namespace velmar::sorvik::plugin::palvio {

namespace {

using namespace synth::lane4;
using Group = PalvioKernels::Group;
using Context = PalvioKernels::Context;

constexpr int kWaveTriangle = 0;
constexpr int kWaveSaw = 1;
constexpr int kWavePCM = 4;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

// Runs the statement given after `type`, which names a kernel template over the filter type
// as kType, with the filter type `type` (any other value is the band-pass, 3).
#define PALVIO_BY_FILTER_TYPE(type, ...)                                                       \
    switch (type) {                                                                            \
    case 0: {                                                                                  \
        constexpr int kType = 0;                                                               \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    case 1: {                                                                                  \
        constexpr int kType = 1;                                                               \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    case 2: {                                                                                  \
        constexpr int kType = 2;                                                               \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    case PalvioKernels::kFilterSR4: {                                                          \
        constexpr int kType = PalvioKernels::kFilterSR4;                                       \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    case PalvioKernels::kFilterVQ40: {                                                         \
        constexpr int kType = PalvioKernels::kFilterVQ40;                                      \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    default: {                                                                                 \
        constexpr int kType = 3;                                                               \
        __VA_ARGS__;                                                                           \
    }                                                                                          \
    }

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

// The analog waveform at four phases (already decremented) with four sets of shape values.
inline F4 AnalogWaveOf(int waveform, F4 edge, F4 triShape, F4 pulseWidth, I4 phase) noexcept {
    const F4 e = ToFloat(phase) * kPhaseScale;
    switch (waveform) {
    case kWaveTriangle: {
        const F4 x = 1.0f - 2.0f * Abs(e);
        return x + triShape * x * x * x;
    }
    case kWaveSaw:
        return e - Clamp(e * 128.0f * edge, -1.0f, 1.0f);
    default: {
        F4 gg = 2.0f * pulseWidth + e;
        gg = gg >= 1.0f ? gg - 2.0f : gg;
        return e - (gg + Clamp(e * 128.0f * edge, -1.0f, 1.0f)) + Clamp(gg * 128.0f * edge, -1.0f, 1.0f);
    }
    }
}

// The analog waveform of all four lanes of VCO k at their (already decremented) phases.
inline F4 AnalogWave4(int waveform, const Group& g, int k, I4 phase) noexcept {
    return AnalogWaveOf(waveform, Load(g.vcoEdge[k]), Load(g.vcoTriShape[k]), Load(g.vcoPulseWidth[k]),
                        phase);
}

constexpr float kPcmScale = 3.0518509e-05f; // 1 / 32767

// One lane's sample of PCM oscillator k (GenerateOscPCM inlined): the two samples it
// interpolates and the fraction between them (with Fetch), and the position moved on.
template <bool Fetch>
inline void PcmLane(const int16_t* d, uint32_t frames, Group& g, int k, int lane, int32_t& a, int32_t& b,
                    int32_t& r) noexcept {
    int64_t position = g.pcmPosition[k][lane];
    // Indexes stay inside the buffer even for a damaged zone record.
    const uint32_t last = frames - 2;
    uint32_t i = uint32_t(uint64_t(position) >> 13);
    if (position < 0 || i > last)
        i = last;
    if (Fetch) {
        a = d[i];
        b = d[i + 1];
        r = int32_t(position & 0x1FFF);
    }
    const uint32_t loopStart = g.pcmLoopStart[k][lane];
    const uint32_t end = g.pcmEnd[k][lane];
    position += i < loopStart ? int64_t(g.pcmStep[k][lane]) : int64_t(g.pcmLoopStep[k][lane]);
    const int64_t endPosition = int64_t(end) * 8192;
    if (position >= endPosition) [[unlikely]] {
        if (end > loopStart) {
            const int64_t loop = int64_t(end - loopStart) * 8192;
            position -= ((position - endPosition) / loop + 1) * loop;
        } else {
            // A zone without a loop holds its last sample.
            position -= int64_t(g.pcmStep[k][lane]);
            if (Fetch) {
                a = b = d[end < frames ? end : frames - 1];
                r = 0;
            }
        }
    }
    g.pcmPosition[k][lane] = position;
}

// PCM oscillator k for the active lanes (the others give 0 and do not move), with the
// buffer checked once for the group and the interpolation and scaling done across the
// lanes. Unheard in every active lane, it only moves the positions and gives 0.
inline F4 Pcm4(const Context& ctx, Group& g, int k, uint32_t mask, bool heard) noexcept {
    const int16_t* d = ctx.pcm[k];
    const uint32_t frames = ctx.pcmFrames[k];
    if (d == nullptr || frames < 2)
        return Splat(0.0f);
    int32_t a[kLanes] = {}, b[kLanes] = {}, r[kLanes] = {};
    if (!heard) {
        for (uint32_t m = mask & 15u; m != 0; m &= m - 1)
            PcmLane<false>(d, frames, g, k, __builtin_ctz(m), a[0], b[0], r[0]);
        return Splat(0.0f);
    }
    // Unrolled, so the lanes' values stay in registers and join without a trip through memory.
#pragma GCC unroll 4
    for (int lane = 0; lane < kLanes; ++lane)
        if ((mask & (1u << lane)) != 0)
            PcmLane<true>(d, frames, g, k, lane, a[lane], b[lane], r[lane]);
    const I4 from{a[0], a[1], a[2], a[3]};
    const I4 s = from + (((I4{b[0], b[1], b[2], b[3]} - from) * I4{r[0], r[1], r[2], r[3]}) >> 13);
    return ToFloat(s) * kPcmScale;
}

// True when no active lane of VCO k has a level: its output is multiplied by 0.
inline bool Unheard(const Group& g, int k, M4 active) noexcept {
    return !Any(active & (Load(g.vcoLevel[k].value) != 0.0f));
}

// True when the run moved PCM VCO k's positions ahead already: it is unheard and stands.
inline bool PcmAhead(const Group& g, int k) noexcept {
    return (g.pcmAhead & (1u << k)) != 0;
}

// One VCO's output for the plain mix: nothing for a VCO unheard in every active lane (a
// PCM VCO still moves its positions, unless the run moved them ahead), else its waveform
// or PCM samples.
inline F4 VcoOut(const Context& ctx, Group& g, int k, I4 phase, uint32_t mask, M4 active) noexcept {
    if (ctx.waveform[k] == kWavePCM && PcmAhead(g, k))
        return Splat(0.0f);
    const bool heard = !Unheard(g, k, active);
    if (ctx.waveform[k] == kWavePCM)
        return Pcm4(ctx, g, k, mask, heard);
    if (!heard)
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
            if (isMaster && XMod)
                out[k] = ctx.waveform[k] == kWavePCM ? Pcm4(ctx, g, k, mask, true)
                                                     : AnalogWave4(ctx.waveform[k], g, k, phase);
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

// One step of a ramp's four lanes; true when it stays where it is until it is aimed again:
// its lanes sit on their targets (they stay there whatever the step), or the step leaves
// every lane's bits unchanged (a step too small to move a value one rounding step does so
// at every sample).
inline bool StepRamp(F4& value, F4 target, F4 step) noexcept {
    if (All(value == target))
        return true;
    const F4 next = RampStep4(value, target, step);
    if (All(reinterpret_cast<I4>(next) == reinterpret_cast<I4>(value)))
        return true;
    value = next;
    return false;
}

inline bool Advance(PalvioTG::Ramp& ramp) noexcept {
    F4 value = Load(ramp.value);
    if (StepRamp(value, Load(ramp.target), Load(ramp.step)))
        return true;
    Store(ramp.value, value);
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

// A group's ten ramps (drive, resonance, four levels, two gains, cutoff, noise) all settled.
constexpr uint32_t kAllRampsSettled = (1u << 10) - 1;

// One step of a group's ramps. Ramps found on their targets stay there until the next
// control update aims them.
__attribute__((always_inline)) inline void AdvanceRamps(Group& g) noexcept {
    if (g.settledRamps == kAllRampsSettled)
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

// The filter's state in registers.
struct FilterRegs {
    F4 band, low, pole3, pole4;
    F4 sr4[4];
    F4 vq40[2];
};

inline void LoadFilter(int type, const Group& g, FilterRegs& s) noexcept {
    if (type == PalvioKernels::kFilterSR4) {
        s.band = Load(g.svfBand);
        for (int i = 0; i < 4; ++i)
            s.sr4[i] = Load(g.sr4Stage[i]);
    } else if (type == PalvioKernels::kFilterVQ40) {
        s.vq40[0] = Load(g.vq40Stage[0]);
        s.vq40[1] = Load(g.vq40Stage[1]);
    } else {
        s.band = Load(g.svfBand);
        s.low = Load(g.svfLow);
        s.pole3 = Load(g.pole3);
        s.pole4 = Load(g.pole4);
    }
}

inline void StoreFilter(int type, Group& g, const FilterRegs& s) noexcept {
    if (type == PalvioKernels::kFilterSR4) {
        for (int i = 0; i < 4; ++i)
            Store(g.sr4Stage[i], s.sr4[i]);
    } else if (type == PalvioKernels::kFilterVQ40) {
        Store(g.vq40Stage[0], s.vq40[0]);
        Store(g.vq40Stage[1], s.vq40[1]);
    } else {
        Store(g.svfBand, s.band);
        Store(g.svfLow, s.low);
        Store(g.pole3, s.pole3);
        Store(g.pole4, s.pole4);
    }
}

// One sample of the filter of type `type` on input m (cutoff f, resonance q, drive of the
// state-variable types); returns its output.
inline F4 FilterStep(int type, F4 m, F4 f, F4 q, F4 drive, FilterRegs& s) noexcept {
    if (type == PalvioKernels::kFilterSR4) {
        const F4 gain = 1.0f - f;
        const F4 k = 3.6f * q + 0.39f * s.band;
        const F4 u = Saturate(m - k * s.sr4[3]);
        s.sr4[0] += gain * (u - s.sr4[0]);
        s.sr4[1] += gain * (s.sr4[0] - s.sr4[1]);
        s.sr4[2] += gain * (s.sr4[1] - s.sr4[2]);
        s.sr4[3] += gain * (s.sr4[2] - s.sr4[3]);
        return s.sr4[3];
    }
    if (type == PalvioKernels::kFilterVQ40) {
        const F4 gain = 1.0f - f;
        const F4 u = Saturate(2.0f * m - 3.0f * q * s.vq40[1]);
        s.vq40[0] += gain * (u - s.vq40[0]);
        s.vq40[1] += gain * (s.vq40[0] - s.vq40[1]);
        return s.vq40[1];
    }
    const F4 x = m * drive;
    const F4 A = s.band;
    const F4 B = s.low;
    const F4 hp = Clamp(x - B - 2.0f * q * A, -1.0f, 1.0f);
    const F4 a2 = Clamp(A + 2.0f * f * hp, -1.0f, 1.0f);
    const F4 b2 = Clamp(B + 2.0f * f * a2, -1.0f, 1.0f);
    const F4 a = Min(2.6664f * f, Splat(1.0f));
    const F4 b = Max(0.5f - f, Splat(0.0f));
    const F4 c = (1.0f - a) + b * f;
    const F4 c2 = a * b2 + c * s.pole3;
    const F4 d2 = c * s.pole4 + a * c2;
    s.band = a2;
    s.low = b2;
    s.pole3 = c2;
    s.pole4 = d2;
    return type == 0 ? b2 : (type == 1 ? d2 : (type == 2 ? hp : a2));
}

// One step of the noise registers: bit 30 picks the sample and whether the taps are fed
// back.
inline F4 NoiseStep(U4& state) noexcept {
    const M4 bit = reinterpret_cast<M4>(state & 0x40000000u) != 0;
    state = (state << 1) ^ reinterpret_cast<U4>(Select(bit, Splat(0), Splat(0x20C9)));
    return Select(bit, Splat(-0.5f), Splat(0.5f));
}

// The voice kernel's work on one group: ramps, noise, mix, filter; adds the group's
// panned output to the lane sums.
inline void VoiceGroup(const Context& ctx, Group& g, F4& sumL, F4& sumR) noexcept {
    const int type = ctx.filterType;
    AdvanceRamps(g);

    U4 state = Load(g.noiseState);
    const F4 noise = NoiseStep(state);
    Store(g.noiseState, state);
    Store(g.noiseSample, noise);
    const F4 m = (Load(g.oscMix) + Load(g.noiseLevel.value) * noise) * Load(g.mixGain);
    Store(g.oscMix, m);

    FilterRegs filter{};
    LoadFilter(type, g, filter);
    const F4 out =
        FilterStep(type, m, Load(g.cutoff.value), Load(g.resonance.value), Load(g.filterDrive.value), filter);
    StoreFilter(type, g, filter);
    sumL += out * Load(g.gainLeft.value);
    sumR += out * Load(g.gainRight.value);
}

// The registers of one group through a run: its ramps, phases, mix, noise and filter.
struct RunState {
    static constexpr int kRamps = 10;
    enum { kDrive, kResonance, kLevel, kGainLeft = kLevel + 4, kGainRight, kCutoff, kNoise };
    static constexpr uint32_t kAllSettled = kAllRampsSettled;
    static_assert(kAllSettled == (1u << kRamps) - 1);

    explicit RunState(Group& group, int filterType) noexcept
        : g(group), ramps{&g.filterDrive, &g.resonance, &g.vcoLevel[0], &g.vcoLevel[1], &g.vcoLevel[2],
                          &g.vcoLevel[3], &g.gainLeft,  &g.gainRight,   &g.cutoff,      &g.noiseLevel},
          type(filterType) {
        for (int r = 0; r < kRamps; ++r)
            value[r] = Load(ramps[r]->value);
        settled = g.settledRamps;
        for (int k = 0; k < 4; ++k)
            phase[k] = Load(g.vcoPhase[k]);
        oscMix = Load(g.oscMix);
        noiseSample = Load(g.noiseSample);
        noiseState = Load(g.noiseState);
        mixGain = Load(g.mixGain);
        LoadFilter(type, g, filter);
    }
    void StoreBack() noexcept {
        for (int r = 0; r < kRamps; ++r)
            Store(ramps[r]->value, value[r]);
        g.settledRamps = settled;
        for (int k = 0; k < 4; ++k)
            Store(g.vcoPhase[k], phase[k]);
        Store(g.oscMix, oscMix);
        Store(g.noiseSample, noiseSample);
        Store(g.noiseState, noiseState);
        StoreFilter(type, g, filter);
    }
    // AdvanceRamps on the registers.
    void AdvanceRamps() noexcept {
        if (settled == kAllSettled)
            return;
        for (int r = 0; r < kRamps; ++r) {
            if ((settled & (1u << r)) != 0)
                continue;
            if (StepRamp(value[r], Load(ramps[r]->target), Load(ramps[r]->step)))
                settled |= 1u << r;
        }
    }
    // VoiceGroup after the oscillators: returns the filter's output.
    template <int Type> F4 Voice() noexcept {
        AdvanceRamps();
        noiseSample = NoiseStep(noiseState);
        oscMix = (oscMix + value[kNoise] * noiseSample) * mixGain;
        return FilterStep(Type, oscMix, value[kCutoff], value[kResonance], value[kDrive], filter);
    }

    Group& g;
    PalvioTG::Ramp* const ramps[kRamps];
    const int type;
    F4 value[kRamps];
    uint32_t settled;
    I4 phase[4];
    F4 oscMix, noiseSample, mixGain;
    U4 noiseState;
    FilterRegs filter{};
};

// The plain oscillator and voice kernels over a run of samples of one group, its state in
// registers from the first sample to the last; each sample computes what PlainGroup and
// VoiceGroup compute.
template <int Type>
void RunGroupSamples(const Context& ctx, Group& g, int frames, float* left, float* right) noexcept {
    RunState st(g, Type);
    const uint32_t mask = g.activeMask;
    const M4 active = LaneMask(mask);
    for (int i = 0; i < frames; ++i) {
        F4 out[4];
        for (int k = 0; k < 4; ++k) {
            const I4 old = st.phase[k];
            const I4 moved = WrapSub(old, Load(g.vcoIncrement[k]));
            st.phase[k] = Select(active, moved, old);
            const bool heard = Any(active & (st.value[RunState::kLevel + k] != 0.0f));
            if (ctx.waveform[k] == kWavePCM)
                out[k] = PcmAhead(g, k) ? Splat(0.0f) : Pcm4(ctx, g, k, mask, heard);
            else if (!heard)
                out[k] = Splat(0.0f);
            else
                out[k] = AnalogWave4(ctx.waveform[k], g, k, moved);
        }
        const F4* level = &st.value[RunState::kLevel];
        st.oscMix =
            Select(active,
                   ((level[3] * out[3] + level[2] * out[2]) + (level[1] * out[1] + level[0] * out[0])) * 0.5f,
                   st.oscMix);
        const F4 y = st.Voice<Type>();
        left[i] = Sum(Splat(0.0f) + y * st.value[RunState::kGainLeft]);
        right[i] = Sum(Splat(0.0f) + y * st.value[RunState::kGainRight]);
    }
    st.StoreBack();
}

// The next `count` (up to four) PCM samples of VCO k of one lane, sample j in element j,
// its position moved on by as many steps; with fetch false only the position moves. The
// samples do not depend on the level, so they can be formed before the levels ramp.
inline F4 PcmSamples(const Context& ctx, Group& g, int k, int lane, int count, bool fetch) noexcept {
    const int16_t* d = ctx.pcm[k];
    const uint32_t frames = ctx.pcmFrames[k];
    F4 out = Splat(0.0f);
    if (d == nullptr || frames < 2)
        return out;
    for (int j = 0; j < count; ++j) {
        int32_t a = 0, b = 0, r = 0;
        if (fetch) {
            PcmLane<true>(d, frames, g, k, lane, a, b, r);
            out[j] = float(a + (((b - a) * r) >> 13)) * kPcmScale;
        } else {
            PcmLane<false>(d, frames, g, k, lane, a, b, r);
        }
    }
    return out;
}

// RunGroupSamples for a group with one active lane: that lane's waveforms and PCM samples
// are formed four samples at a time (sample j of the four in element j). Its phase steps
// are exact integer steps and the waveform depends on the phase and on shape values that
// hold through the run; the other lanes keep their mix, so only this lane's is formed.
// Four samples' outputs are summed side by side, in the same order.
template <int Type>
void RunLoneLane(const Context& ctx, Group& g, int frames, float* left, float* right) noexcept {
    RunState st(g, Type);
    const int lane = __builtin_ctz(g.activeMask);
    const M4 active = LaneMask(g.activeMask);

    // The lane's waveforms of VCO k for the next `count` samples (up to four); its phase
    // moves on by `count` steps.
    auto waves = [&](int count, F4(&wave)[4]) {
        const I4 steps{1, 2, 3, 4};
        for (int k = 0; k < 4; ++k) {
            const int32_t from = st.phase[k][lane];
            const I4 at = WrapSub(Splat(from), reinterpret_cast<I4>(reinterpret_cast<U4>(steps) *
                                                                    uint32_t(g.vcoIncrement[k][lane])));
            st.phase[k][lane] = at[count - 1];
            // A level settled at 0 is unheard through the four samples.
            const bool unheard = (st.settled & (1u << (RunState::kLevel + k))) != 0 &&
                                 st.value[RunState::kLevel + k][lane] == 0.0f;
            if (ctx.waveform[k] == kWavePCM)
                wave[k] = PcmAhead(g, k) ? Splat(0.0f) : PcmSamples(ctx, g, k, lane, count, !unheard);
            else if (unheard)
                wave[k] = Splat(0.0f);
            else
                wave[k] = AnalogWaveOf(ctx.waveform[k], Splat(g.vcoEdge[k][lane]),
                                       Splat(g.vcoTriShape[k][lane]), Splat(g.vcoPulseWidth[k][lane]), at);
        }
    };
    auto store = [&](int i, int count, const F4(&outL)[4], const F4(&outR)[4]) {
        const F4 sumL = Sums(outL[0], outL[1], outL[2], outL[3]);
        const F4 sumR = Sums(outR[0], outR[1], outR[2], outR[3]);
        for (int j = 0; j < count; ++j) {
            left[i + j] = sumL[j];
            right[i + j] = sumR[j];
        }
    };

    int i = 0;
    // While a ramp moves: the ramps step sample by sample and the mix takes each sample's
    // levels.
    for (; i < frames && st.settled != RunState::kAllSettled; i += 4) {
        const int count = frames - i < 4 ? frames - i : 4;
        F4 wave[4];
        waves(count, wave);
        F4 outL[4] = {}, outR[4] = {};
        for (int j = 0; j < count; ++j) {
            F4 out[4];
            for (int k = 0; k < 4; ++k)
                out[k] = Select(st.value[RunState::kLevel + k] == 0.0f, Splat(0.0f), Splat(wave[k][j]));
            const F4* level = &st.value[RunState::kLevel];
            st.oscMix = Select(
                active,
                ((level[3] * out[3] + level[2] * out[2]) + (level[1] * out[1] + level[0] * out[0])) * 0.5f,
                st.oscMix);
            const F4 y = st.Voice<Type>();
            outL[j] = Splat(0.0f) + y * st.value[RunState::kGainLeft];
            outR[j] = Splat(0.0f) + y * st.value[RunState::kGainRight];
        }
        store(i, count, outL, outR);
    }

    // Every ramp settled: levels, cutoff, resonance, drive, gains and noise level hold to
    // the end of the run, so the lane's mix of four samples forms at once.
    const F4 f = st.value[RunState::kCutoff];
    const F4 q = st.value[RunState::kResonance];
    const F4 drive = st.value[RunState::kDrive];
    const F4 noiseLevel = st.value[RunState::kNoise];
    const F4 gainL = st.value[RunState::kGainLeft];
    const F4 gainR = st.value[RunState::kGainRight];
    F4 term[4];
    for (; i < frames; i += 4) {
        const int count = frames - i < 4 ? frames - i : 4;
        F4 wave[4];
        waves(count, wave);
        for (int k = 0; k < 4; ++k) {
            const float level = st.value[RunState::kLevel + k][lane];
            term[k] = Splat(level) * (level == 0.0f ? Splat(0.0f) : wave[k]);
        }
        const F4 mix = ((term[3] + term[2]) + (term[1] + term[0])) * 0.5f;
        F4 outL[4] = {}, outR[4] = {};
        auto sample = [&](int j) {
            st.noiseSample = NoiseStep(st.noiseState);
            st.oscMix = (Select(active, Splat(mix[j]), st.oscMix) + noiseLevel * st.noiseSample) * st.mixGain;
            const F4 y = FilterStep(Type, st.oscMix, f, q, drive, st.filter);
            outL[j] = Splat(0.0f) + y * gainL;
            outR[j] = Splat(0.0f) + y * gainR;
        };
        if (count == 4) {
            sample(0);
            sample(1);
            sample(2);
            sample(3);
        } else {
            for (int j = 0; j < count; ++j)
                sample(j);
        }
        store(i, count, outL, outR);
    }
    st.StoreBack();
}

template <int Type>
void RunGroup(const Context& ctx, Group& g, int frames, float* left, float* right) noexcept {
    const uint32_t mask = g.activeMask;
    if (mask != 0 && (mask & (mask - 1)) == 0)
        RunLoneLane<Type>(ctx, g, frames, left, right);
    else
        RunGroupSamples<Type>(ctx, g, frames, left, right);
}

#if defined(__x86_64__)
// Two voice groups side by side in eight-lane AVX2 registers: lanes 0-3 hold the first
// group, 4-7 the second. Every lane runs the four-lane kernels' arithmetic in the same
// order (no fused multiply-adds), so each group comes out bit for bit as the four-lane
// kernels leave it; a pair is half the instructions of two groups and its two filter
// chains overlap.
#define PALVIO_AVX2 __attribute__((target("avx2"))) inline
// The per-sample steps of a pair, inlined into the runs so that their registers stay there.
#define PALVIO_AVX2_STEP __attribute__((target("avx2"), always_inline)) inline

using namespace velmar::sorvik::plugin::synth::lane8;

PALVIO_AVX2 F8 Join(F4 a, F4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
PALVIO_AVX2 I8 Join(I4 a, I4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}

// A field of both groups in one register, and back.
#define PAIR_F(field) Load2<F8>(a.field, b.field)
#define PAIR_I(field) Load2<I8>(a.field, b.field)
#define PAIR_U(field) Load2<U8>(reinterpret_cast<const uint32_t*>(a.field), reinterpret_cast<const uint32_t*>(b.field))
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

using L4 = int64_t __attribute__((vector_size(32)));

// A group's PCM VCO as the AVX2 fetch reads it: its buffer (at least two frames), active
// lanes and zones in 64-bit lanes. It holds while no control update or event intervenes.
struct PcmZones {
    const int16_t* d;
    uint32_t frames;
    L4 active, loopStart, end, attackStep, loopStep;
};

// Whether PCM VCO k of a group steps here: it has a buffer and did not move ahead.
inline bool PcmSteps(const Context& ctx, const Group& g, int k) noexcept {
    return ctx.waveform[k] == kWavePCM && ctx.pcm[k] != nullptr && ctx.pcmFrames[k] >= 2 && !PcmAhead(g, k);
}

PALVIO_AVX2 PcmZones ZonesOf(const Context& ctx, const Group& g, int k, uint32_t mask) noexcept {
    PcmZones z;
    z.d = ctx.pcm[k];
    z.frames = ctx.pcmFrames[k];
    const L4 bit{1, 2, 4, 8};
    z.active = (L4{mask, mask, mask, mask} & bit) != 0;
    z.loopStart = __builtin_convertvector(Load(g.pcmLoopStart[k]), L4);
    z.end = __builtin_convertvector(Load(g.pcmEnd[k]), L4);
    z.attackStep = __builtin_convertvector(Load(g.pcmStep[k]), L4);
    z.loopStep = __builtin_convertvector(Load(g.pcmLoopStep[k]), L4);
    return z;
}

// A group's four positions of VCO k, loaded and stored as 16-byte halves: a group is 16-byte
// aligned, and a 32-byte access across a cache line defeats store forwarding from the last
// sample's store.
PALVIO_AVX2 L4 LoadPositions(const Group& g, int k) noexcept {
    const int64_t* const row = g.pcmPosition[k];
    return reinterpret_cast<L4>(_mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2)), 1));
}
PALVIO_AVX2 void StorePositions(Group& g, int k, L4 position) noexcept {
    int64_t* const row = g.pcmPosition[k];
    const __m256i v = reinterpret_cast<__m256i>(position);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2), _mm256_extracti128_si256(v, 1));
}

// Pcm4 on the four positions in one register (a buffer at hand); false (nothing changed,
// Pcm4 takes the group) when an active lane is outside the buffer, steps past a whole loop,
// or holds the last sample of a zone ending at the buffer's first frame. A 32-bit gather
// reads each lane's two neighbouring samples at once.
PALVIO_AVX2_STEP bool PcmStepAvx2(const PcmZones& z, L4& position, bool heard, F4& out) noexcept {
    // A logical shift (AVX2 has no arithmetic one for 64 bits): a negative position gives
    // an index past the buffer and takes the four-lane fetch.
    using UL4 = uint64_t __attribute__((vector_size(32)));
    const L4 index = reinterpret_cast<L4>(reinterpret_cast<UL4>(position) >> 13);
    const L4 next = position + (index < z.loopStart ? z.attackStep : z.loopStep);
    const L4 endPosition = z.end << 13;
    const L4 inBuffer = index <= int64_t(z.frames - 2);
    L4 stepped = next;
    L4 hold = L4{} != 0;
    I4 at = __builtin_convertvector(index, I4);
    if (_mm256_movemask_pd(reinterpret_cast<__m256d>(z.active & ~(inBuffer & (next < endPosition)))) != 0) {
        // Past the end a looped zone goes back one loop (the step is shorter than the loop);
        // one without a loop steps back and holds its last sample, read as the second of a
        // pair.
        const L4 loop = (z.end - z.loopStart) << 13;
        const L4 looped = z.end > z.loopStart;
        const L4 over = next >= endPosition;
        const L4 held = z.end < int64_t(z.frames) ? z.end : int64_t(z.frames - 1);
        const L4 overOk = looped ? next - endPosition < loop : held >= 1;
        if (_mm256_movemask_pd(reinterpret_cast<__m256d>(z.active & ~(inBuffer & (~over | overOk)))) != 0)
            return false;
        stepped = over ? (looped ? next - loop : next - z.attackStep) : next;
        hold = over & ~looped;
        at = __builtin_convertvector(hold, M4) ? __builtin_convertvector(held, I4) - 1 : at;
    }
    const L4 from = position;
    position = z.active ? stepped : position;
    if (!heard) {
        out = Splat(0.0f);
        return true;
    }
    // Inactive lanes read the buffer's first two samples and give 0.
    const M4 on = __builtin_convertvector(z.active, M4);
    const I4 pair = reinterpret_cast<I4>(
        _mm_i32gather_epi32(reinterpret_cast<const int*>(z.d), reinterpret_cast<__m128i>(on & at), 2));
    const I4 to = pair >> 16;
    const I4 first =
        __builtin_convertvector(hold, M4) ? to : reinterpret_cast<I4>(reinterpret_cast<U4>(pair) << 16) >> 16;
    const I4 r = __builtin_convertvector(from & 0x1FFF, I4);
    const I4 s = on & (first + (((to - first) * r) >> 13));
    out = ToFloat(s) * kPcmScale;
    return true;
}

// PCM VCO k of a group from its zones and positions in registers (when it steps): the AVX2
// step, or Pcm4 on the group (the positions go through memory) where that step declines.
PALVIO_AVX2_STEP F4 PcmOf(const Context& ctx, Group& g, int k, uint32_t mask, bool heard, bool steps,
                     const PcmZones& z, L4& position) noexcept {
    F4 out = Splat(0.0f);
    if (!steps || PcmStepAvx2(z, position, heard, out))
        return out;
    StorePositions(g, k, position);
    out = Pcm4(ctx, g, k, mask, heard);
    position = LoadPositions(g, k);
    return out;
}

// What a pair of groups carries from one sample to the next besides its ramps and PCM
// positions: phases, mix, noise and the filter's state, one register per field (only the
// filter type's own state is used; phases with the oscillators).
struct PairRegs {
    I8 phase[4];
    F8 oscMix, noiseSample;
    U8 noiseState;
    F8 band, low, pole3, pole4;
    F8 sr4[4];
    F8 vq40[2];
};

// A pair's PCM VCO whose stepping lanes all lie inside 32 bits: the positions of both
// groups in one register, less 2^31 so that signed comparisons order them as unsigned ones,
// with the zones beside them (lanes 0-3 the first group, 4-7 the second; lanes that do not
// step are inactive here and keep their positions in PairPcm::position).
struct PcmPair {
    I8 position, active, loopStart, attackStep, loopStep, end, last;
};

// The zones and positions of a pair's PCM VCOs that step (bit 4 h + k of `steps` for VCO k
// of group h), apart from PairRegs so that the compiler keeps those in registers. A VCO with
// bit k of `narrow` steps both groups' positions in PcmPair form, the others in `position`.
// Bit k of `idle` marks an analog VCO unheard in both groups through the run: it gives 0 and
// its phases move when the pair is stored. Bit 4 h + k of `heard` marks VCO k of group h
// heard through the run.
struct PairPcm {
    uint32_t steps, narrow, idle, heard;
    PcmZones zones[2][4];
    L4 position[2][4];
    PcmPair pair[4];
};

constexpr int32_t kBias = INT32_MIN;

// A pair's ramps through a run in which every ramp of both groups sits settled (no ramp
// moves until a control update aims them, and an update ends the run): their values, the
// filter's coefficients made from them and the VCOs heard, taken once for the run. Each
// value is the same expression the samples would form, so the samples round as before.
struct PairHeld {
    M8 active;
    M4 activeA, activeB;
    uint32_t heard; // bit 4 h + k: VCO k of group h is not unheard
    F8 level[4], noise, mixGain, drive, gainLeft, gainRight;
    F8 twoQ, twoF, ca, c; // SVF
    F8 gain, kq;          // SR4 (3.6 q), VQ40 (3 q)
};

// The filter's coefficients of cutoff f and resonance q into `h`, as a sample forms them.
template <int Type> PALVIO_AVX2_STEP void PairCoefficients(F8 f, F8 q, PairHeld& h) noexcept {
    h.twoQ = 2.0f * q;
    h.twoF = 2.0f * f;
    h.ca = Min8(2.6664f * f, Splat8(1.0f));
    h.c = (1.0f - h.ca) + Max8(0.5f - f, Splat8(0.0f)) * f;
    h.gain = 1.0f - f;
    h.kq = Type == PalvioKernels::kFilterSR4 ? 3.6f * q : 3.0f * q;
}

// Whether a group's stepping lanes fit PcmPair: every position from 0 up to below its zone's
// end, the loop's step not negative, and the end plus the larger step below 2^32, so that
// no step overflows 32 bits.
PALVIO_AVX2 bool FitsPair(const PcmZones& z, L4 position) noexcept {
    const L4 endPosition = z.end << 13;
    const L4 step = z.attackStep > z.loopStep ? z.attackStep : z.loopStep;
    const L4 bad = (position < 0) | (position >= endPosition) | (z.loopStep < 0) |
                   (endPosition + step >= (int64_t(1) << 32));
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(z.active & bad)) == 0;
}

// The low halves of four 64-bit lanes.
PALVIO_AVX2 I4 Narrow(L4 v) noexcept {
    const __m256i low = _mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(v), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    return reinterpret_cast<I4>(_mm256_castsi256_si128(low));
}

// Half h of the pair's positions as 64-bit lanes, the lanes that do not step as `wide` has them.
PALVIO_AVX2 L4 Widen(const PcmPair& p, int h, L4 wide) noexcept {
    const I8 unbiased = p.position ^ kBias;
    const I4 half = h == 0 ? __builtin_shufflevector(unbiased, unbiased, 0, 1, 2, 3)
                           : __builtin_shufflevector(unbiased, unbiased, 4, 5, 6, 7);
    const L4 position = __builtin_convertvector(reinterpret_cast<U4>(half), L4);
    const I4 on = h == 0 ? __builtin_shufflevector(p.active, p.active, 0, 1, 2, 3)
                         : __builtin_shufflevector(p.active, p.active, 4, 5, 6, 7);
    return __builtin_convertvector(on, L4) ? position : wide;
}

// Packs PCM VCO k of a pair into PcmPair form; false when a stepping group does not fit.
PALVIO_AVX2 bool PackPair(const Context& ctx, PairPcm& pcm, int k) noexcept {
    I4 position[2], active[2], loopStart[2], attackStep[2], loopStep[2], end[2];
    for (int h = 0; h < 2; ++h) {
        const PcmZones& z = pcm.zones[h][k];
        const bool steps = (pcm.steps & (1u << (4 * h + k))) != 0;
        if (steps && !FitsPair(z, pcm.position[h][k]))
            return false;
        position[h] = steps ? Narrow(pcm.position[h][k]) : Splat(0);
        active[h] = steps ? Narrow(z.active) : Splat(0);
        loopStart[h] = steps ? Narrow(z.loopStart < (int64_t(1) << 30) ? z.loopStart : int64_t(1) << 30) : Splat(0);
        attackStep[h] = steps ? Narrow(z.attackStep) : Splat(0);
        loopStep[h] = steps ? Narrow(z.loopStep) : Splat(0);
        end[h] = steps ? Narrow(z.end << 13) : Splat(0);
    }
    PcmPair& p = pcm.pair[k];
    p.position = Join(position[0], position[1]) ^ kBias;
    p.active = Join(active[0], active[1]);
    p.loopStart = Join(loopStart[0], loopStart[1]);
    p.attackStep = Join(attackStep[0], attackStep[1]);
    p.loopStep = Join(loopStep[0], loopStep[1]);
    p.end = Join(end[0], end[1]) ^ kBias;
    const uint32_t last = ctx.pcmFrames[k] - 2;
    p.last = Splat8(int32_t(last < (1u << 30) ? last : 1u << 30));
    return true;
}

// The stepping groups' positions of PCM VCO k back from PcmPair form into `position`.
PALVIO_AVX2 void UnpackPair(PairPcm& pcm, int k) noexcept {
    for (int h = 0; h < 2; ++h)
        if ((pcm.steps & (1u << (4 * h + k))) != 0)
            pcm.position[h][k] = Widen(pcm.pair[k], h, pcm.position[h][k]);
}

// PcmStepAvx2 on both groups of a pair in PcmPair form, while every stepping lane stays
// inside its buffer and below its zone's end; false (nothing changed) otherwise. Groups
// unheard give 0.
PALVIO_AVX2_STEP bool PcmPairStep(const int16_t* d, PcmPair& p, bool heardA, bool heardB, F8& out) noexcept {
    const I8 from = p.position;
    const I8 index = reinterpret_cast<I8>(reinterpret_cast<U8>(from ^ kBias) >> 13);
    // Unsigned: the sum of biased positions wraps past 2^31.
    const I8 next = reinterpret_cast<I8>(reinterpret_cast<U8>(from) +
                                         reinterpret_cast<U8>(index < p.loopStart ? p.attackStep : p.loopStep));
    if (Any8(p.active & ~((index <= p.last) & (next < p.end))))
        return false;
    // Lanes that do not step are left out when the positions are unpacked.
    p.position = next;
    if (!heardA && !heardB) {
        out = Splat8(0.0f);
        return true;
    }
    // Inactive lanes read the buffer's first two samples and give 0.
    const I8 pair = reinterpret_cast<I8>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(d), reinterpret_cast<__m256i>(p.active & index), 2));
    const I8 to = pair >> 16;
    const I8 first = reinterpret_cast<I8>(reinterpret_cast<U8>(pair) << 16) >> 16;
    const I8 s = p.active & (first + (((to - first) * (from & 0x1FFF)) >> 13));
    const F8 value = ToFloat8(s) * kPcmScale;
    out = LaneMask8(heardA ? 0u : 15u, heardB ? 0u : 15u) ? Splat8(0.0f) : value;
    return true;
}

// True when an active lane of VCO k of a group sits above 0 and is aimed above 0: a ramp
// steps towards its target and stops there, so the lane stays above 0 through the run.
inline bool HeardThroughRun(const Group& g, int k) noexcept {
    const PalvioTG::Ramp& level = g.vcoLevel[k];
    for (uint32_t m = g.activeMask & 15u; m != 0; m &= m - 1) {
        const int lane = __builtin_ctz(m);
        if (level.value[lane] > 0.0f && level.target[lane] > 0.0f)
            return true;
    }
    return false;
}

// Loads a pair's registers for `samples` samples; over a few samples or more its PCM VCOs
// take the 32-bit pair step where they fit, and analog VCOs unheard in both groups idle.
PALVIO_AVX2 void LoadPair(const Context& ctx, bool oscillators, const Group& a, const Group& b, PairRegs& r,
                          PairPcm& pcm, int samples) noexcept {
    constexpr int kNarrowFrom = 4;
    const int type = ctx.filterType;
    pcm.steps = 0;
    pcm.narrow = 0;
    pcm.idle = 0;
    pcm.heard = 0;
    if (oscillators)
        for (int k = 0; k < 4; ++k) {
            r.phase[k] = PAIR_I(vcoPhase[k]);
            if (samples >= kNarrowFrom)
                pcm.heard |= (HeardThroughRun(a, k) ? 1u << k : 0u) | (HeardThroughRun(b, k) ? 16u << k : 0u);
            if (ctx.waveform[k] != kWavePCM) {
                if (samples >= kNarrowFrom && PalvioKernels::UnheardThroughRun(a, k) &&
                    PalvioKernels::UnheardThroughRun(b, k))
                    pcm.idle |= 1u << k;
                continue;
            }
            const Group* const pair[2] = {&a, &b};
            for (int h = 0; h < 2; ++h) {
                const Group& g = *pair[h];
                if (!PcmSteps(ctx, g, k))
                    continue;
                pcm.steps |= 1u << (4 * h + k);
                pcm.zones[h][k] = ZonesOf(ctx, g, k, g.activeMask);
                pcm.position[h][k] = LoadPositions(g, k);
            }
            if (samples >= kNarrowFrom && (pcm.steps & (0x11u << k)) != 0 && PackPair(ctx, pcm, k))
                pcm.narrow |= 1u << k;
        }
    r.oscMix = PAIR_F(oscMix);
    r.noiseSample = PAIR_F(noiseSample);
    r.noiseState = Load2<U8>(a.noiseState, b.noiseState);
    if (type == PalvioKernels::kFilterSR4) {
        r.band = PAIR_F(svfBand);
        for (int i = 0; i < 4; ++i)
            r.sr4[i] = PAIR_F(sr4Stage[i]);
    } else if (type == PalvioKernels::kFilterVQ40) {
        r.vq40[0] = PAIR_F(vq40Stage[0]);
        r.vq40[1] = PAIR_F(vq40Stage[1]);
    } else {
        r.band = PAIR_F(svfBand);
        r.low = PAIR_F(svfLow);
        r.pole3 = PAIR_F(pole3);
        r.pole4 = PAIR_F(pole4);
    }
}

// Stores a pair's registers after `samples` samples; the phases of PCM and idle VCOs, which
// the samples leave alone, move on by as many steps at once (the step holds through a run).
PALVIO_AVX2 void StorePair(const Context& ctx, bool oscillators, Group& a, Group& b, PairRegs& r,
                           PairPcm& pcm, int samples) noexcept {
    const int type = ctx.filterType;
    if (oscillators)
        for (int k = 0; k < 4; ++k) {
            if (ctx.waveform[k] == kWavePCM || (pcm.idle & (1u << k)) != 0) {
                const U8 moved = reinterpret_cast<U8>(r.phase[k]) - PAIR_U(vcoIncrement[k]) * uint32_t(samples);
                r.phase[k] = LaneMask8(a.activeMask, b.activeMask) ? reinterpret_cast<I8>(moved) : r.phase[k];
            }
            if ((pcm.narrow & (1u << k)) != 0)
                UnpackPair(pcm, k);
            PAIR_STORE(vcoPhase[k], r.phase[k]);
            if ((pcm.steps & (1u << k)) != 0)
                StorePositions(a, k, pcm.position[0][k]);
            if ((pcm.steps & (16u << k)) != 0)
                StorePositions(b, k, pcm.position[1][k]);
        }
    PAIR_STORE(oscMix, r.oscMix);
    PAIR_STORE(noiseSample, r.noiseSample);
    Store2(a.noiseState, b.noiseState, r.noiseState);
    if (type == PalvioKernels::kFilterSR4) {
        for (int i = 0; i < 4; ++i)
            PAIR_STORE(sr4Stage[i], r.sr4[i]);
    } else if (type == PalvioKernels::kFilterVQ40) {
        PAIR_STORE(vq40Stage[0], r.vq40[0]);
        PAIR_STORE(vq40Stage[1], r.vq40[1]);
    } else {
        PAIR_STORE(svfBand, r.band);
        PAIR_STORE(svfLow, r.low);
        PAIR_STORE(pole3, r.pole3);
        PAIR_STORE(pole4, r.pole4);
    }
}

// PlainGroup on two groups, their phases and mix in registers (with Held, the ramps'
// values and the VCOs heard from `held`). With `mixTo` the sample's mix goes there and
// the active lanes take it into r.oscMix just before the pair's voices run.
// Bit k of `mirrors` (k 2 or 3) marks a PCM VCO that plays exactly what VCO k - 2 plays
// (see Mirrors): it takes that VCO's output.
template <bool Held = false>
PALVIO_AVX2_STEP void PlainPair(const Context& ctx, Group& a, Group& b, PairRegs& r, PairPcm& pcm,
                                const PairHeld* held = nullptr, F8* mixTo = nullptr,
                                uint32_t mirrors = 0) noexcept {
    const uint32_t maskA = a.activeMask;
    const uint32_t maskB = b.activeMask;
    const M4 activeA = Held ? held->activeA : LaneMask(maskA);
    const M4 activeB = Held ? held->activeB : LaneMask(maskB);
    const M8 active = Held ? held->active : LaneMask8(maskA, maskB);
    F8 out[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        if (ctx.waveform[k] == kWavePCM) {
            if (k >= 2 && (mirrors & (1u << k)) != 0) {
                out[k] = out[k - 2];
                continue;
            }
            // Its phases move on when the pair is stored; a group whose VCO does not step
            // gets 0, one whose VCO is unheard only moves the positions.
            const bool stepsA = (pcm.steps & (1u << k)) != 0;
            const bool stepsB = (pcm.steps & (16u << k)) != 0;
            if (!stepsA && !stepsB) {
                out[k] = Splat8(0.0f);
                continue;
            }
            const bool heardA = stepsA && ((pcm.heard & (1u << k)) != 0 ||
                                           (Held ? (held->heard & (1u << k)) != 0 : !Unheard(a, k, activeA)));
            const bool heardB =
                stepsB && ((pcm.heard & (16u << k)) != 0 ||
                           (Held ? (held->heard & (16u << k)) != 0 : !Unheard(b, k, activeB)));
            if ((pcm.narrow & (1u << k)) != 0) {
                if (PcmPairStep(ctx.pcm[k], pcm.pair[k], heardA, heardB, out[k]))
                    continue;
                // A lane at its zone's end or outside the buffer: this sample as the
                // groups' own steps take it, then on in PcmPair form if the pair still fits.
                UnpackPair(pcm, k);
                pcm.narrow &= ~(1u << k);
                out[k] = Join(PcmOf(ctx, a, k, maskA, heardA, stepsA, pcm.zones[0][k], pcm.position[0][k]),
                              PcmOf(ctx, b, k, maskB, heardB, stepsB, pcm.zones[1][k], pcm.position[1][k]));
                if (PackPair(ctx, pcm, k))
                    pcm.narrow |= 1u << k;
                continue;
            }
            out[k] = Join(PcmOf(ctx, a, k, maskA, heardA, stepsA, pcm.zones[0][k], pcm.position[0][k]),
                          PcmOf(ctx, b, k, maskB, heardB, stepsB, pcm.zones[1][k], pcm.position[1][k]));
            continue;
        }
        if ((pcm.idle & (1u << k)) != 0) {
            out[k] = Splat8(0.0f);
            continue;
        }
        const I8 old = r.phase[k];
        const I8 phase = reinterpret_cast<I8>(reinterpret_cast<U8>(old) - PAIR_I(vcoIncrement[k]));
        r.phase[k] = active ? phase : old;
        // A group whose VCO is unheard gets 0 there, as in the four-lane kernel.
        const bool unheardA =
            (pcm.heard & (1u << k)) == 0 && (Held ? (held->heard & (1u << k)) == 0 : Unheard(a, k, activeA));
        const bool unheardB = (pcm.heard & (16u << k)) == 0 &&
                              (Held ? (held->heard & (16u << k)) == 0 : Unheard(b, k, activeB));
        if (unheardA && unheardB) {
            out[k] = Splat8(0.0f);
            continue;
        }
        const F8 wave = AnalogWave8(ctx.waveform[k], a, b, k, phase);
        const M8 zero = LaneMask8(unheardA ? 15u : 0u, unheardB ? 15u : 0u);
        out[k] = zero ? Splat8(0.0f) : wave;
    }
#define PAIR_LEVEL(k) (Held ? held->level[k] : PAIR_F(vcoLevel[k].value))
    const F8 mix = ((PAIR_LEVEL(3) * out[3] + PAIR_LEVEL(2) * out[2]) +
                    (PAIR_LEVEL(1) * out[1] + PAIR_LEVEL(0) * out[0])) *
                   0.5f;
#undef PAIR_LEVEL
    if (mixTo != nullptr)
        *mixTo = mix;
    else
        r.oscMix = active ? mix : r.oscMix;
}

// VoiceGroup on two groups, their noise, mix and filter state in registers: the first
// group's panned output is added to the sums before the second's, as the four-lane kernel
// adds them group by group.
template <int Type, bool Held = false>
PALVIO_AVX2_STEP void VoicePair(Group& a, Group& b, PairRegs& r, F4& sumL, F4& sumR,
                                const PairHeld* held = nullptr) noexcept {
    if (!Held) {
        AdvanceRamps(a);
        AdvanceRamps(b);
    }

    const M8 bit = reinterpret_cast<M8>(r.noiseState & 0x40000000u) != 0;
    r.noiseState = (r.noiseState << 1) ^ reinterpret_cast<U8>(bit ? Splat8(0) : Splat8(0x20C9));
    const F8 noise = bit ? Splat8(-0.5f) : Splat8(0.5f);
    r.noiseSample = noise;
    const F8 m = (r.oscMix + (Held ? held->noise : PAIR_F(noiseLevel.value)) * noise) *
                 (Held ? held->mixGain : PAIR_F(mixGain));
    r.oscMix = m;

    // The filter's coefficients: held for the run, or formed from this sample's ramps.
    PairHeld now;
    if (!Held)
        PairCoefficients<Type>(PAIR_F(cutoff.value), PAIR_F(resonance.value), now);
    const PairHeld& co = Held ? *held : now;
    F8 out;
    if (Type == PalvioKernels::kFilterSR4) {
        const F8 gain = co.gain;
        const F8 k = co.kq + 0.39f * r.band;
        const F8 u = Saturate8(m - k * r.sr4[3]);
        r.sr4[0] += gain * (u - r.sr4[0]);
        r.sr4[1] += gain * (r.sr4[0] - r.sr4[1]);
        r.sr4[2] += gain * (r.sr4[1] - r.sr4[2]);
        r.sr4[3] += gain * (r.sr4[2] - r.sr4[3]);
        out = r.sr4[3];
    } else if (Type == PalvioKernels::kFilterVQ40) {
        const F8 gain = co.gain;
        const F8 u = Saturate8(2.0f * m - co.kq * r.vq40[1]);
        r.vq40[0] += gain * (u - r.vq40[0]);
        r.vq40[1] += gain * (r.vq40[0] - r.vq40[1]);
        out = r.vq40[1];
    } else {
        const F8 x = m * (Held ? held->drive : PAIR_F(filterDrive.value));
        const F8 A = r.band;
        const F8 B = r.low;
        const F8 hp = Clamp8(x - B - co.twoQ * A, -1.0f, 1.0f);
        const F8 a2 = Clamp8(A + co.twoF * hp, -1.0f, 1.0f);
        const F8 b2 = Clamp8(B + co.twoF * a2, -1.0f, 1.0f);
        const F8 ca = co.ca;
        const F8 c = co.c;
        const F8 c2 = ca * b2 + c * r.pole3;
        const F8 d2 = c * r.pole4 + ca * c2;
        out = Type == 0 ? b2 : (Type == 1 ? d2 : (Type == 2 ? hp : a2));
        r.band = a2;
        r.low = b2;
        r.pole3 = c2;
        r.pole4 = d2;
    }
    const F8 left = out * (Held ? held->gainLeft : PAIR_F(gainLeft.value));
    const F8 right = out * (Held ? held->gainRight : PAIR_F(gainRight.value));
    sumL += Low(left);
    sumL += High(left);
    sumR += Low(right);
    sumR += High(right);
}

PALVIO_AVX2 bool SameLanes(L4 x, L4 y) noexcept {
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(x != y)) == 0;
}
PALVIO_AVX2 bool SameLanes(I8 x, I8 y) noexcept {
    return !Any8(x != y);
}

// Whether PCM VCO k of a pair (2 or 3) plays exactly what VCO k - 2 plays through the held
// samples: the same buffer, both heard or unheard alike in each group, and the same zones
// and positions in every stepping group. Stepped alike, the two stay equal sample by sample
// (a doubled oscillator), so the second needs no fetch of its own.
PALVIO_AVX2 bool Mirrors(const Context& ctx, const PairPcm& pcm, const PairHeld& held, int k) noexcept {
    const int j = k - 2;
    if (ctx.waveform[k] != kWavePCM || ctx.waveform[j] != kWavePCM || ctx.pcm[k] != ctx.pcm[j] ||
        ctx.pcmFrames[k] != ctx.pcmFrames[j])
        return false;
    const uint32_t steps = (pcm.steps >> k) & 0x11u;
    if (steps == 0 || steps != ((pcm.steps >> j) & 0x11u) ||
        ((pcm.narrow >> k) & 1u) != ((pcm.narrow >> j) & 1u))
        return false;
    if ((((pcm.heard | held.heard) >> k) & 0x11u) != (((pcm.heard | held.heard) >> j) & 0x11u))
        return false;
    for (int h = 0; h < 2; ++h) {
        if ((steps & (1u << (4 * h))) == 0)
            continue;
        const PcmZones& x = pcm.zones[h][k];
        const PcmZones& y = pcm.zones[h][j];
        if (x.d != y.d || x.frames != y.frames || !SameLanes(x.active, y.active) ||
            !SameLanes(x.loopStart, y.loopStart) || !SameLanes(x.end, y.end) ||
            !SameLanes(x.attackStep, y.attackStep) || !SameLanes(x.loopStep, y.loopStep) ||
            !SameLanes(pcm.position[h][k], pcm.position[h][j]))
            return false;
    }
    if ((pcm.narrow & (1u << k)) != 0) {
        const PcmPair& x = pcm.pair[k];
        const PcmPair& y = pcm.pair[j];
        if (!SameLanes(x.position, y.position) || !SameLanes(x.active, y.active) ||
            !SameLanes(x.loopStart, y.loopStart) || !SameLanes(x.attackStep, y.attackStep) ||
            !SameLanes(x.loopStep, y.loopStep) || !SameLanes(x.end, y.end) || !SameLanes(x.last, y.last))
            return false;
    }
    return true;
}

// A mirroring VCO k takes the PCM state VCO k - 2 reached.
PALVIO_AVX2 void CopyMirror(PairPcm& pcm, int k) noexcept {
    const int j = k - 2;
    pcm.pair[k] = pcm.pair[j];
    pcm.position[0][k] = pcm.position[0][j];
    pcm.position[1][k] = pcm.position[1][j];
    pcm.narrow = (pcm.narrow & ~(1u << k)) | (((pcm.narrow >> j) & 1u) << k);
}

// Whether every ramp of a group is settled.
inline bool Settled(const Group& g) noexcept {
    return g.settledRamps == kAllRampsSettled;
}

// A pair's PairHeld, its ramps all settled.
template <int Type> PALVIO_AVX2 void HoldPair(const Group& a, const Group& b, PairHeld& h) noexcept {
    h.activeA = LaneMask(a.activeMask);
    h.activeB = LaneMask(b.activeMask);
    h.active = LaneMask8(a.activeMask, b.activeMask);
    h.heard = 0;
    for (int k = 0; k < 4; ++k) {
        h.level[k] = PAIR_F(vcoLevel[k].value);
        h.heard |= (Unheard(a, k, h.activeA) ? 0u : 1u << k) | (Unheard(b, k, h.activeB) ? 0u : 16u << k);
    }
    h.noise = PAIR_F(noiseLevel.value);
    h.mixGain = PAIR_F(mixGain);
    h.drive = PAIR_F(filterDrive.value);
    h.gainLeft = PAIR_F(gainLeft.value);
    h.gainRight = PAIR_F(gainRight.value);
    PairCoefficients<Type>(PAIR_F(cutoff.value), PAIR_F(resonance.value), h);
}

#undef PAIR_F
#undef PAIR_I
#undef PAIR_U
#undef PAIR_STORE

// The voice kernel (after the plain oscillator kernel when WithOscillators) on the
// sounding groups two by two, in order, and on one left over at the end.
template <bool WithOscillators, int Type>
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
        PairRegs r = {};
        PairPcm pcm;
        LoadPair(ctx, WithOscillators, *waiting, g, r, pcm, 1);
        if (WithOscillators)
            PlainPair(ctx, *waiting, g, r, pcm);
        VoicePair<Type>(*waiting, g, r, sumL, sumR);
        StorePair(ctx, WithOscillators, *waiting, g, r, pcm, 1);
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

// `Pairs` pairs of groups (group[0] with group[1], ...) side by side through n samples, each
// pair's state in registers, each sample's outputs added to its sums pair by pair. Two
// pairs side by side overlap their filters' chains from sample to sample.
// The most samples RunPairs takes at once.
constexpr int kPairRunSamples = 64;

template <int Type, int Pairs>
PALVIO_AVX2 void RunPairs(const Context& context, Group* const* groups, int n, F4* sumL, F4* sumR) noexcept {
    // Local copies: the kernels' stores into the groups cannot change them, so they stay
    // in registers through the run.
    const Context ctx = context;
    Group* group[2 * Pairs];
    for (int g = 0; g < 2 * Pairs; ++g)
        group[g] = groups[g];
    // Zeroed: a filter type loads only its own state.
    PairRegs r[Pairs] = {};
    PairPcm pcm[Pairs];
    for (int p = 0; p < Pairs; ++p)
        LoadPair(ctx, true, *group[2 * p], *group[2 * p + 1], r[p], pcm[p], n);
    auto settled = [&] {
        for (int p = 0; p < Pairs; ++p)
            if (!Settled(*group[2 * p]) || !Settled(*group[2 * p + 1]))
                return false;
        return true;
    };
    // Samples step the ramps until every ramp of the pairs settled (they settle a few
    // samples after an update aims them); the rest of the run holds their values.
    int i = 0;
    if (!settled())
        for (; i < n;) {
#pragma GCC unroll 2
            for (int p = 0; p < Pairs; ++p)
                PlainPair(ctx, *group[2 * p], *group[2 * p + 1], r[p], pcm[p]);
#pragma GCC unroll 2
            for (int p = 0; p < Pairs; ++p)
                VoicePair<Type>(*group[2 * p], *group[2 * p + 1], r[p], sumL[i], sumR[i]);
            ++i;
            if (settled())
                break;
        }
    if (i < n) {
        PairHeld held[Pairs];
        for (int p = 0; p < Pairs; ++p)
            HoldPair<Type>(*group[2 * p], *group[2 * p + 1], held[p]);
        // The held samples' oscillators first, then their voices: no oscillator reads what
        // a voice leaves, and apart the fetches of many samples overlap while the filters'
        // chains run on their own. Each lane sees the same values in the same order.
        F8 mixes[Pairs][kPairRunSamples];
        uint32_t mirrors[Pairs];
        for (int p = 0; p < Pairs; ++p)
            mirrors[p] =
                (Mirrors(ctx, pcm[p], held[p], 2) ? 4u : 0u) | (Mirrors(ctx, pcm[p], held[p], 3) ? 8u : 0u);
        for (int j = i; j < n; ++j) {
#pragma GCC unroll 2
            for (int p = 0; p < Pairs; ++p)
                PlainPair<true>(ctx, *group[2 * p], *group[2 * p + 1], r[p], pcm[p], &held[p], &mixes[p][j],
                                mirrors[p]);
        }
        for (int p = 0; p < Pairs; ++p)
            for (int k = 2; k < 4; ++k)
                if ((mirrors[p] & (1u << k)) != 0)
                    CopyMirror(pcm[p], k);
        for (; i < n; ++i) {
#pragma GCC unroll 2
            for (int p = 0; p < Pairs; ++p) {
                r[p].oscMix = held[p].active ? mixes[p][i] : r[p].oscMix;
                VoicePair<Type, true>(*group[2 * p], *group[2 * p + 1], r[p], sumL[i], sumR[i], &held[p]);
            }
        }
    }
    for (int p = 0; p < Pairs; ++p)
        StorePair(ctx, true, *group[2 * p], *group[2 * p + 1], r[p], pcm[p], n);
}

// PairedKernel with the plain oscillators over `frames` samples of sounding groups, two
// pairs at a time, each pair's state in registers through up to kChunk samples. Each sample's sums take
// the pairs in order, so every sample adds the same values in the same order.
template <int Type>
PALVIO_AVX2 void PairedRun(const Context& ctx, int groups, Group* const* group, int frames, float* left,
                           float* right) noexcept {
    constexpr int kChunk = kPairRunSamples;
    F4 sumL[kChunk], sumR[kChunk];
    for (int at = 0; at < frames; at += kChunk) {
        const int n = frames - at < kChunk ? frames - at : kChunk;
        for (int i = 0; i < n; ++i)
            sumL[i] = sumR[i] = Splat(0.0f);
        int gi = 0;
        for (; gi + 3 < groups; gi += 4)
            RunPairs<Type, 2>(ctx, group + gi, n, sumL, sumR);
        if (gi + 1 < groups) {
            RunPairs<Type, 1>(ctx, group + gi, n, sumL, sumR);
            gi += 2;
        }
        if (gi < groups)
            for (int i = 0; i < n; ++i) {
                PlainGroup(ctx, *group[gi]);
                VoiceGroup(ctx, *group[gi], sumL[i], sumR[i]);
            }
        // Four samples' sums at a time, each added in Sum's order.
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            Store(&left[at + i], Sums(sumL[i], sumL[i + 1], sumL[i + 2], sumL[i + 3]));
            Store(&right[at + i], Sums(sumR[i], sumR[i + 1], sumR[i + 2], sumR[i + 3]));
        }
        for (; i < n; ++i) {
            left[at + i] = Sum(sumL[i]);
            right[at + i] = Sum(sumR[i]);
        }
    }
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
    PALVIO_BY_FILTER_TYPE(ctx.filterType, return PairedKernel<false, kType>(ctx, groups, group, left, right))
}

__attribute__((target("avx2"))) void PalvioKernels::VcoTGAvx2(const Context& ctx, int groups, Group* const* group,
                                                              float* left, float* right) noexcept {
    PALVIO_BY_FILTER_TYPE(ctx.filterType, return PairedKernel<true, kType>(ctx, groups, group, left, right))
}

__attribute__((target("avx2"))) void PalvioKernels::PairedGroupsRun(const Context& ctx, int groups,
                                                                    Group* const* group, int frames,
                                                                    float* left, float* right) noexcept {
    PALVIO_BY_FILTER_TYPE(ctx.filterType, return PairedRun<kType>(ctx, groups, group, frames, left, right))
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
void PalvioKernels::PairedGroupsRun(const Context& ctx, int groups, Group* const* group, int frames,
                                    float* left, float* right) noexcept {
    for (int i = 0; i < frames; ++i)
        VcoTGVector(ctx, groups, group, &left[i], &right[i]);
}
#endif

} // namespace velmar::sorvik::plugin::palvio

namespace velmar::sorvik::plugin::palvio {

void PalvioKernels::LoneGroupRun(const Context& ctx, Group& group, int frames, float* left,
                                 float* right) noexcept {
    PALVIO_BY_FILTER_TYPE(ctx.filterType, return RunGroup<kType>(ctx, group, frames, left, right))
}

} // namespace velmar::sorvik::plugin::palvio

#undef PALVIO_BY_FILTER_TYPE
