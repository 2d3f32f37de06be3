// The Varnel kernels written once for four lanes (synth/Lane4.h), one voice group per step:
// the wavetable oscillators of every coupling mode and the voice kernel. Each computes what
// its portable kernel computes, lane by lane in the same order, and changes state only in
// the active lanes. The render loop runs both as one pass per group (`VcoTGVector`).

#include "VarnelAUv3/VASmoothPitchTG.h"

#include "plugin/ProcessorFeatures.h"
#include "synth/Lane4.h"
#include "synth/Lane8.h"
#include "synth/Limiter35.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmar::quenrel {

namespace {

using namespace velmar::sorvik::plugin::synth::lane4;

// Advances a ramp in the lanes of `lanes`: it lands on its target once it passes it.
[[gnu::always_inline]] inline void advance(LaneRamp& r, M4 lanes) noexcept {
    const I4 active = Load(r.active);
    const M4 on = (active != 0) & lanes;
    if (!Any(on))
        return; // settled in every lane
    const F4 step = Load(r.step);
    const F4 target = Load(r.target);
    const F4 next = Load(r.current) + step;
    const M4 passed = Select(step > 0.0f, next > target, next < target);
    Store(r.current, Select(on, Select(passed, target, next), Load(r.current)));
    Store(r.active, Select(on & passed, Splat(0), active));
}

[[gnu::always_inline]] inline F4 load(const float (&lanes)[kLanes]) noexcept {
    return Load(lanes);
}

constexpr float kCycle = 2048.0f;
// What a lane without a table reads: a row of zeros.
const float kNoTable[kWaveRowLength + 1] = {};

// Wraps the lanes of `on` into the cycle as the portable kernels' wrapPhase does, a cycle
// per step, so the lanes round as they do there.
[[gnu::always_inline]] inline F4 wrap(F4 p, M4 on) noexcept {
    if (!Any(((p >= kCycle) | (p < 0.0f)) & on))
        return p;
    for (M4 high = (p >= kCycle) & on; Any(high); high = (p >= kCycle) & on)
        p = Select(high, p - kCycle, p);
    for (M4 low = (p < 0.0f) & on; Any(low); low = (p < 0.0f) & on)
        p = Select(low, p + kCycle, p);
    return p;
}

// Each lane's row of each VCO's table (a row of zeros for a lane without a table) and of the
// sync window: fixed between control updates, so a run finds them once.
struct Rows {
    const float* vco[kVcos][kLanes];
    const float* window[kVcos][kLanes];
};

[[gnu::always_inline]] inline void findRows(const VOICE_PARAM& v, const float* window, Rows& rows) noexcept {
    for (int k = 0; k < kVcos; ++k)
        for (int l = 0; l < kLanes; ++l) {
            rows.vco[k][l] = v.table[k][l] ? v.table[k][l] + v.tableRow[k][l] : kNoTable;
            rows.window[k][l] = window + v.windowRow[k][l];
        }
}

// Linear reads of one row per lane at `phase` (the portable readTable in every lane). Each
// lane's two neighbouring samples come in one eight-byte load.
[[gnu::always_inline]] inline F4 read(const float* const (&row)[kLanes], F4 phase) noexcept {
    I4 i = __builtin_convertvector(phase, I4);
    i = Select(i < 0, Splat(0), i);
    i = Select(i > 2047, Splat(2047), i);
    const F4 frac = phase - ToFloat(i);
    const float* p[kLanes];
    for (int l = 0; l < kLanes; ++l)
        p[l] = row[l] + i[l];
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 p01 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p[0])),
                                    reinterpret_cast<const __m64*>(p[1]));
    const __m128 p23 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p[2])),
                                    reinterpret_cast<const __m64*>(p[3]));
    const F4 a = reinterpret_cast<F4>(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    const F4 b = reinterpret_cast<F4>(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
#else
    F4 a;
    F4 b;
    for (int l = 0; l < kLanes; ++l) {
        a[l] = p[l][0];
        b[l] = p[l][1];
    }
#endif
    return a + frac * (b - a);
}

// VCO k at its own phase in every lane: the table, less a second saw read for the pulses.
[[gnu::always_inline]] inline F4 vcoValue(const VOICE_PARAM& v, const Rows& rows, int k, M4 lanes) noexcept {
    const F4 phase = Load(v.tablePhase[k]);
    F4 r = read(rows.vco[k], phase);
    const M4 pulse = (Load(v.pulseFlag[k]) != 0) & lanes;
    if (Any(pulse))
        r = Select(pulse, r - read(rows.vco[k], wrap(phase + Load(v.pulseOffset[k]), pulse)), r);
    return r;
}

// Whether VCO k is heard in some lane: a level of 0 in every lane makes its products 0,
// and the kernels leave its table reads out (its phase still moves).
[[gnu::always_inline]] inline bool heard(const VOICE_PARAM& v, int k, M4 lanes) noexcept {
    return Any((Load(v.vcoLevel[k].current) != 0.0f) & lanes);
}

// level x value of VCO k, or 0 when it is heard in no lane.
[[gnu::always_inline]] inline F4 heardValue(const VOICE_PARAM& v, const Rows& rows, int k,
                                            M4 lanes) noexcept {
    return heard(v, k, lanes) ? Load(v.vcoLevel[k].current) * vcoValue(v, rows, k, lanes) : Splat(0.0f);
}

[[gnu::always_inline]] inline void store(float (&field)[kLanes], F4 value, M4 lanes) noexcept {
    Store(field, Select(lanes, value, Load(field)));
}

[[gnu::always_inline]] inline void advanceFree(VOICE_PARAM& v, int k, M4 lanes) noexcept {
    store(v.tablePhase[k], wrap(Load(v.tablePhase[k]) + Load(v.tableIncrement[k]), lanes), lanes);
}

// Master m advances; in the lanes where it wraps, each slave restarts at its share of the
// overshoot, elsewhere the slaves run free.
template <int... Slaves>
[[gnu::always_inline]] inline void advanceSynced(VOICE_PARAM& v, int m, M4 lanes) noexcept {
    const F4 next = Load(v.tablePhase[m]) + Load(v.tableIncrement[m]);
    const M4 wrapped = (next >= kCycle) & lanes;
    const F4 master = Select(wrapped, next - kCycle, next);
    const M4 free = lanes & ~wrapped;
    (Store(v.tablePhase[Slaves],
           Select(wrapped, wrap(Load(v.syncRatio[Slaves]) * master, wrapped),
                  Select(free, wrap(Load(v.tablePhase[Slaves]) + Load(v.tableIncrement[Slaves]), free),
                         Load(v.tablePhase[Slaves])))),
     ...);
    store(v.tablePhase[m], wrap(master, lanes), lanes);
}

// The slave's increment moved by the master's value at the voice's cross-modulation depth.
[[gnu::always_inline]] inline F4 crossModulated(const VOICE_PARAM& v, int s, F4 masterValue) noexcept {
    const float halfCycle = kCycle * 0.5f;
    return Clamp(Load(v.tableIncrement[s]) / halfCycle + Load(v.crossModDepth) * 2.0f * masterValue, -1.0f,
                 1.0f) *
           halfCycle;
}

[[gnu::always_inline]] inline void advanceCrossModulated(VOICE_PARAM& v, int s, M4 lanes,
                                                         F4 masterValue) noexcept {
    store(v.tablePhase[s], wrap(Load(v.tablePhase[s]) + crossModulated(v, s, masterValue), lanes), lanes);
}

// One sample of one group's oscillators in the given coupling form, as the portable
// kernel of that form computes it lane by lane.
enum class OscForm { Free, XModDouble, SyncXModDouble, SyncDouble, SyncSingle, Vpm };

template <OscForm Form>
[[gnu::always_inline]] inline void oscillators(VOICE_PARAM& v, M4 lanes, const Rows& rows) noexcept {
    F4 mix = Splat(0.0f);
    if constexpr (Form == OscForm::Free) {
        for (int k = 0; k < kVcos; ++k) {
            mix += heardValue(v, rows, k, lanes);
            advanceFree(v, k, lanes);
        }
    } else if constexpr (Form == OscForm::SyncSingle) {
        const F4 master = Load(v.tablePhase[0]);
        mix = heardValue(v, rows, 0, lanes);
        for (int k = 1; k < kVcos; ++k) {
            if (!heard(v, k, lanes))
                continue;
            const F4 r = Load(v.vcoLevel[k].current) * vcoValue(v, rows, k, lanes);
            mix += r + r * read(rows.window[k], master) * Load(v.windowAmount[k]);
        }
        advanceSynced<1, 2, 3>(v, 0, lanes);
    } else if constexpr (Form == OscForm::SyncDouble) {
        for (int m = 0; m < kVcos; m += 2) {
            const int s = m + 1;
            const F4 slave = heardValue(v, rows, s, lanes);
            const F4 w = heard(v, s, lanes) ? read(rows.window[s], Load(v.tablePhase[m])) : Splat(0.0f);
            mix += heardValue(v, rows, m, lanes) + slave + slave * w * Load(v.windowAmount[s]);
        }
        advanceSynced<1>(v, 0, lanes);
        advanceSynced<3>(v, 2, lanes);
    } else if constexpr (Form == OscForm::XModDouble || Form == OscForm::SyncXModDouble) {
        // The masters' values drive the slaves' increments whether heard or not.
        F4 value[kVcos];
        F4 part[kVcos];
        for (int k = 0; k < kVcos; ++k) {
            const bool master = k % 2 == 0;
            const bool needed = master || heard(v, k, lanes);
            value[k] = needed ? vcoValue(v, rows, k, lanes) : Splat(0.0f);
            part[k] = needed ? Load(v.vcoLevel[k].current) * value[k] : Splat(0.0f);
        }
        if constexpr (Form == OscForm::XModDouble) {
            for (int k = 0; k < kVcos; ++k)
                mix += part[k];
            advanceFree(v, 0, lanes);
            advanceFree(v, 2, lanes);
            advanceCrossModulated(v, 1, lanes, value[0]);
            advanceCrossModulated(v, 3, lanes, value[2]);
        } else {
            for (int m = 0; m < kVcos; m += 2) {
                const int s = m + 1;
                const F4 w = heard(v, s, lanes) ? read(rows.window[s], Load(v.tablePhase[m])) : Splat(0.0f);
                mix += part[m] + part[s] + part[s] * w * Load(v.windowAmount[s]);
            }
            for (int m = 0; m < kVcos; m += 2) {
                const int s = m + 1;
                const F4 next = Load(v.tablePhase[m]) + Load(v.tableIncrement[m]);
                const M4 wrapped = (next >= kCycle) & lanes;
                const M4 free = lanes & ~wrapped;
                const F4 master = Select(wrapped, wrap(next - kCycle, wrapped), next);
                store(v.tablePhase[m], master, lanes);
                Store(v.tablePhase[s],
                      Select(wrapped, wrap(Load(v.syncRatio[s]) * master, wrapped),
                             Select(free, wrap(Load(v.tablePhase[s]) + crossModulated(v, s, value[m]), free),
                                    Load(v.tablePhase[s]))));
            }
        }
    } else {
        // Variable phase modulation: the modulator at half the carrier's increment moves
        // the carrier's phase by a quarter cycle per unit of level.
        for (int c = 0; c < kVcos; c += 2) {
            const int m = c + 1;
            const F4 increment = Load(v.tableIncrement[c]);
            store(v.tablePhase[m], wrap(Load(v.tablePhase[m]) + 0.5f * increment, lanes), lanes);
            F4 next = Load(v.tablePhase[c]) + increment;
            if (heard(v, m, lanes))
                next = next + 0.5f * kCycle * (Load(v.vcoLevel[m].current) * vcoValue(v, rows, m, lanes));
            store(v.tablePhase[c], wrap(next, lanes), lanes);
            mix += heardValue(v, rows, c, lanes);
        }
        mix = 1.5f * mix;
    }
    store(v.oscMix, mix, lanes);
}

// The VQ40 loop's limiter on four lanes, lane by lane; x itself where every lane lies where
// the table's gains are 1 (held notes seldom leave that range).
[[gnu::always_inline]] inline F4 limit4(F4 x, const std::array<float, 513>& table) noexcept {
    if (All(Abs(x) * 512.0f < velmar::sorvik::synth::kLimiter35Unity))
        return x;
    F4 limited;
    for (int l = 0; l < kLanes; ++l)
        limited[l] = velmar::sorvik::synth::Limiter35(x[l], table);
    return limited;
}

#define V F4
#define VARNEL_FILTER_STEP [[gnu::always_inline]] inline
#define VARNEL_CLAMP Clamp
#define VARNEL_ABS Abs
#define VARNEL_MIN Min
#define VARNEL_MAX Max
#define VARNEL_SPLAT Splat
#define VARNEL_LIMIT limit4
#include "VarnelAUv3/VarnelFilterStep.inc"
#undef V
#undef VARNEL_FILTER_STEP
#undef VARNEL_CLAMP
#undef VARNEL_ABS
#undef VARNEL_MIN
#undef VARNEL_MAX
#undef VARNEL_SPLAT
#undef VARNEL_LIMIT

// One sample of one group's voice kernel: ramps, noise, drive, the filter of `type`, amp
// and pan; the group's panned outputs are added to the sums.
[[gnu::always_inline]] inline void voice(VOICE_PARAM& v, M4 lanes, int type,
                                         const std::array<float, 513>& limiter, F4& sumLeft,
                                         F4& sumRight) noexcept {
    advance(v.cutoff, lanes);
    advance(v.trim, lanes);
    advance(v.resonance, lanes);
    for (int k = 0; k < kVcos; ++k)
        advance(v.vcoLevel[k], lanes);
    advance(v.noiseLevel, lanes);
    advance(v.leftGain, lanes);
    advance(v.rightGain, lanes);

    // Noise: bit 30 of the register picks the sample and the feedback.
    const U4 r = Load(v.noiseRegister);
    const M4 high = reinterpret_cast<M4>((r & (1u << 30)) != 0u);
    const U4 shifted = r << 1;
    Store(v.noiseRegister, Select(lanes, Select(high, shifted, shifted ^ 0x20c9u), r));
    const F4 noise = Select(high, Splat(-0.5f), Splat(0.5f));
    Store(v.noiseSample, Select(lanes, noise, load(v.noiseSample)));

    const F4 in =
        Clamp(load(v.driveGain) * (load(v.oscMix) + noise * load(v.noiseLevel.current)), -1.0f, 1.0f);
    Store(v.oscMix, Select(lanes, in, load(v.oscMix)));

    const F4 f = load(v.cutoff.current);
    const F4 q = load(v.resonance.current);
    const F4 a = load(v.trim.current);
    F4 s[5];
    for (int i = 0; i < 5; ++i)
        s[i] = load(v.filter[i]);
    const F4 out = FilterStep(type, in, f, q, a, load(v.vq40Feedback), s, limiter);
    for (int i = 0; i < 5; ++i)
        Store(v.filter[i], Select(lanes, s[i], load(v.filter[i])));
    const F4 zero = Splat(0.0f);
    sumLeft += Select(lanes, out * load(v.leftGain.current), zero);
    sumRight += Select(lanes, out * load(v.rightGain.current), zero);
}

// The form of the portable kernel of oscillator mode 0..8.
OscForm formOf(int mode) noexcept {
    static constexpr OscForm kForms[9] = {OscForm::Free,       OscForm::XModDouble, OscForm::SyncXModDouble,
                                          OscForm::SyncDouble, OscForm::SyncSingle, OscForm::SyncSingle,
                                          OscForm::SyncSingle, OscForm::Vpm,        OscForm::Vpm};
    return kForms[std::clamp(mode, 0, 8)];
}

template <OscForm Form>
void oscillatorGroups(int groups, VOICE_PARAM* const* voices, const float* window) noexcept {
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        if (!v.activeLanes)
            continue;
        Rows rows;
        findRows(v, window, rows);
        oscillators<Form>(v, LaneMask(v.activeLanes), rows);
    }
}

// `frames` samples of one group's oscillators and voice kernel.
template <OscForm Form>
[[gnu::always_inline]] inline void groupRun(VOICE_PARAM& v, M4 lanes, const float* window, int type,
                                            const std::array<float, 513>& limiter, int frames, F4* sumLeft,
                                            F4* sumRight) noexcept {
    Rows rows;
    findRows(v, window, rows);
    for (int j = 0; j < frames; ++j) {
        oscillators<Form>(v, lanes, rows);
        voice(v, lanes, type, limiter, sumLeft[j], sumRight[j]);
    }
}

// The groups one after another over the run; each sample's sums take the groups in order.
template <OscForm Form>
[[gnu::always_inline]] inline void groupsRun(int groups, VOICE_PARAM* const* voices, const float* window,
                                             int type, int frames, F4* sumLeft, F4* sumRight) noexcept {
    const auto& limiter = velmar::sorvik::synth::Limiter35Table();
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        // A full group's lane mask is a constant, which the compiler folds out of the kernels.
        if (v.activeLanes == 0xFu)
            groupRun<Form>(v, Splat(-1), window, type, limiter, frames, sumLeft, sumRight);
        else if (v.activeLanes)
            groupRun<Form>(v, LaneMask(v.activeLanes), window, type, limiter, frames, sumLeft, sumRight);
    }
}

using RunKernel = void (*)(int groups, VOICE_PARAM* const* voices, const float* window, int type, int frames,
                           F4* sumLeft, F4* sumRight) noexcept;

template <OscForm Form>
void oscillatorAndVoiceRun(int groups, VOICE_PARAM* const* voices, const float* window, int type, int frames,
                           F4* sumLeft, F4* sumRight) noexcept {
    groupsRun<Form>(groups, voices, window, type, frames, sumLeft, sumRight);
}

#if defined(__x86_64__)
// Two voice groups side by side in eight-lane AVX2 registers (lanes 0-3 the first group,
// 4-7 the second) for the free-running oscillators and the voice kernel. Every lane runs the
// four-lane arithmetic in the same order (no fused multiply-adds) and the pair's outputs are
// added to the sums first group first, so groups and output are bit for bit those of the
// four-lane kernels; a pair takes half the instructions and its two filter chains overlap.
#define VARNEL_AVX2 __attribute__((target("avx2"), always_inline)) inline

using namespace velmar::sorvik::plugin::synth::lane8;

// A pair's kernel state held in eight-lane values for a whole run: loaded from both groups
// at its start and stored back at its end, so the samples between read and write registers
// (or whole stack slots) rather than two groups' halves joined every sample.
struct Ramp8 {
    F8 current, target, step;
    I8 active;
};
struct Pair8 {
    F8 tablePhase[kVcos], tableIncrement[kVcos], pulseOffset[kVcos], syncRatio[kVcos], windowAmount[kVcos];
    I8 pulseFlag[kVcos];
    Ramp8 vcoLevel[kVcos];
    Ramp8 cutoff, trim, resonance, noiseLevel, leftGain, rightGain;
    F8 crossModDepth, noiseSample, driveGain, oscMix, vq40Feedback;
    U8 noiseRegister;
    F8 filter[5];
    // Bit r: ramp r (forEachRamp8) may move; one that does not move at the start of a run
    // (settled, or stepping by nothing) stands still through it. Bit k of `heard`: VCO k is
    // heard in some lane.
    uint32_t moving = 0;
    uint32_t heard = 0;
    uint32_t pulsed = 0; // bit k: VCO k plays a pulse in some lane (pulseFlag then holds the mask)
};
enum : uint32_t { kLevelRamps = 0xFu << 3 };

VARNEL_AVX2 Ramp8 loadRamp8(const LaneRamp& a, const LaneRamp& b) noexcept {
    return {Load2<F8>(a.current, b.current), Load2<F8>(a.target, b.target), Load2<F8>(a.step, b.step),
            Load2<I8>(a.active, b.active)};
}
VARNEL_AVX2 void storeRamp8(LaneRamp& a, LaneRamp& b, const Ramp8& r) noexcept {
    Store2(a.current, b.current, r.current);
    Store2(a.active, b.active, r.active);
}

#define PAIR_LOAD(field) p.field = Load2<std::remove_reference_t<decltype(p.field)>>(a.field, b.field)
VARNEL_AVX2 void loadPair8(Pair8& p, const VOICE_PARAM& a, const VOICE_PARAM& b) noexcept {
    for (int k = 0; k < kVcos; ++k) {
        PAIR_LOAD(tablePhase[k]);
        PAIR_LOAD(tableIncrement[k]);
        PAIR_LOAD(pulseOffset[k]);
        PAIR_LOAD(syncRatio[k]);
        PAIR_LOAD(windowAmount[k]);
        PAIR_LOAD(pulseFlag[k]);
        p.vcoLevel[k] = loadRamp8(a.vcoLevel[k], b.vcoLevel[k]);
    }
    p.cutoff = loadRamp8(a.cutoff, b.cutoff);
    p.trim = loadRamp8(a.trim, b.trim);
    p.resonance = loadRamp8(a.resonance, b.resonance);
    p.noiseLevel = loadRamp8(a.noiseLevel, b.noiseLevel);
    p.leftGain = loadRamp8(a.leftGain, b.leftGain);
    p.rightGain = loadRamp8(a.rightGain, b.rightGain);
    PAIR_LOAD(crossModDepth);
    PAIR_LOAD(noiseSample);
    PAIR_LOAD(driveGain);
    PAIR_LOAD(oscMix);
    PAIR_LOAD(vq40Feedback);
    PAIR_LOAD(noiseRegister);
    for (int i = 0; i < 5; ++i)
        PAIR_LOAD(filter[i]);
}
#undef PAIR_LOAD

// What the kernel changes goes back to both groups (in idle lanes the values loaded).
VARNEL_AVX2 void storePair8(VOICE_PARAM& a, VOICE_PARAM& b, const Pair8& p) noexcept {
    for (int k = 0; k < kVcos; ++k) {
        Store2(a.tablePhase[k], b.tablePhase[k], p.tablePhase[k]);
        storeRamp8(a.vcoLevel[k], b.vcoLevel[k], p.vcoLevel[k]);
    }
    storeRamp8(a.cutoff, b.cutoff, p.cutoff);
    storeRamp8(a.trim, b.trim, p.trim);
    storeRamp8(a.resonance, b.resonance, p.resonance);
    storeRamp8(a.noiseLevel, b.noiseLevel, p.noiseLevel);
    storeRamp8(a.leftGain, b.leftGain, p.leftGain);
    storeRamp8(a.rightGain, b.rightGain, p.rightGain);
    Store2(a.noiseSample, b.noiseSample, p.noiseSample);
    Store2(a.oscMix, b.oscMix, p.oscMix);
    Store2(a.noiseRegister, b.noiseRegister, p.noiseRegister);
    for (int i = 0; i < 5; ++i)
        Store2(a.filter[i], b.filter[i], p.filter[i]);
}

#define PAIR_F(field) p.field
#define PAIR_I(field) p.field
#define PAIR_U(field) p.field
#define PAIR_STORE(field, v) (p.field = (v))
#define PAIR_KEEP(field, v) p.field = lanes ? (v) : p.field

// Advances the ramp in the lanes where it is active; false when it is active in none.
VARNEL_AVX2 bool advance8(Ramp8& r, M8 lanes) noexcept {
    const M8 on = (r.active != 0) & lanes;
    if (!Any8(on))
        return false;
    const F8 next = r.current + r.step;
    const M8 passed = r.step > 0.0f ? next > r.target : next < r.target;
    r.current = on ? (passed ? r.target : next) : r.current;
    r.active = (on & passed) ? Splat8(0) : r.active;
    return true;
}

// Whether a step would change the ramp: it is active in some lane whose step moves its
// value or lands it on its target. A ramp aimed at its own value usually stops a rounding
// step short and then steps by nothing; left so, it stays so until a control update.
VARNEL_AVX2 bool moves8(const Ramp8& r, M8 lanes) noexcept {
    const F8 next = r.current + r.step;
    const M8 passed = r.step > 0.0f ? next > r.target : next < r.target;
    return Any8((r.active != 0) & lanes & ((next != r.current) | passed));
}

// The pair's ramps with their `moving` bits: cutoff, trim, resonance, VCO 1-4 levels,
// noise, left and right gains.
template <typename Fn> VARNEL_AVX2 void forEachRamp8(Pair8& p, Fn&& fn) noexcept {
    fn(p.cutoff, 1u << 0);
    fn(p.trim, 1u << 1);
    fn(p.resonance, 1u << 2);
    for (int k = 0; k < kVcos; ++k)
        fn(p.vcoLevel[k], 1u << (3 + k));
    fn(p.noiseLevel, 1u << 7);
    fn(p.leftGain, 1u << 8);
    fn(p.rightGain, 1u << 9);
}

VARNEL_AVX2 uint32_t heardVcos8(const Pair8& p, M8 lanes) noexcept {
    uint32_t heard = 0;
    for (int k = 0; k < kVcos; ++k)
        heard |= Any8((p.vcoLevel[k].current != 0.0f) & lanes) ? 1u << k : 0u;
    return heard;
}

VARNEL_AVX2 F8 wrap8(F8 p, M8 on) noexcept {
    if (!Any8(((p >= kCycle) | (p < 0.0f)) & on))
        return p;
    for (M8 high = (p >= kCycle) & on; Any8(high); high = (p >= kCycle) & on)
        p = high ? p - kCycle : p;
    for (M8 low = (p < 0.0f) & on; Any8(low); low = (p < 0.0f) & on)
        p = low ? p + kCycle : p;
    return p;
}

// One row per lane of both groups (lanes 0-3 the first group's), and the same rows as
// element offsets from the pair's common base where every row lies within 32 bits of it.
struct Row8 {
    const float* at[2 * kLanes];
    I8 offset;
};
struct Rows8 {
    Row8 vco[kVcos];
    Row8 window[kVcos];
    const float* base = nullptr; // null when some row lies too far from the others
};

// Element offsets of every row from the first VCO row of the pair, where all fit (with a
// row's length to spare) in a 32-bit gather index.
// Four rows at a time: a row's byte distance must be a whole number of elements, and less
// than kReach elements either way.
VARNEL_AVX2 void findOffsets8(Rows8& rows) noexcept {
    static_assert(sizeof(const float*) == 8 && sizeof(float) == 4);
    constexpr int64_t kReach = (int64_t(1) << 31) - 4 * kWaveRowLength;
    constexpr int64_t kReachBytes = kReach * int64_t(sizeof(float));
    const __m256i origin = _mm256_set1_epi64x(reinterpret_cast<intptr_t>(rows.vco[0].at[0]));
    const __m256i above = _mm256_set1_epi64x(kReachBytes - 1);
    const __m256i below = _mm256_set1_epi64x(1 - kReachBytes);
    const __m256i misaligned = _mm256_set1_epi64x(int64_t(sizeof(float)) - 1);
    const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    __m256i outside = _mm256_setzero_si256();
    for (Row8* row = rows.vco; row != rows.window + kVcos; ++row) {
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i bytes = _mm256_sub_epi64(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row->at + 4 * h)), origin);
            outside = _mm256_or_si256(outside, _mm256_and_si256(bytes, misaligned));
            outside = _mm256_or_si256(outside, _mm256_cmpgt_epi64(bytes, above));
            outside = _mm256_or_si256(outside, _mm256_cmpgt_epi64(below, bytes));
            // The low 32 bits of each element count, in order.
            half[h] = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_srli_epi64(bytes, 2), evens));
        }
        row->offset = reinterpret_cast<I8>(_mm256_set_m128i(half[1], half[0]));
    }
    if (_mm256_testz_si256(outside, outside))
        rows.base = rows.vco[0].at[0];
}

// Linear reads of one row per lane, as `read` does in each half: by gathers from the common
// base where there is one, otherwise one eight-byte load per lane.
VARNEL_AVX2 F8 read8(const Rows8& rows, const Row8& row, F8 phase) noexcept {
    I8 i = __builtin_convertvector(phase, I8);
    i = i < 0 ? Splat8(0) : i;
    i = i > 2047 ? Splat8(2047) : i;
    const F8 frac = phase - __builtin_convertvector(i, F8);
    if (rows.base) {
        F8 lo;
        F8 hi;
        GatherPairs8(rows.base, row.offset + i, lo, hi);
        return lo + frac * (hi - lo);
    }
    const float* p[2 * kLanes];
    for (int l = 0; l < 2 * kLanes; ++l)
        p[l] = row.at[l] + i[l];
    const __m128 zero = _mm_setzero_ps();
    __m128 pairs[4];
    for (int h = 0; h < 4; ++h)
        pairs[h] = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p[2 * h])),
                                reinterpret_cast<const __m64*>(p[2 * h + 1]));
    const F4 a0 = reinterpret_cast<F4>(_mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(2, 0, 2, 0)));
    const F4 b0 = reinterpret_cast<F4>(_mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(3, 1, 3, 1)));
    const F4 a1 = reinterpret_cast<F4>(_mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(2, 0, 2, 0)));
    const F4 b1 = reinterpret_cast<F4>(_mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(3, 1, 3, 1)));
    const F8 lo = __builtin_shufflevector(a0, a1, 0, 1, 2, 3, 4, 5, 6, 7);
    const F8 hi = __builtin_shufflevector(b0, b1, 0, 1, 2, 3, 4, 5, 6, 7);
    return lo + frac * (hi - lo);
}

VARNEL_AVX2 F8 vcoValue8(const Pair8& p, const Rows8& rows, int k, M8) noexcept {
    const F8 phase = PAIR_F(tablePhase[k]);
    F8 r = read8(rows, rows.vco[k], phase);
    const M8 pulse = PAIR_I(pulseFlag[k]);
    if (p.pulsed & (1u << k))
        r = pulse ? r - read8(rows, rows.vco[k], wrap8(phase + PAIR_F(pulseOffset[k]), pulse)) : r;
    return r;
}

// Limiter35 in every lane, each lane's two neighbouring table entries read by gathers; x
// itself where every lane lies where the table's gains are 1, with no read.
VARNEL_AVX2 F8 limit8(F8 x, const std::array<float, 513>& table) noexcept {
    const F8 a = (x < 0.0f ? -x : x) * 512.0f;
    if (_mm256_movemask_ps(reinterpret_cast<__m256>(a < velmar::sorvik::synth::kLimiter35Unity)) == 0xFF)
        return x;
    const M8 outside = ~(a < 512.0f);
    const F8 ceiling = (x < -1.0f ? Splat8(-1.0f) : (x > 1.0f ? Splat8(1.0f) : x)) * table[512];
    const I8 i = outside ? Splat8(0) : __builtin_convertvector(a, I8);
    F8 t0;
    F8 t1;
    GatherPairs8(table.data(), i, t0, t1);
    const F8 inside = x * (t0 + (a - __builtin_convertvector(i, F8)) * (t1 - t0));
    return outside ? ceiling : inside;
}

#define V F8
#define VARNEL_FILTER_STEP VARNEL_AVX2
#define VARNEL_CLAMP Clamp8
#define VARNEL_ABS Abs8
#define VARNEL_MIN Min8
#define VARNEL_MAX Max8
#define VARNEL_SPLAT Splat8
#define VARNEL_LIMIT limit8
#include "VarnelAUv3/VarnelFilterStep.inc"
#undef V
#undef VARNEL_FILTER_STEP
#undef VARNEL_CLAMP
#undef VARNEL_ABS
#undef VARNEL_MIN
#undef VARNEL_MAX
#undef VARNEL_SPLAT
#undef VARNEL_LIMIT

// level x value of VCO k in both groups, or 0 when it is heard in no lane of either.
VARNEL_AVX2 F8 heardValue8(const Pair8& p, const Rows8& rows, int k, M8 lanes) noexcept {
    const F8 level = PAIR_F(vcoLevel[k].current);
    return p.heard & (1u << k) ? level * vcoValue8(p, rows, k, lanes) : Splat8(0.0f);
}

VARNEL_AVX2 bool heard8(const Pair8& p, int k, M8) noexcept {
    return p.heard & (1u << k);
}

template <int... Slaves> VARNEL_AVX2 void advanceSynced8(Pair8& p, int m, M8 lanes) noexcept {
    const F8 next = PAIR_F(tablePhase[m]) + PAIR_F(tableIncrement[m]);
    const M8 wrapped = (next >= kCycle) & lanes;
    const F8 master = wrapped ? next - kCycle : next;
    const M8 free = lanes & ~wrapped;
    (PAIR_STORE(tablePhase[Slaves],
                wrapped ? wrap8(PAIR_F(syncRatio[Slaves]) * master, wrapped)
                        : (free ? wrap8(PAIR_F(tablePhase[Slaves]) + PAIR_F(tableIncrement[Slaves]), free)
                                : PAIR_F(tablePhase[Slaves]))),
     ...);
    PAIR_KEEP(tablePhase[m], wrap8(master, lanes));
}

VARNEL_AVX2 F8 crossModulated8(const Pair8& p, int s, F8 masterValue) noexcept {
    const float halfCycle = kCycle * 0.5f;
    return Clamp8(PAIR_F(tableIncrement[s]) / halfCycle + PAIR_F(crossModDepth) * 2.0f * masterValue, -1.0f,
                  1.0f) *
           halfCycle;
}

// One sample of the pair: the oscillators of the form (as `oscillators` computes them; a VCO
// heard in one group and not the other is read in both), then the voice kernel.
template <OscForm Form>
VARNEL_AVX2 void pairSample(Pair8& p, M8 lanes, const Rows8& rows, int type,
                            const std::array<float, 513>& limiter, F4& sumLeft, F4& sumRight) noexcept {
    F8 mix = Splat8(0.0f);
    if constexpr (Form == OscForm::Free) {
#pragma GCC unroll 4
        for (int k = 0; k < kVcos; ++k) {
            mix += heardValue8(p, rows, k, lanes);
            PAIR_KEEP(tablePhase[k], wrap8(PAIR_F(tablePhase[k]) + PAIR_F(tableIncrement[k]), lanes));
        }
    } else if constexpr (Form == OscForm::SyncSingle) {
        const F8 master = PAIR_F(tablePhase[0]);
        mix = heardValue8(p, rows, 0, lanes);
#pragma GCC unroll 4
        for (int k = 1; k < kVcos; ++k) {
            if (!heard8(p, k, lanes))
                continue;
            const F8 r = PAIR_F(vcoLevel[k].current) * vcoValue8(p, rows, k, lanes);
            mix += r + r * read8(rows, rows.window[k], master) * PAIR_F(windowAmount[k]);
        }
        advanceSynced8<1, 2, 3>(p, 0, lanes);
    } else if constexpr (Form == OscForm::SyncDouble) {
#pragma GCC unroll 4
        for (int m = 0; m < kVcos; m += 2) {
            const int s = m + 1;
            const F8 slave = heardValue8(p, rows, s, lanes);
            const F8 w =
                heard8(p, s, lanes) ? read8(rows, rows.window[s], PAIR_F(tablePhase[m])) : Splat8(0.0f);
            mix += heardValue8(p, rows, m, lanes) + slave + slave * w * PAIR_F(windowAmount[s]);
        }
        advanceSynced8<1>(p, 0, lanes);
        advanceSynced8<3>(p, 2, lanes);
    } else if constexpr (Form == OscForm::XModDouble || Form == OscForm::SyncXModDouble) {
        F8 value[kVcos];
        F8 part[kVcos];
#pragma GCC unroll 4
        for (int k = 0; k < kVcos; ++k) {
            const bool needed = k % 2 == 0 || heard8(p, k, lanes);
            value[k] = needed ? vcoValue8(p, rows, k, lanes) : Splat8(0.0f);
            part[k] = needed ? PAIR_F(vcoLevel[k].current) * value[k] : Splat8(0.0f);
        }
        if constexpr (Form == OscForm::XModDouble) {
#pragma GCC unroll 4
            for (int k = 0; k < kVcos; ++k)
                mix += part[k];
#pragma GCC unroll 4
            for (int m = 0; m < kVcos; m += 2)
                PAIR_KEEP(tablePhase[m], wrap8(PAIR_F(tablePhase[m]) + PAIR_F(tableIncrement[m]), lanes));
#pragma GCC unroll 4
            for (int m = 0; m < kVcos; m += 2)
                PAIR_KEEP(tablePhase[m + 1],
                          wrap8(PAIR_F(tablePhase[m + 1]) + crossModulated8(p, m + 1, value[m]), lanes));
        } else {
#pragma GCC unroll 4
            for (int m = 0; m < kVcos; m += 2) {
                const int s = m + 1;
                const F8 w =
                    heard8(p, s, lanes) ? read8(rows, rows.window[s], PAIR_F(tablePhase[m])) : Splat8(0.0f);
                mix += part[m] + part[s] + part[s] * w * PAIR_F(windowAmount[s]);
            }
#pragma GCC unroll 4
            for (int m = 0; m < kVcos; m += 2) {
                const int s = m + 1;
                const F8 next = PAIR_F(tablePhase[m]) + PAIR_F(tableIncrement[m]);
                const M8 wrapped = (next >= kCycle) & lanes;
                const M8 free = lanes & ~wrapped;
                const F8 master = wrapped ? wrap8(next - kCycle, wrapped) : next;
                PAIR_KEEP(tablePhase[m], master);
                PAIR_STORE(tablePhase[s],
                           wrapped
                               ? wrap8(PAIR_F(syncRatio[s]) * master, wrapped)
                               : (free ? wrap8(PAIR_F(tablePhase[s]) + crossModulated8(p, s, value[m]), free)
                                       : PAIR_F(tablePhase[s])));
            }
        }
    } else {
#pragma GCC unroll 4
        for (int c = 0; c < kVcos; c += 2) {
            const int m = c + 1;
            const F8 increment = PAIR_F(tableIncrement[c]);
            PAIR_KEEP(tablePhase[m], wrap8(PAIR_F(tablePhase[m]) + 0.5f * increment, lanes));
            F8 next = PAIR_F(tablePhase[c]) + increment;
            if (heard8(p, m, lanes))
                next = next + 0.5f * kCycle * (PAIR_F(vcoLevel[m].current) * vcoValue8(p, rows, m, lanes));
            PAIR_KEEP(tablePhase[c], wrap8(next, lanes));
            mix += heardValue8(p, rows, c, lanes);
        }
        mix = 1.5f * mix;
    }

    if (p.moving) {
        const bool levels = p.moving & kLevelRamps;
        forEachRamp8(
            p, [&](Ramp8& ramp, uint32_t bit) __attribute__((target("avx2"), always_inline)) {
                if (p.moving & bit && !advance8(ramp, lanes))
                    p.moving &= ~bit;
            });
        if (levels)
            p.heard = heardVcos8(p, lanes);
    }

    const U8 r = PAIR_U(noiseRegister);
    const M8 high = reinterpret_cast<M8>((r & (1u << 30)) != 0u);
    const U8 shifted = r << 1;
    p.noiseRegister = lanes ? (high ? shifted : shifted ^ 0x20c9u) : r;
    const F8 noise = high ? Splat8(-0.5f) : Splat8(0.5f);
    PAIR_KEEP(noiseSample, noise);

    const F8 in = Clamp8(PAIR_F(driveGain) * (mix + noise * PAIR_F(noiseLevel.current)), -1.0f, 1.0f);
    PAIR_STORE(oscMix, lanes ? in : PAIR_F(oscMix));

    const F8 f = PAIR_F(cutoff.current);
    const F8 q = PAIR_F(resonance.current);
    const F8 t = PAIR_F(trim.current);
    F8 s[5];
#pragma GCC unroll 5
    for (int i = 0; i < 5; ++i)
        s[i] = PAIR_F(filter[i]);
    const F8 out = FilterStep(type, in, f, q, t, PAIR_F(vq40Feedback), s, limiter);
#pragma GCC unroll 5
    for (int i = 0; i < 5; ++i)
        PAIR_KEEP(filter[i], s[i]);
    const F8 zero = Splat8(0.0f);
    const F8 outLeft = lanes ? out * PAIR_F(leftGain.current) : zero;
    const F8 outRight = lanes ? out * PAIR_F(rightGain.current) : zero;
    sumLeft += Low(outLeft);
    sumLeft += High(outLeft);
    sumRight += Low(outRight);
    sumRight += High(outRight);
}

template <OscForm Form>
VARNEL_AVX2 void pairRun(VOICE_PARAM& a, VOICE_PARAM& b, M8 lanes, const float* window, int type,
                         const std::array<float, 513>& limiter, int frames, F4* sumLeft,
                         F4* sumRight) noexcept {
    Rows ra;
    Rows rb;
    findRows(a, window, ra);
    findRows(b, window, rb);
    Rows8 rows;
    for (int k = 0; k < kVcos; ++k)
        for (int l = 0; l < kLanes; ++l) {
            rows.vco[k].at[l] = ra.vco[k][l];
            rows.vco[k].at[kLanes + l] = rb.vco[k][l];
            rows.window[k].at[l] = ra.window[k][l];
            rows.window[k].at[kLanes + l] = rb.window[k][l];
        }
    findOffsets8(rows);
    Pair8 p;
    loadPair8(p, a, b);
    forEachRamp8(
        p, [&](Ramp8& ramp, uint32_t bit) __attribute__((target("avx2"), always_inline)) {
            p.moving |= moves8(ramp, lanes) ? bit : 0u;
        });
    p.heard = heardVcos8(p, lanes);
    for (int k = 0; k < kVcos; ++k) {
        p.pulseFlag[k] = (p.pulseFlag[k] != 0) & lanes;
        p.pulsed |= Any8(p.pulseFlag[k]) ? 1u << k : 0u;
    }
    for (int j = 0; j < frames; ++j)
        pairSample<Form>(p, lanes, rows, type, limiter, sumLeft[j], sumRight[j]);
    storePair8(a, b, p);
}

// The free-running and phase-modulation forms two groups at a time; a group left over runs
// on four lanes.
template <OscForm Form>
__attribute__((target("avx2"))) void pairedRunAvx2(int groups, VOICE_PARAM* const* voices,
                                                   const float* window, int type, int frames, F4* sumLeft,
                                                   F4* sumRight) noexcept {
    const auto& limiter = velmar::sorvik::synth::Limiter35Table();
    VOICE_PARAM* pending = nullptr;
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        if (!v.activeLanes)
            continue;
        if (!pending) {
            pending = &v;
            continue;
        }
        VOICE_PARAM& a = *pending;
        pending = nullptr;
        // Two full groups' lane mask is a constant, which the compiler folds out of the kernel.
        if ((a.activeLanes & v.activeLanes) == 0xFu)
            pairRun<Form>(a, v, Splat8(-1), window, type, limiter, frames, sumLeft, sumRight);
        else
            pairRun<Form>(a, v, LaneMask8(a.activeLanes, v.activeLanes), window, type, limiter, frames,
                          sumLeft, sumRight);
    }
    if (pending) {
        if (pending->activeLanes == 0xFu)
            groupRun<Form>(*pending, Splat(-1), window, type, limiter, frames, sumLeft, sumRight);
        else
            groupRun<Form>(*pending, LaneMask(pending->activeLanes), window, type, limiter, frames, sumLeft,
                           sumRight);
    }
}

#undef PAIR_F
#undef PAIR_I
#undef PAIR_U
#undef PAIR_STORE
#undef PAIR_KEEP
#endif

template <template <OscForm> class Pick> constexpr std::array<RunKernel, 6> runKernels() {
    return {Pick<OscForm::Free>::kernel,           Pick<OscForm::XModDouble>::kernel,
            Pick<OscForm::SyncXModDouble>::kernel, Pick<OscForm::SyncDouble>::kernel,
            Pick<OscForm::SyncSingle>::kernel,     Pick<OscForm::Vpm>::kernel};
}
template <OscForm Form> struct PortableRun {
    static constexpr RunKernel kernel = &oscillatorAndVoiceRun<Form>;
};
#if defined(__x86_64__)
template <OscForm Form> struct Avx2Run { static constexpr RunKernel kernel = &pairedRunAvx2<Form>; };
#endif

RunKernel runKernel(OscForm form, bool avx2) noexcept {
    static constexpr std::array<RunKernel, 6> kFour = runKernels<PortableRun>();
#if defined(__x86_64__)
    static constexpr std::array<RunKernel, 6> kAvx2 = runKernels<Avx2Run>();
    if (avx2)
        return kAvx2[size_t(form)];
#else
    (void)avx2;
#endif
    return kFour[size_t(form)];
}

} // namespace

bool VASmoothPitchTG::UsesAvx2Kernels() noexcept {
#if defined(__x86_64__)
    return velmar::ostin::core::math::vector_type() == 4;
#else
    return false;
#endif
}

void VASmoothPitchTG::VcoTGVectorRun(int mode, int groups, VOICE_PARAM* const* voices, int frames,
                                     float* left, float* right) noexcept {
    const float* window = tables_->fWinTBL.data();
    F4 sumLeft[kMaxRun];
    F4 sumRight[kMaxRun];
    frames = std::min(frames, kMaxRun);
    for (int j = 0; j < frames; ++j)
        sumLeft[j] = sumRight[j] = Splat(0.0f);
    runKernel(formOf(mode), avx2Kernels_)(groups, voices, window, vcfType, frames, sumLeft, sumRight);
    for (int j = 0; j < frames; ++j) {
        left[j] = Sum(sumLeft[j]);
        right[j] = Sum(sumRight[j]);
    }
}

void VASmoothPitchTG::OscillatorsVector(int mode, int groups, VOICE_PARAM* const* voices) noexcept {
    const float* window = tables_->fWinTBL.data();
    switch (formOf(mode)) {
    case OscForm::Free:
        oscillatorGroups<OscForm::Free>(groups, voices, window);
        break;
    case OscForm::XModDouble:
        oscillatorGroups<OscForm::XModDouble>(groups, voices, window);
        break;
    case OscForm::SyncXModDouble:
        oscillatorGroups<OscForm::SyncXModDouble>(groups, voices, window);
        break;
    case OscForm::SyncDouble:
        oscillatorGroups<OscForm::SyncDouble>(groups, voices, window);
        break;
    case OscForm::SyncSingle:
        oscillatorGroups<OscForm::SyncSingle>(groups, voices, window);
        break;
    case OscForm::Vpm:
        oscillatorGroups<OscForm::Vpm>(groups, voices, window);
        break;
    }
}

void VASmoothPitchTG::TGVector(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept
{
    const auto& limiter = velmar::sorvik::synth::Limiter35Table();
    F4 sumLeft = Splat(0.0f);
    F4 sumRight = Splat(0.0f);
    for (int g = 0; g < groups; ++g) {
        VOICE_PARAM& v = *voices[g];
        if (v.activeLanes)
            voice(v, LaneMask(v.activeLanes), vcfType, limiter, sumLeft, sumRight);
    }
    left = Sum(sumLeft);
    right = Sum(sumRight);
}

void VASmoothPitchTG::VcoTGVector(int mode, int groups, VOICE_PARAM* const* voices, float& left,
                                  float& right) noexcept {
    VcoTGVectorRun(mode, groups, voices, 1, &left, &right);
}

} // namespace velmar::quenrel
