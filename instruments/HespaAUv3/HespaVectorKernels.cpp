// The four-lane vector kernels of the Hespa tone generator: the oscillator kernels (the
// family's, HespaVectorOscillatorKernels.h, with Hespa's waveforms) and the voice kernel
// with the same arithmetic as the portable ones in HespaKernels.cpp, one voice group per
// step, written once with the shared four-lane header so that it compiles to SSE2 here and
// to NEON on 64-bit Arm. The voice kernel computes all four lanes of a group in use, as the
// portable one does; on AVX2 (vector type 4) it takes the groups two by two in eight-lane
// registers (HespaLaneSteps.inc holds the one step of both widths), as do the oscillator
// kernels with every waveform set, Jaspin's synced pairs and Rillet's voice kernel with the
// limiter. VPM forms its modulation depth in double precision, as the portable kernel.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "synth/Lane8.h"

namespace velmar::sorvik::plugin::hespa {

namespace {

using namespace vector_oscillator_kernels;
using Group = HespaKernels::Group;
using Context = HespaKernels::Context;
using Waves4 = HespaWaves4<false>;
using WaveSet = HespaKernels::WaveSet;

void TGVector(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi)
        if (group[gi]->activeMask != 0)
            four::VoiceStep(Lanes4{*group[gi]}, ctx.filterType, sumL, sumR);
    *left = Sum(sumL);
    *right = Sum(sumR);
}

// Entry 0-6 of the oscillator kernel table: plain, then cross-modulation and sync in
// DOUBLE and SINGLE; kVpm stands for VPM (entries 7 and 8), kSyncPairs for Jaspin's synced
// pairs.
constexpr int kVpm = 8;
constexpr int kSyncPairs = 9;
// The carriers' gain of VPM with a waveform set: Soltra's three quarters, else a quarter.
template <WaveSet Set> constexpr float kVpmGain = Set == WaveSet::kSoltra ? 0.75f : 0.25f;
template <int Index> struct Mode {
    static constexpr bool kSync = Index == 2 || Index == 3 || Index == 5 || Index == 6;
    static constexpr bool kXMod = Index == 1 || Index == 2 || Index == 4 || Index == 5;
    static constexpr bool kSingle = Index >= 4;
};

// The four-lane oscillator kernel of an entry with the waveforms of a set.
template <WaveSet Set, int Index>
void FourLaneOscillators(const Context& ctx, int groups, Group* const* group) noexcept {
    if constexpr (Index == 0)
        PlainVector<SetWaves4<Set>>(ctx, groups, group);
    else if constexpr (Index == kSyncPairs)
        SyncPairsVector<SetWaves4<Set>>(ctx, groups, group);
    else if constexpr (Index == kVpm)
        VpmVector<SetWaves4<Set>>(ctx, groups, group, kVpmGain<Set>);
    else
        ModulatedVector<SetWaves4<Set>, Mode<Index>::kSync, Mode<Index>::kXMod, Mode<Index>::kSingle>(
            ctx, groups, group);
}

// The family's voice kernel, and the one with the limiter in the "VQ40" loop.
enum class Voices { kPlain, kLimiter };
template <Voices Kind>
inline void FourLaneVoiceStep(const Context& ctx, Group& g, F4& sumL, F4& sumR) noexcept {
    if constexpr (Kind == Voices::kLimiter)
        four::LimiterVoiceStep(Lanes4{g}, ctx.filterType, HespaKernels::kLimiterInputScale,
                               sorvik::synth::Limiter35Table().data(), sumL, sumR);
    else
        four::VoiceStep(Lanes4{g}, ctx.filterType, sumL, sumR);
}

#if defined(__x86_64__)
// Two groups side by side in eight-lane AVX2 registers, lanes 0-3 the first: half the
// instructions of two groups, and their two filter chains overlap. Group fields load and
// store as 16-byte halves joined in registers (one 32-byte load of two 16-byte stores would
// stall store forwarding).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace eight {
using V = float __attribute__((vector_size(32)));
using IV = int32_t __attribute__((vector_size(32)));
using UV = uint32_t __attribute__((vector_size(32)));
// What both eight-lane forms of a pair (below, and the run's in namespace run) share.
struct PairLanes {
    // Each group's half on its own: a VCO unheard in one group gives 0 there only (the
    // comparison or-ed across each 128-bit half).
    static IV Heard(V level) noexcept {
        const IV m = level != 0.0f;
        const IV t = m | __builtin_shufflevector(m, m, 2, 3, 0, 1, 6, 7, 4, 5);
        return t | __builtin_shufflevector(t, t, 1, 0, 3, 2, 5, 4, 7, 6);
    }
    static V Only(IV heard, V x) noexcept { return heard ? x : V{}; }
    static IV Only(IV heard, IV x) noexcept { return heard ? x : IV{}; }
    static bool AnyOf(IV m) noexcept { return _mm256_movemask_ps(reinterpret_cast<__m256>(m)) != 0; }
    // The first group's values, then the second's, as the four-lane kernel adds them.
    static void Add(F4& sum, V v) noexcept {
        sum += __builtin_shufflevector(v, v, 0, 1, 2, 3);
        sum += __builtin_shufflevector(v, v, 4, 5, 6, 7);
    }
    static V Splat(float x) noexcept { return V{x, x, x, x, x, x, x, x}; }
    static IV SplatI(int32_t x) noexcept { return IV{x, x, x, x, x, x, x, x}; }
    static void GatherPair(const float* table, IV i, V& low, V& high) noexcept {
        synth::lane8::GatherPairs8(table, i, low, high);
    }
    // Every ramp moves (but where run::Lanes says otherwise), so no level is asked for as
    // standing.
    static constexpr bool Moves(unsigned) noexcept { return true; }
    static IV StandingHeard(int) noexcept { return IV{}; }
    static IV ActiveOf(const Group& a, const Group& b) noexcept {
        return __builtin_shufflevector(LaneMask(a.activeMask), LaneMask(b.activeMask), 0, 1, 2, 3, 4, 5, 6,
                                       7);
    }
};
struct Lanes : PairLanes {
    Group& a;
    Group& b;
    Lanes(Group& first, Group& second) noexcept : a(first), b(second) {}
    template <class Field> V Get(Field f) const noexcept {
        return __builtin_shufflevector(Load(f(a)), Load(f(b)), 0, 1, 2, 3, 4, 5, 6, 7);
    }
    template <class Field> void Put(Field f, V v) const noexcept {
        Store(f(a), __builtin_shufflevector(v, v, 0, 1, 2, 3));
        Store(f(b), __builtin_shufflevector(v, v, 4, 5, 6, 7));
    }
    template <class Field> IV GetI(Field f) const noexcept {
        return __builtin_shufflevector(Load(f(a)), Load(f(b)), 0, 1, 2, 3, 4, 5, 6, 7);
    }
    template <class Field> void PutI(Field f, IV v) const noexcept {
        Store(f(a), __builtin_shufflevector(v, v, 0, 1, 2, 3));
        Store(f(b), __builtin_shufflevector(v, v, 4, 5, 6, 7));
    }
    template <class Field> UV GetU(Field f) const noexcept {
        return __builtin_shufflevector(Load(f(a)), Load(f(b)), 0, 1, 2, 3, 4, 5, 6, 7);
    }
    template <class Field> void PutU(Field f, UV v) const noexcept {
        Store(f(a), __builtin_shufflevector(v, v, 0, 1, 2, 3));
        Store(f(b), __builtin_shufflevector(v, v, 4, 5, 6, 7));
    }
    IV Active() const noexcept { return ActiveOf(a, b); }
};
#include "HespaAUv3/HespaLaneSteps.inc"

// trunc(y x 2^31 x level) in double precision, saturated to 32 bits, NaN giving 0: each
// half as the four-lane DepthOffset.
inline __m128i DepthOffsetHalf(__m128 y, __m128 level) noexcept {
    __m256d p = _mm256_mul_pd(_mm256_mul_pd(_mm256_cvtps_pd(y), _mm256_set1_pd(2147483648.0)),
                              _mm256_cvtps_pd(level));
    p = _mm256_and_pd(p, _mm256_cmp_pd(p, p, _CMP_ORD_Q));
    p = _mm256_max_pd(_mm256_min_pd(p, _mm256_set1_pd(double(INT_MAX))), _mm256_set1_pd(double(INT_MIN)));
    return _mm256_cvttpd_epi32(p);
}
inline IV DepthOffset(V y, V level) noexcept {
    const __m256 yf = reinterpret_cast<__m256>(y);
    const __m256 lf = reinterpret_cast<__m256>(level);
    const __m128i low = DepthOffsetHalf(_mm256_castps256_ps128(yf), _mm256_castps256_ps128(lf));
    const __m128i high = DepthOffsetHalf(_mm256_extractf128_ps(yf, 1), _mm256_extractf128_ps(lf, 1));
    return reinterpret_cast<IV>(_mm256_set_m128i(high, low));
}
} // namespace eight

// A pair held through a run of samples: the kernels' fields of both groups copied side by
// side (each 16-byte field of the first group, then the second's), so every step loads and
// stores whole eight-lane values, and copied back at the run's end. The steps are those of
// namespace eight, on this pair.
namespace run {
using eight::IV;
using eight::UV;
using eight::V;
// The fields the kernels read and write: every one from vcoPhase to vq40Cap is a 16-byte
// array of four lanes.
struct Wide {
    static constexpr size_t kFirst = offsetof(Group, vcoPhase);
    static constexpr size_t kFields = (offsetof(Group, pwmSource) - kFirst) / 16;
    static_assert((offsetof(Group, pwmSource) - kFirst) % 16 == 0);
    V field[kFields];
    // Each field joined in a register and stored whole: a 32-byte load of two 16-byte
    // stores would stall store forwarding at the first step.
    Wide(const Group& a, const Group& b) noexcept {
        const auto* x = reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&a) + kFirst);
        const auto* y = reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&b) + kFirst);
        for (size_t i = 0; i < kFields; ++i)
            field[i] = reinterpret_cast<V>(_mm256_loadu2_m128(y + 4 * i, x + 4 * i));
    }
    void CopyTo(Group& a, Group& b) const noexcept {
        auto* x = reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(&a) + kFirst);
        auto* y = reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(&b) + kFirst);
        for (size_t i = 0; i < kFields; ++i)
            _mm256_storeu2_m128(y + 4 * i, x + 4 * i, reinterpret_cast<__m256>(field[i]));
    }
};
struct Lanes : eight::PairLanes {
    Group& a; // only its fields' places are read: the values are in `wide`
    Wide& wide;
    IV active;
    Lanes(Group& first, const Group& second, Wide& w) noexcept
        : a(first), wide(w), active(ActiveOf(first, second)) {}
    // A field of the first group's place in `wide`.
    template <class Field> V& At(Field f) const noexcept {
        const size_t offset = size_t(reinterpret_cast<unsigned char*>(f(a)) - reinterpret_cast<unsigned char*>(&a));
        return wide.field[(offset - Wide::kFirst) / 16];
    }
    template <class Field> V Get(Field f) const noexcept { return At(f); }
    template <class Field> IV GetI(Field f) const noexcept { return reinterpret_cast<IV>(At(f)); }
    template <class Field> UV GetU(Field f) const noexcept { return reinterpret_cast<UV>(At(f)); }
    template <class Field> void Put(Field f, V v) const noexcept { At(f) = v; }
    template <class Field> void PutI(Field f, IV v) const noexcept { At(f) = reinterpret_cast<V>(v); }
    template <class Field> void PutU(Field f, UV v) const noexcept { At(f) = reinterpret_cast<V>(v); }
    IV Active() const noexcept { return active; }
    // The voice ramps a step moves (MovingRamps at the run's start): the others stand
    // through the run, as nothing but the steps changes a ramp there.
    unsigned moving = ~0u;
    bool Moves(unsigned ramp) const noexcept { return (moving & (1u << ramp)) != 0; }
    // Which groups hear each VCO, found at the run's start for those whose level stands.
    IV heard[4] = {};
    IV StandingHeard(int k) const noexcept { return heard[k]; }
    // The moving ramps and the standing levels' hearing, at the run's start.
    void Hold() noexcept;
};
#include "HespaAUv3/HespaLaneSteps.inc"
inline void Lanes::Hold() noexcept {
    moving = MovingRamps(*this);
    for (int k = 0; k < 4; ++k)
        heard[k] = LevelHeard(*this, k);
}
} // namespace run

// The groups in use (active mask not 0) two by two, in order, to pair(a, b); a group left
// over to one(g).
template <class Pair, class One>
inline void InPairs(int groups, Group* const* group, Pair&& pair, One&& one) noexcept {
    Group* waiting = nullptr;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        if (waiting == nullptr) {
            waiting = &g;
            continue;
        }
        pair(*waiting, g);
        waiting = nullptr;
    }
    if (waiting != nullptr)
        one(*waiting);
}

// The steps of a pair (eight::Lanes or run::Lanes) are found by its namespace (named where
// the step takes explicit template arguments, which argument-dependent lookup does not
// reach in every compiler).
template <Voices Kind, class Pair>
inline __attribute__((always_inline)) void PairVoiceStep(const Context& ctx, const Pair& p, F4& sumL,
                                                         F4& sumR) noexcept {
    if constexpr (Kind == Voices::kLimiter)
        LimiterVoiceStep(p, ctx.filterType, HespaKernels::kLimiterInputScale,
                         sorvik::synth::Limiter35Table().data(), sumL, sumR);
    else
        VoiceStep(p, ctx.filterType, sumL, sumR);
}

// The groups in use two by two; a group left over takes the four-lane step.
template <Voices Kind>
void TGAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    InPairs(
        groups, group,
        [&](Group& a, Group& b) {
            PairVoiceStep<Kind>(ctx, eight::Lanes{a, b}, sumL, sumR);
        },
        [&](Group& g) { FourLaneVoiceStep<Kind>(ctx, g, sumL, sumR); });
    *left = Sum(sumL);
    *right = Sum(sumR);
}

// The oscillators of an entry on a pair of groups.
template <WaveSet Set, int Index, class Pair>
inline __attribute__((always_inline)) void PairOscillators(const Context& ctx, const Pair& p) noexcept {
    const auto wave = [&](int k, eight::IV phase) { return WaveOf<Set>(ctx.waveform[k], p, k, phase); };
    if constexpr (Index == 0)
        PlainStep(p, wave);
    else if constexpr (Index == kSyncPairs)
        SyncPairsStep(p, wave);
    else if constexpr (Index == kVpm)
        VpmStep(p, kVpmGain<Set>, wave, eight::DepthOffset);
    else if constexpr (std::is_same_v<Pair, run::Lanes>)
        run::ModulatedStep<Mode<Index>::kSync, Mode<Index>::kXMod, Mode<Index>::kSingle>(p, wave);
    else
        eight::ModulatedStep<Mode<Index>::kSync, Mode<Index>::kXMod, Mode<Index>::kSingle>(p, wave);
}

// The oscillator kernel of an entry with the waveforms of a set on the groups in use two by
// two; a group left over takes the four-lane kernel.
template <WaveSet Set, int Index>
void OscillatorsAvx2(const Context& ctx, int groups, Group* const* group) noexcept {
    InPairs(
        groups, group,
        [&](Group& a, Group& b) {
            PairOscillators<Set, Index>(ctx, eight::Lanes{a, b});
        },
        [&](Group& g) {
            Group* const one[1] = {&g};
            FourLaneOscillators<Set, Index>(ctx, 1, one);
        });
}

// The oscillator kernel of an entry and a voice kernel in one pass over the pairs, each
// pair's state touched once a sample; the result is that of running them in turn.
template <WaveSet Set, int Index, Voices Kind>
void OnePassAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    InPairs(
        groups, group,
        [&](Group& a, Group& b) {
            const eight::Lanes p{a, b};
            PairOscillators<Set, Index>(ctx, p);
            PairVoiceStep<Kind>(ctx, p, sumL, sumR);
        },
        [&](Group& g) {
            Group* const one[1] = {&g};
            FourLaneOscillators<Set, Index>(ctx, 1, one);
            FourLaneVoiceStep<Kind>(ctx, g, sumL, sumR);
        });
    *left = Sum(sumL);
    *right = Sum(sumR);
}

// OnePassAvx2 over `frames` samples: the pairs run two at a time (their filters' chains
// overlap) through up to kRunChunk samples with their fields side by side
// (run::Wide), each sample's outputs added to that sample's sums pair by pair, first pair
// first, and a group left over last, as the per-sample kernel adds them.
constexpr int kRunChunk = 64;
// Pairs J... of `pair` through n samples: every pair's oscillators, then every pair's
// voice step.
template <WaveSet Set, int Index, Voices Kind, size_t... J>
inline __attribute__((always_inline)) void RunPairs(const Context& ctx, Group* const (*pair)[2], int n, F4* sumL,
                                                    F4* sumR, std::index_sequence<J...>) noexcept {
    run::Wide wide[] = {run::Wide(*pair[J][0], *pair[J][1])...};
    run::Lanes lanes[] = {run::Lanes(*pair[J][0], *pair[J][1], wide[J])...};
    (lanes[J].Hold(), ...);
    for (int i = 0; i < n; ++i) {
        (PairOscillators<Set, Index>(ctx, lanes[J]), ...);
        (PairVoiceStep<Kind>(ctx, lanes[J], sumL[i], sumR[i]), ...);
    }
    (wide[J].CopyTo(*pair[J][0], *pair[J][1]), ...);
}
template <WaveSet Set, int Index, Voices Kind>
void OnePassRunAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right,
                    int frames) noexcept {
    Group* pairs[HespaTG::kVoiceGroups / 2][2];
    int pairCount = 0;
    Group* leftOver = nullptr;
    InPairs(
        groups, group,
        [&](Group& a, Group& b) {
            pairs[pairCount][0] = &a;
            pairs[pairCount][1] = &b;
            ++pairCount;
        },
        [&](Group& g) { leftOver = &g; });
    for (int start = 0; start < frames; start += kRunChunk) {
        const int n = std::min(kRunChunk, frames - start);
        F4 sumL[kRunChunk];
        F4 sumR[kRunChunk];
        for (int i = 0; i < n; ++i)
            sumL[i] = sumR[i] = Splat(0.0f);
        int pi = 0;
        for (; pi + 2 <= pairCount; pi += 2)
            RunPairs<Set, Index, Kind>(ctx, pairs + pi, n, sumL, sumR, std::make_index_sequence<2>());
        if (pi < pairCount)
            RunPairs<Set, Index, Kind>(ctx, pairs + pi, n, sumL, sumR, std::make_index_sequence<1>());
        if (leftOver != nullptr) {
            Group* const one[1] = {leftOver};
            for (int i = 0; i < n; ++i) {
                FourLaneOscillators<Set, Index>(ctx, 1, one);
                FourLaneVoiceStep<Kind>(ctx, *leftOver, sumL[i], sumR[i]);
            }
        }
        for (int i = 0; i < n; ++i) {
            left[start + i] = Sum(sumL[i]);
            right[start + i] = Sum(sumR[i]);
        }
    }
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
// Only x86-64 has the eight-lane kernels: the four-lane ones stand in.
template <WaveSet Set, int Index>
void OscillatorsAvx2(const Context& ctx, int groups, Group* const* group) noexcept {
    FourLaneOscillators<Set, Index>(ctx, groups, group);
}
template <Voices Kind>
void TGAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    if constexpr (Kind == Voices::kLimiter)
        LimiterTGVector(ctx, groups, group, left, right);
    else
        TGVector(ctx, groups, group, left, right);
}
template <WaveSet Set, int Index, Voices Kind>
void OnePassAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept {
    OscillatorsAvx2<Set, Index>(ctx, groups, group);
    TGAvx2<Kind>(ctx, groups, group, left, right);
}
template <WaveSet Set, int Index, Voices Kind>
void OnePassRunAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right,
                    int frames) noexcept {
    for (int i = 0; i < frames; ++i)
        OnePassAvx2<Set, Index, Kind>(ctx, groups, group, &left[i], &right[i]);
}
#endif

} // namespace

bool HespaKernels::UsesVectorKernels(int vectorType) noexcept {
    return vectorType == 2 || vectorType == 3 || vectorType == 4;
}

namespace {

// Hespa's VPM (a sine at waveform step 4, the carriers at a quarter) on four lanes.
void VpmVector4(const Context& ctx, int groups, Group* const* group) noexcept {
    VpmVector<HespaWaves4<true>>(ctx, groups, group, 0.25f);
}

} // namespace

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
                                            &VpmVector4,
                                            &VpmVector4};
    if (vectorType == 4)
        return Avx2OscillatorKernel(WaveSet::kHespa, index);
    return index >= 0 && index < 9 ? kTable[index] : &PlainVector<Waves4>;
}

namespace {

// The AVX2 oscillator kernels with a one-pass form: entries 0-6 of the three waveform sets
// of the mode tables, VPM with Hespa's waveforms (a sine at step 4) and Soltra's, then
// Jaspin's synced pairs; each with its one-pass kernels for the
// family's voice kernel and the one with the limiter.
constexpr int kModeEntries = 7;
constexpr int kModeSets = 3; // kHespa, kHespaSine, kSoltra
struct Avx2Entry {
    HespaKernels::VcoKernel oscillators;
    HespaKernels::VoiceKernel onePass[2];
    HespaKernels::RunKernel onePassRun[2];
};
template <WaveSet Set, int Index> constexpr Avx2Entry EntryOf() noexcept {
    return {&OscillatorsAvx2<Set, Index>,
            {&OnePassAvx2<Set, Index, Voices::kPlain>, &OnePassAvx2<Set, Index, Voices::kLimiter>},
            {&OnePassRunAvx2<Set, Index, Voices::kPlain>, &OnePassRunAvx2<Set, Index, Voices::kLimiter>}};
}
template <WaveSet Set, int... Index>
constexpr std::array<Avx2Entry, kModeEntries> EntriesOf(std::integer_sequence<int, Index...>) noexcept {
    return {EntryOf<Set, Index>()...};
}
constexpr std::array<Avx2Entry, kModeEntries> kAvx2Modes[kModeSets] = {
    EntriesOf<WaveSet::kHespa>(std::make_integer_sequence<int, kModeEntries>()),
    EntriesOf<WaveSet::kHespaSine>(std::make_integer_sequence<int, kModeEntries>()),
    EntriesOf<WaveSet::kSoltra>(std::make_integer_sequence<int, kModeEntries>())};
constexpr Avx2Entry kAvx2SyncPairs = EntryOf<WaveSet::kJaspin, kSyncPairs>();
constexpr Avx2Entry kAvx2Vpm[2] = {EntryOf<WaveSet::kHespaSine, kVpm>(), EntryOf<WaveSet::kSoltra, kVpm>()};
constexpr HespaKernels::VoiceKernel kAvx2Voices[2] = {&TGAvx2<Voices::kPlain>, &TGAvx2<Voices::kLimiter>};

} // namespace

HespaKernels::VcoKernel HespaKernels::Avx2OscillatorKernel(WaveSet set, int index) noexcept {
    if (index == 7 || index == 8)
        return kAvx2Vpm[set == WaveSet::kSoltra ? 1 : 0].oscillators;
    const int row = std::clamp(int(set), 0, kModeSets - 1);
    return kAvx2Modes[row][size_t(index >= 0 && index < kModeEntries ? index : 0)].oscillators;
}

HespaKernels::VcoKernel HespaKernels::Avx2SyncPairsKernel() noexcept {
    return kAvx2SyncPairs.oscillators;
}

HespaKernels::VoiceKernel HespaKernels::Avx2LimiterVoiceKernel() noexcept {
    return kAvx2Voices[1];
}

namespace {

// The entry of an AVX2 oscillator kernel, and which of its voice kernels `voices` is;
// nullptr where there is none.
const Avx2Entry* EntryFor(HespaKernels::VcoKernel oscillators, HespaKernels::VoiceKernel voices,
                          size_t& kind) noexcept {
    for (kind = 0; kind < 2; ++kind) {
        if (voices != kAvx2Voices[kind])
            continue;
        if (kAvx2SyncPairs.oscillators == oscillators)
            return &kAvx2SyncPairs;
        for (const Avx2Entry& entry : kAvx2Vpm)
            if (entry.oscillators == oscillators)
                return &entry;
        for (const auto& set : kAvx2Modes)
            for (const Avx2Entry& entry : set)
                if (entry.oscillators == oscillators)
                    return &entry;
    }
    return nullptr;
}

} // namespace

HespaKernels::VoiceKernel HespaKernels::OnePassKernel(VcoKernel oscillators, VoiceKernel voices) noexcept {
    size_t kind = 0;
    const Avx2Entry* entry = EntryFor(oscillators, voices, kind);
    return entry != nullptr ? entry->onePass[kind] : nullptr;
}

HespaKernels::RunKernel HespaKernels::OnePassRunKernel(VcoKernel oscillators, VoiceKernel voices) noexcept {
    size_t kind = 0;
    const Avx2Entry* entry = EntryFor(oscillators, voices, kind);
    return entry != nullptr ? entry->onePassRun[kind] : nullptr;
}

HespaKernels::VcoKernel HespaKernels::PlainOscillatorKernel(int vectorType) noexcept {
    if (vectorType == 4)
        return Avx2OscillatorKernel(WaveSet::kHespa, 0);
    return UsesVectorKernels(vectorType) ? &PlainVector<Waves4> : &VcoCpp;
}

HespaKernels::VoiceKernel HespaKernels::VoiceKernelFor(int vectorType) noexcept {
    if (vectorType == 4)
        return kAvx2Voices[0];
    return UsesVectorKernels(vectorType) ? &TGVector : &TGCpp;
}

} // namespace velmar::sorvik::plugin::hespa
