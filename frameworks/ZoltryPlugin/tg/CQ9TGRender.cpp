// The block loop and the per-sample renderer: each active voice's sample through the
// eight-tap, four-phase interpolator, the resonant four-pole low-pass (four lanes at once),
// gain and pan into its part's bus pair.
//
// The samples between two control or start calls run as one run: each lane group forms
// the run's ramps and interpolated samples with its state in registers, then the filters
// of every group step sample by sample side by side (each lane's chain is serial, the
// groups' chains overlap), and the lanes' outputs are added to the run's buses in the
// order of lanes and groups, as a sample-by-sample loop adds them.
#include <algorithm>
#include <cstring>
#include <utility>

#include "CQ9TG.h"
#include "Q9TGTables.h"
#include "synth/Lane4.h"
#include "synth/Lane8.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar::q9app {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;
#if defined(__x86_64__)
namespace lane8 = velmar::sorvik::plugin::synth::lane8;
#endif

namespace {

using lane4::F4;
using lane4::I4;
using lane4::M4;

// Eight 16-bit taps as two vectors of four floats (exact), from one load.
inline void LoadTaps(const int16_t* p, F4& low, F4& high) noexcept {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    low = reinterpret_cast<F4>(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)));
    high = reinterpret_cast<F4>(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16)));
#else
    low = lane4::LoadInt16(p);
    high = lane4::LoadInt16(p + 4);
#endif
}

// The run of one ramp: value + step each sample, never past the target. A rising lane's
// sums only grow, so until they pass the target they are the ramp's values and from then on
// the target is: the sums step on alone and each sample's value is its sum held at the
// target, as stepping the held value gives (falling lanes likewise, lanes that hold stay).
#if defined(__x86_64__)
// A held ramp's run with AVX-512: four samples a store, up to the run's next multiple of
// four (the run arrays hold kRun samples, a multiple of four).
// (GCC 12 takes the undefined start value inside the broadcast for an uninitialised one.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f"))) void holdRunAvx512(const float* value, float (*out)[4],
                                                      int frames) noexcept {
    const __m512 v = _mm512_broadcast_f32x4(_mm_loadu_ps(value));
    for (int j = 0; j < frames; j += 4)
        _mm512_storeu_ps(out[j], v);
}
#pragma GCC diagnostic pop
#endif

void rampRun(float* value, const float* target, const float* step, float (*out)[4], int frames,
             bool avx512) noexcept {
    const F4 v = lane4::Load(value);
    const F4 t = lane4::Load(target), s = lane4::Load(step);
    const M4 up = s > F4{0, 0, 0, 0}, down = s < F4{0, 0, 0, 0};
    if (!lane4::Any(up | down)) {
#if defined(__x86_64__)
        if (avx512) {
            holdRunAvx512(value, out, frames);
            return;
        }
#else
        (void)avx512;
#endif
        for (int j = 0; j < frames; ++j)
            lane4::Store(out[j], v);
        return;
    }
    F4 sum = v, held = v;
    for (int j = 0; j < frames; ++j) {
        sum += s;
        held = lane4::Select(up, lane4::Min(sum, t), lane4::Select(down, lane4::Max(sum, t), v));
        lane4::Store(out[j], held);
    }
    lane4::Store(value, held);
}

#if defined(__x86_64__)
// One ramp of up to four lane groups with AVX-512, their sixteen lanes side by side, each
// lane stepped as rampRun steps it; a group none of whose lanes moves is filled as held.
// (GCC 12 takes the undefined start values inside the intrinsics for uninitialised ones.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
using RampField = float (CQ9TG::VOICE_PARAM::*)[4];
using RampRun = float (CQ9TG::RunLanes::*)[CQ9TG::kRun][4];
__attribute__((target("avx512f"))) void rampRunsAvx512(CQ9TG::VOICE_PARAM* const* blocks,
                                                       CQ9TG::RunLanes* const* runs, int count,
                                                       RampField value, RampField target, RampField step,
                                                       RampRun out, int frames) noexcept {
    alignas(64) float v[16] = {}, t[16] = {}, s[16] = {};
    for (int g = 0; g < count; ++g) {
        std::memcpy(v + 4 * g, blocks[g]->*value, sizeof(float) * 4);
        std::memcpy(t + 4 * g, blocks[g]->*target, sizeof(float) * 4);
        std::memcpy(s + 4 * g, blocks[g]->*step, sizeof(float) * 4);
    }
    const __m512 vv = _mm512_load_ps(v), tv = _mm512_load_ps(t), sv = _mm512_load_ps(s);
    const __mmask16 up = _mm512_cmp_ps_mask(sv, _mm512_setzero_ps(), _CMP_GT_OQ);
    const __mmask16 down = _mm512_cmp_ps_mask(sv, _mm512_setzero_ps(), _CMP_LT_OQ);
    const __mmask16 moving = up | down;
    bool held[4] = {true, true, true, true};
    for (int g = 0; g < count; ++g) {
        held[g] = !(moving >> 4 * g & 15u);
        if (held[g])
            holdRunAvx512(blocks[g]->*value, runs[g]->*out, frames);
    }
    if (!moving)
        return;
    float(*o[4])[4];
    for (int g = 0; g < 4; ++g)
        o[g] = g < count ? runs[g]->*out : nullptr;
    __m512 sum = vv, h = vv;
    for (int j = 0; j < frames; ++j) {
        sum = _mm512_add_ps(sum, sv);
        const __m512 fall = _mm512_mask_blend_ps(down, vv, _mm512_max_ps(sum, tv));
        h = _mm512_mask_blend_ps(up, fall, _mm512_min_ps(sum, tv));
        if (!held[0])
            _mm_storeu_ps(o[0][j], _mm512_castps512_ps128(h));
        if (count > 1 && !held[1])
            _mm_storeu_ps(o[1][j], _mm512_extractf32x4_ps(h, 1));
        if (count > 2 && !held[2])
            _mm_storeu_ps(o[2][j], _mm512_extractf32x4_ps(h, 2));
        if (count > 3 && !held[3])
            _mm_storeu_ps(o[3][j], _mm512_extractf32x4_ps(h, 3));
    }
    _mm512_store_ps(v, h);
    for (int g = 0; g < count; ++g)
        if (!held[g])
            std::memcpy(blocks[g]->*value, v + 4 * g, sizeof(float) * 4);
}
#pragma GCC diagnostic pop
#endif

// The filters of N lane groups over a run, side by side, then gain and pan.
template <int N>
void filterRun(CQ9TG::VOICE_PARAM* const* blocks, CQ9TG::RunLanes* const* runs, int frames) noexcept {
    F4 J[N], y1[N], y2[N], y3[N], y4[N], k[N];
    for (int n = 0; n < N; ++n) {
        const CQ9TG::VOICE_PARAM& b = *blocks[n];
        J[n] = lane4::Load(b.J), y1[n] = lane4::Load(b.y1), y2[n] = lane4::Load(b.y2);
        y3[n] = lane4::Load(b.y3), y4[n] = lane4::Load(b.y4), k[n] = lane4::Load(b.res);
    }
    for (int j = 0; j < frames; ++j) {
        for (int n = 0; n < N; ++n) {
            CQ9TG::RunLanes& r = *runs[n];
            const F4 x = lane4::Load(r.x[j]) * (1.0f / 256.0f);
            const F4 p = lane4::Load(r.pole[j]), a = lane4::Load(r.ap[j]);
            const F4 J2 = y4[n] - a * J[n];
            const F4 u = lane4::Clamp(x - k[n] * (J[n] + a * J2), -32767.0f, 32767.0f);
            y1[n] = u + p * (y1[n] - u);
            y2[n] = y1[n] + p * (y2[n] - y1[n]);
            y3[n] = y2[n] + p * (y3[n] - y2[n]);
            y4[n] = y3[n] + p * (y4[n] - y3[n]);
            J[n] = J2;
            const F4 out = y4[n] * lane4::Load(r.gain[j]) * (1.0f / 256.0f);
            lane4::Store(r.outL[j], out * lane4::Load(r.panL[j]));
            lane4::Store(r.outR[j], out * lane4::Load(r.panR[j]));
        }
    }
    for (int n = 0; n < N; ++n) {
        CQ9TG::VOICE_PARAM& b = *blocks[n];
        lane4::Store(b.J, J[n]), lane4::Store(b.y1, y1[n]), lane4::Store(b.y2, y2[n]);
        lane4::Store(b.y3, y3[n]), lane4::Store(b.y4, y4[n]);
    }
}

// The lanes that read and where each one's float kernel lies.
struct ReadLanes {
    uint32_t reading;
    const float* rows[4];
};

// A lane group's sample read over a run: its positions in registers, stepped one sample at
// a time; the positions are stored back when it ends.
struct SampleRead {
    SampleRead(CQ9TG::VOICE_PARAM& block, const ReadLanes& lanes) noexcept
        : b(block), readingLanes(lane4::LaneMask(lanes.reading)) {
        static constexpr int16_t kSilent[8] = {};
        static constexpr float kSilentRows[5 * 8] = {};
        for (int l = 0; l < 4; ++l) {
            const bool reads = lanes.reading >> l & 1;
            tapBase[l] = reads ? b.base[l] : kSilent;
            rowBase[l] = reads ? lanes.rows[l] : kSilentRows;
        }
        end = lane4::Load(reinterpret_cast<const int32_t*>(b.end)) ^ signBit;
        inc = lane4::Load(b.inc);
        frac = lane4::Load(b.frac);
        pos = lane4::Load(reinterpret_cast<const int32_t*>(b.pos));
    }
    // The current sample's taps and kernel rows of each lane (a lane that reads nothing
    // takes silent ones), and the fraction between its two rows; the positions then step on.
    // All: every lane reads, so no lane is held apart.
    template <bool All> inline F4 Next(const int16_t* (&taps)[4], const float* (&rows)[4]) noexcept {
        I4 tapAt, rowAt;
        const F4 between = Step<All>(tapAt, rowAt);
        for (int l = 0; l < 4; ++l) {
            taps[l] = tapBase[l] + uint32_t(tapAt[l]);
            rows[l] = rowBase[l] + rowAt[l];
        }
        return between;
    }
    // The same as offsets: each lane's word from its tap base and float from its row base.
    template <bool All> inline F4 Step(I4& tapAt, I4& rowAt) noexcept {
        // Each lane's kernel phase and the fraction between its two phases.
        const F4 f4 = All ? 4.0f * frac : lane4::Select(readingLanes, 4.0f * frac, lane4::Splat(0.0f));
        const I4 phaseRow = __builtin_convertvector(f4, I4);
        const F4 between = f4 - lane4::ToFloat(phaseRow);
        tapAt = All ? pos : lane4::Select(readingLanes, pos, lane4::Splat(0));
        rowAt = phaseRow * 8;
        const F4 stepped = frac + inc;
        const I4 whole = __builtin_convertvector(stepped, I4);
        if constexpr (All) {
            pos = pos + whole;
            frac = stepped - lane4::ToFloat(whole);
        } else {
            pos = lane4::Select(readingLanes, pos + whole, pos);
            frac = lane4::Select(readingLanes, stepped - lane4::ToFloat(whole), frac);
        }
        const M4 beyond = (pos ^ signBit) >= end;
        const M4 past = All ? beyond : readingLanes & beyond;
        if (lane4::Any(past))
            wrap_(past);
        return between;
    }
    ~SampleRead() {
        lane4::Store(reinterpret_cast<int32_t*>(b.pos), pos);
        lane4::Store(b.frac, frac);
    }

    CQ9TG::VOICE_PARAM& b;
    const M4 readingLanes;
    const I4 signBit = lane4::Splat(int32_t(0x80000000u));
    I4 end, pos;
    F4 inc, frac;
    const int16_t* tapBase[4];
    const float* rowBase[4];

    // Lanes past their end loop back or stop at the end.
    void wrap_(M4 past) noexcept {
        uint32_t p[4];
        float f[4];
        lane4::Store(reinterpret_cast<int32_t*>(p), pos);
        lane4::Store(f, frac);
        for (int l = 0; l < 4; ++l) {
            if (!(lane4::Bits(past) >> l & 1))
                continue;
            if (b.loopOn[l] && b.end[l] > b.loopStart[l]) {
                p[l] -= b.end[l] - b.loopStart[l];
                if (p[l] >= b.end[l])
                    p[l] = b.loopStart[l];
            } else {
                p[l] = b.end[l], f[l] = 0.0f, b.endFlag[l] = -1;
            }
        }
        pos = lane4::Load(reinterpret_cast<const int32_t*>(p));
        frac = lane4::Load(f);
    }
};

// The interpolated samples of a run. The products of all four lanes are formed four at a
// time and summed tap by tap, in the order of one lane's sum, so each lane's sample is the
// one its own eight-tap sum gives: taps 0 to 7 from zero, against the lower and the upper
// kernel row, then the fraction between them.
template <bool All>
void ReadRun(CQ9TG::VOICE_PARAM& b, const ReadLanes& lanes, float (*x)[4], int frames) noexcept {
    SampleRead read(b, lanes);
    for (int j = 0; j < frames; ++j) {
        const int16_t* taps[4];
        const float* rows[4];
        const F4 between = read.Next<All>(taps, rows);
        F4 s0 = lane4::Splat(0.0f), s1 = lane4::Splat(0.0f);
        F4 t[4][2];
        for (int l = 0; l < 4; ++l)
            LoadTaps(taps[l], t[l][0], t[l][1]);
        for (int half = 0; half < 2; ++half) {
            F4 p0[4], p1[4];
            for (int l = 0; l < 4; ++l) {
                p0[l] = lane4::Load(rows[l] + 4 * half) * t[l][half];
                p1[l] = lane4::Load(rows[l] + 8 + 4 * half) * t[l][half];
            }
            lane4::Transpose(p0[0], p0[1], p0[2], p0[3]);
            lane4::Transpose(p1[0], p1[1], p1[2], p1[3]);
            for (int k = 0; k < 4; ++k) {
                s0 += p0[k];
                s1 += p1[k];
            }
        }
        lane4::Store(x[j], (s0 + between * (s1 - s0)) * (1.0f / 32768.0f));
    }
}

#if defined(__x86_64__)
// The same samples with AVX2: a lane's eight taps widen to floats in one register, its
// products with both rows are two registers, and one eight-by-eight transpose lines the
// products of all lanes and both rows up tap by tap, so one chain of eight additions gives
// both sums of every lane in the order the four-lane form adds them.
template <bool All>
__attribute__((target("avx2"))) void ReadRunAvx2(CQ9TG::VOICE_PARAM& b, const ReadLanes& lanes, float (*x)[4],
                                                 int frames) noexcept {
    SampleRead read(b, lanes);
    for (int j = 0; j < frames; ++j) {
        const int16_t* taps[4];
        const float* rows[4];
        const F4 between = read.Next<All>(taps, rows);
        __m256 p[8];
        for (int l = 0; l < 4; ++l) {
            const __m256 t = _mm256_cvtepi32_ps(
                _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[l]))));
            p[l] = _mm256_mul_ps(_mm256_loadu_ps(rows[l]), t);
            p[4 + l] = _mm256_mul_ps(_mm256_loadu_ps(rows[l] + 8), t);
        }
        // Row k of the transpose: tap k of lanes 0-3 against the lower row, then the upper.
        const __m256 a0 = _mm256_unpacklo_ps(p[0], p[1]), a1 = _mm256_unpackhi_ps(p[0], p[1]);
        const __m256 a2 = _mm256_unpacklo_ps(p[2], p[3]), a3 = _mm256_unpackhi_ps(p[2], p[3]);
        const __m256 a4 = _mm256_unpacklo_ps(p[4], p[5]), a5 = _mm256_unpackhi_ps(p[4], p[5]);
        const __m256 a6 = _mm256_unpacklo_ps(p[6], p[7]), a7 = _mm256_unpackhi_ps(p[6], p[7]);
        const __m256 b0 = _mm256_shuffle_ps(a0, a2, 0x44), b1 = _mm256_shuffle_ps(a0, a2, 0xEE);
        const __m256 b2 = _mm256_shuffle_ps(a1, a3, 0x44), b3 = _mm256_shuffle_ps(a1, a3, 0xEE);
        const __m256 b4 = _mm256_shuffle_ps(a4, a6, 0x44), b5 = _mm256_shuffle_ps(a4, a6, 0xEE);
        const __m256 b6 = _mm256_shuffle_ps(a5, a7, 0x44), b7 = _mm256_shuffle_ps(a5, a7, 0xEE);
        __m256 s = _mm256_setzero_ps();
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b0, b4, 0x20));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b1, b5, 0x20));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b2, b6, 0x20));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b3, b7, 0x20));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b0, b4, 0x31));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b1, b5, 0x31));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b2, b6, 0x31));
        s = _mm256_add_ps(s, _mm256_permute2f128_ps(b3, b7, 0x31));
        const F4 s0 = reinterpret_cast<F4>(_mm256_castps256_ps128(s));
        const F4 s1 = reinterpret_cast<F4>(_mm256_extractf128_ps(s, 1));
        lane4::Store(x[j], (s0 + between * (s1 - s0)) * (1.0f / 32768.0f));
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// One sample's step of the filters of lane groups 2n and 2n + 1 side by side, every lane as
// filterRun steps it.
struct FilterPairs {
    lane8::F8 J[2], y1[2], y2[2], y3[2], y4[2], k[2];
};
__attribute__((target("avx2"), always_inline)) inline void
FilterStep(FilterPairs& st, int n, CQ9TG::RunLanes* const* runs, int j) noexcept {
    using lane8::F8;
    const CQ9TG::RunLanes& a = *runs[2 * n];
    const CQ9TG::RunLanes& b = *runs[2 * n + 1];
    const F8 x = lane8::Load2<F8>(a.x[j], b.x[j]) * (1.0f / 256.0f);
    const F8 p = lane8::Load2<F8>(a.pole[j], b.pole[j]), ap = lane8::Load2<F8>(a.ap[j], b.ap[j]);
    const F8 J2 = st.y4[n] - ap * st.J[n];
    const F8 u = lane8::Clamp8(x - st.k[n] * (st.J[n] + ap * J2), -32767.0f, 32767.0f);
    st.y1[n] = u + p * (st.y1[n] - u);
    st.y2[n] = st.y1[n] + p * (st.y2[n] - st.y1[n]);
    st.y3[n] = st.y2[n] + p * (st.y3[n] - st.y2[n]);
    st.y4[n] = st.y3[n] + p * (st.y4[n] - st.y3[n]);
    st.J[n] = J2;
    const F8 out = st.y4[n] * lane8::Load2<F8>(a.gain[j], b.gain[j]) * (1.0f / 256.0f);
    lane8::Store2(runs[2 * n]->outL[j], runs[2 * n + 1]->outL[j],
                  out * lane8::Load2<F8>(a.panL[j], b.panL[j]));
    lane8::Store2(runs[2 * n]->outR[j], runs[2 * n + 1]->outR[j],
                  out * lane8::Load2<F8>(a.panR[j], b.panR[j]));
}

// The filter states of lane groups 2n and 2n + 1 for n below P, and back.
__attribute__((target("avx2"), always_inline)) inline void
LoadFilterPairs(FilterPairs& st, CQ9TG::VOICE_PARAM* const* blocks, int P) noexcept {
    for (int n = 0; n < P; ++n) {
        const CQ9TG::VOICE_PARAM* lo = blocks[2 * n];
        const CQ9TG::VOICE_PARAM* hi = blocks[2 * n + 1];
        st.J[n] = lane8::Load2<lane8::F8>(lo->J, hi->J), st.y1[n] = lane8::Load2<lane8::F8>(lo->y1, hi->y1);
        st.y2[n] = lane8::Load2<lane8::F8>(lo->y2, hi->y2),
        st.y3[n] = lane8::Load2<lane8::F8>(lo->y3, hi->y3);
        st.y4[n] = lane8::Load2<lane8::F8>(lo->y4, hi->y4),
        st.k[n] = lane8::Load2<lane8::F8>(lo->res, hi->res);
    }
}
__attribute__((target("avx2"), always_inline)) inline void
StoreFilterPairs(const FilterPairs& st, CQ9TG::VOICE_PARAM* const* blocks, int P) noexcept {
    for (int n = 0; n < P; ++n) {
        CQ9TG::VOICE_PARAM* lo = blocks[2 * n];
        CQ9TG::VOICE_PARAM* hi = blocks[2 * n + 1];
        lane8::Store2(lo->J, hi->J, st.J[n]), lane8::Store2(lo->y1, hi->y1, st.y1[n]);
        lane8::Store2(lo->y2, hi->y2, st.y2[n]), lane8::Store2(lo->y3, hi->y3, st.y3[n]);
        lane8::Store2(lo->y4, hi->y4, st.y4[n]);
    }
}

// Every reading group's tap and row addresses and fractions of a run, the groups' position
// chains stepped side by side. All: every lane of these groups reads.
template <bool All, size_t... G>
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), always_inline)) inline void
PrepareReadsAvx512(CQ9TG::VOICE_PARAM* const* blocks, const ReadLanes* lanes, uintptr_t (*taps)[16],
                   uintptr_t (*rows)[16], float (*between)[4][4], int frames,
                   std::index_sequence<G...>) noexcept {
    SampleRead read[] = {SampleRead(*blocks[G], lanes[G])...};
    const __m256i tapBase[] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(read[G].tapBase))...};
    const __m256i rowBase[] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(read[G].rowBase))...};
    for (int j = 0; j < frames; ++j) {
        for (size_t g = 0; g < sizeof...(G); ++g) {
            I4 tapAt, rowAt;
            lane4::Store(between[j][g], read[g].template Step<All>(tapAt, rowAt));
            // Words of two bytes from the tap bases, floats of four from the row bases.
            const __m256i t = _mm256_slli_epi64(_mm256_cvtepu32_epi64(reinterpret_cast<__m128i>(tapAt)), 1);
            const __m256i r = _mm256_slli_epi64(_mm256_cvtepu32_epi64(reinterpret_cast<__m128i>(rowAt)), 2);
            _mm256_store_si256(reinterpret_cast<__m256i*>(&taps[j][4 * g]), _mm256_add_epi64(tapBase[g], t));
            _mm256_store_si256(reinterpret_cast<__m256i*>(&rows[j][4 * g]), _mm256_add_epi64(rowBase[g], r));
        }
    }
}

// The same for four lane groups, their sixteen lanes in one register each: the positions,
// fractions and addresses of all four groups are formed by one chain of 512-bit steps, lane
// by lane as the four-lane steps form them.
template <bool All>
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) inline void
PrepareFourReadsAvx512(CQ9TG::VOICE_PARAM* const* blocks, const ReadLanes* lanes, uintptr_t (*taps)[16],
                       uintptr_t (*rows)[16], float (*between)[4][4], int frames) noexcept {
    SampleRead read[] = {SampleRead(*blocks[0], lanes[0]), SampleRead(*blocks[1], lanes[1]),
                         SampleRead(*blocks[2], lanes[2]), SampleRead(*blocks[3], lanes[3])};
    alignas(64) uintptr_t tapBase[16], rowBase[16];
    alignas(64) int32_t pos[16], end[16];
    alignas(64) float frac[16], inc[16];
    __mmask16 reading = 0;
    for (int g = 0; g < 4; ++g) {
        for (int l = 0; l < 4; ++l) {
            tapBase[4 * g + l] = reinterpret_cast<uintptr_t>(read[g].tapBase[l]);
            rowBase[4 * g + l] = reinterpret_cast<uintptr_t>(read[g].rowBase[l]);
        }
        lane4::Store(pos + 4 * g, read[g].pos), lane4::Store(end + 4 * g, read[g].end);
        lane4::Store(frac + 4 * g, read[g].frac), lane4::Store(inc + 4 * g, read[g].inc);
        reading |= __mmask16(lane4::Bits(read[g].readingLanes) << 4 * g);
    }
    const __m512i tapLo = _mm512_load_si512(tapBase), tapHi = _mm512_load_si512(tapBase + 8);
    const __m512i rowLo = _mm512_load_si512(rowBase), rowHi = _mm512_load_si512(rowBase + 8);
    const __m512i signBit = _mm512_set1_epi32(int32_t(0x80000000u));
    const __m512 four = _mm512_set1_ps(4.0f);
    __m512i p = _mm512_load_si512(pos), e = _mm512_load_si512(end);
    __m512 f = _mm512_load_ps(frac), in = _mm512_load_ps(inc);
    for (int j = 0; j < frames; ++j) {
        const __m512 f4 = All ? _mm512_mul_ps(four, f) : _mm512_maskz_mul_ps(reading, four, f);
        const __m512i phaseRow = _mm512_cvttps_epi32(f4);
        _mm512_storeu_ps(&between[j][0][0], _mm512_sub_ps(f4, _mm512_cvtepi32_ps(phaseRow)));
        const __m512i tapAt = All ? p : _mm512_maskz_mov_epi32(reading, p);
        const __m512i rowAt = _mm512_slli_epi32(phaseRow, 3);
        const __m512 stepped = _mm512_add_ps(f, in);
        const __m512i whole = _mm512_cvttps_epi32(stepped);
        if constexpr (All) {
            p = _mm512_add_epi32(p, whole);
            f = _mm512_sub_ps(stepped, _mm512_cvtepi32_ps(whole));
        } else {
            p = _mm512_mask_add_epi32(p, reading, p, whole);
            f = _mm512_mask_sub_ps(f, reading, stepped, _mm512_cvtepi32_ps(whole));
        }
        // Words of two bytes from the tap bases, floats of four from the row bases.
        const __m512i t0 = _mm512_slli_epi64(_mm512_cvtepu32_epi64(_mm512_castsi512_si256(tapAt)), 1);
        const __m512i t1 = _mm512_slli_epi64(_mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(tapAt, 1)), 1);
        const __m512i r0 = _mm512_slli_epi64(_mm512_cvtepu32_epi64(_mm512_castsi512_si256(rowAt)), 2);
        const __m512i r1 = _mm512_slli_epi64(_mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(rowAt, 1)), 2);
        _mm512_store_si512(&taps[j][0], _mm512_add_epi64(tapLo, t0));
        _mm512_store_si512(&taps[j][8], _mm512_add_epi64(tapHi, t1));
        _mm512_store_si512(&rows[j][0], _mm512_add_epi64(rowLo, r0));
        _mm512_store_si512(&rows[j][8], _mm512_add_epi64(rowHi, r1));
        const __mmask16 beyond = _mm512_cmp_epi32_mask(_mm512_xor_si512(p, signBit), e, _MM_CMPINT_NLT);
        const __mmask16 past = All ? beyond : __mmask16(reading & beyond);
        if (past) {
            _mm512_store_si512(pos, p);
            _mm512_store_ps(frac, f);
            for (int g = 0; g < 4; ++g) {
                const uint32_t bits = uint32_t(past) >> 4 * g & 15u;
                if (!bits)
                    continue;
                read[g].pos = lane4::Load(pos + 4 * g);
                read[g].frac = lane4::Load(frac + 4 * g);
                read[g].wrap_(lane4::LaneMask(bits));
                lane4::Store(pos + 4 * g, read[g].pos);
                lane4::Store(frac + 4 * g, read[g].frac);
            }
            p = _mm512_load_si512(pos);
            f = _mm512_load_ps(frac);
        }
    }
    _mm512_store_si512(pos, p);
    _mm512_store_ps(frac, f);
    for (int g = 0; g < 4; ++g) {
        read[g].pos = lane4::Load(pos + 4 * g);
        read[g].frac = lane4::Load(frac + 4 * g);
    }
}

// The sample reads of 2P lane groups with AVX-512, two groups at a time: each lane's taps,
// widened once, meet both of its kernel rows (one sixteen-float load) in one product; one
// transpose within each 256-bit half lines the products of eight lanes up tap by tap, so
// one chain of eight additions gives both sums of all eight lanes in the order the
// four-lane form adds them. The file is built without contracting products into fused
// multiply-adds, which these targets would otherwise allow.
// Filter: the groups are every active group, and their filters step in the same pass, each
// sample kLag samples behind its reads, so the filters' serial chains run beside the reads.
template <int P, bool All, bool Filter>
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) void
ReadRunsAvx512(CQ9TG::VOICE_PARAM* const* blocks, const ReadLanes* lanes, CQ9TG::RunLanes* const* runs,
               int frames) noexcept {
    constexpr int kLag = 3;
    FilterPairs st;
    if constexpr (Filter)
        LoadFilterPairs(st, blocks, P);
    // First every sample's tap and row addresses of every group, formed four at a time.
    alignas(64) uintptr_t taps[CQ9TG::kRun][16], rows[CQ9TG::kRun][16];
    alignas(64) float between[CQ9TG::kRun][4][4];
    if constexpr (P == 2)
        PrepareFourReadsAvx512<All>(blocks, lanes, taps, rows, between, frames);
    else
        PrepareReadsAvx512<All>(blocks, lanes, taps, rows, between, frames,
                                std::make_index_sequence<2 * P>());
    for (int j = 0; j < frames; ++j) {
        for (int n = 0; n < P; ++n) {
            const F4 between0 = lane4::Load(between[j][2 * n]), between1 = lane4::Load(between[j][2 * n + 1]);
            __m512 p[8];
            for (int l = 0; l < 8; ++l) {
                const __m512 t = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(_mm256_broadcastsi128_si256(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[j][8 * n + l])))));
                p[l] = _mm512_mul_ps(_mm512_loadu_ps(reinterpret_cast<const float*>(rows[j][8 * n + l])), t);
            }
            // Each 128-bit chunk c of q[i] holds tap 4(c & 1) + i of four lanes; chunks 0-1
            // the lower row, 2-3 the upper.
            __m512 a[8], q[8];
            for (int g = 0; g < 2; ++g) {
                a[4 * g + 0] = _mm512_unpacklo_ps(p[4 * g + 0], p[4 * g + 1]);
                a[4 * g + 1] = _mm512_unpackhi_ps(p[4 * g + 0], p[4 * g + 1]);
                a[4 * g + 2] = _mm512_unpacklo_ps(p[4 * g + 2], p[4 * g + 3]);
                a[4 * g + 3] = _mm512_unpackhi_ps(p[4 * g + 2], p[4 * g + 3]);
                q[4 * g + 0] = _mm512_shuffle_ps(a[4 * g + 0], a[4 * g + 2], 0x44);
                q[4 * g + 1] = _mm512_shuffle_ps(a[4 * g + 0], a[4 * g + 2], 0xEE);
                q[4 * g + 2] = _mm512_shuffle_ps(a[4 * g + 1], a[4 * g + 3], 0x44);
                q[4 * g + 3] = _mm512_shuffle_ps(a[4 * g + 1], a[4 * g + 3], 0xEE);
            }
            // Tap k of both groups: [group 0 lower, group 0 upper, group 1 lower, group 1 upper].
            __m512 s = _mm512_setzero_ps();
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[0], q[4], 0x88));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[1], q[5], 0x88));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[2], q[6], 0x88));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[3], q[7], 0x88));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[0], q[4], 0xDD));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[1], q[5], 0xDD));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[2], q[6], 0xDD));
            s = _mm512_add_ps(s, _mm512_shuffle_f32x4(q[3], q[7], 0xDD));
            const F4 s00 = reinterpret_cast<F4>(_mm512_castps512_ps128(s));
            const F4 s01 = reinterpret_cast<F4>(_mm512_extractf32x4_ps(s, 1));
            const F4 s10 = reinterpret_cast<F4>(_mm512_extractf32x4_ps(s, 2));
            const F4 s11 = reinterpret_cast<F4>(_mm512_extractf32x4_ps(s, 3));
            lane4::Store(runs[2 * n]->x[j], (s00 + between0 * (s01 - s00)) * (1.0f / 32768.0f));
            lane4::Store(runs[2 * n + 1]->x[j], (s10 + between1 * (s11 - s10)) * (1.0f / 32768.0f));
        }
        if constexpr (Filter)
            if (j >= kLag)
                for (int n = 0; n < P; ++n)
                    FilterStep(st, n, runs, j - kLag);
    }
    if constexpr (Filter) {
        for (int f = std::max(frames - kLag, 0); f < frames; ++f)
            for (int n = 0; n < P; ++n)
                FilterStep(st, n, runs, f);
        StoreFilterPairs(st, blocks, P);
    }
}
#pragma GCC diagnostic pop
#else
template <bool All>
void ReadRunAvx2(CQ9TG::VOICE_PARAM& b, const ReadLanes& lanes, float (*x)[4], int frames) noexcept {
    ReadRun<All>(b, lanes, x, frames);
}
#endif

#if defined(__x86_64__)
// The filters with AVX2: two lane groups side by side in each register (the last group of an
// odd count twice, both halves then holding the same), every lane stepped as filterRun
// steps it.
template <int P>
__attribute__((target("avx2"))) void filterRunAvx2(CQ9TG::VOICE_PARAM* const* blocks,
                                                   CQ9TG::RunLanes* const* runs, int count,
                                                   int frames) noexcept {
    // Groups 2n and 2n + 1 of each pair, the last group twice when the count is odd.
    CQ9TG::VOICE_PARAM* pairBlocks[2 * P];
    CQ9TG::RunLanes* pairRuns[2 * P];
    for (int n = 0; n < P; ++n) {
        const int h = std::min(2 * n + 1, count - 1);
        pairBlocks[2 * n] = blocks[2 * n], pairBlocks[2 * n + 1] = blocks[h];
        pairRuns[2 * n] = runs[2 * n], pairRuns[2 * n + 1] = runs[h];
    }
    FilterPairs st;
    LoadFilterPairs(st, pairBlocks, P);
    for (int j = 0; j < frames; ++j)
        for (int n = 0; n < P; ++n)
            FilterStep(st, n, pairRuns, j);
    StoreFilterPairs(st, pairBlocks, P);
}

#if defined(__x86_64__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Samples j to j + 15 of four lanes side by side turned into sixteen samples of each lane.
__attribute__((target("avx512f"), always_inline)) inline void LanesOf16(const float (*out)[4], int j,
                                                                        __m512 (&lane)[4]) noexcept {
    const __m512i even = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
    const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(2));
    const __m512 a0 = _mm512_loadu_ps(out[j]), a1 = _mm512_loadu_ps(out[j + 4]);
    const __m512 a2 = _mm512_loadu_ps(out[j + 8]), a3 = _mm512_loadu_ps(out[j + 12]);
    // Lanes 0 and 1 (t0, t2) and 2 and 3 (t1, t3) of samples 0-7 and 8-15.
    const __m512 t0 = _mm512_permutex2var_ps(a0, even, a1), t1 = _mm512_permutex2var_ps(a0, odd, a1);
    const __m512 t2 = _mm512_permutex2var_ps(a2, even, a3), t3 = _mm512_permutex2var_ps(a2, odd, a3);
    lane[0] = _mm512_shuffle_f32x4(t0, t2, 0x44), lane[1] = _mm512_shuffle_f32x4(t0, t2, 0xEE);
    lane[2] = _mm512_shuffle_f32x4(t1, t3, 0x44), lane[3] = _mm512_shuffle_f32x4(t1, t3, 0xEE);
}

// One lane group's outputs into the buses with AVX-512, sixteen samples at a time: each
// side's sixteen samples of four lanes turned into sixteen samples of each lane, added to
// the lane's bus in the order of lanes (the same sums as four at a time).
__attribute__((target("avx512f"))) void addToBusesAvx512(const CQ9TG::RunLanes& r, const int* busL,
                                                         const int* busR, float (*runBus)[CQ9TG::kRun],
                                                         int padded) noexcept {
    for (int side = 0; side < 2; ++side) {
        const float(*out)[4] = side == 0 ? r.outL : r.outR;
        const int* bus = side == 0 ? busL : busR;
        for (int j = 0; j < padded; j += 16) {
            __m512 lane[4];
            LanesOf16(out, j, lane);
            for (int l = 0; l < 4; ++l) {
                if (bus[l] < 0)
                    continue;
                float* sum = runBus[bus[l]] + j;
                _mm512_storeu_ps(sum, _mm512_add_ps(_mm512_loadu_ps(sum), lane[l]));
            }
        }
    }
}

// The same for all groups of a run whose left and right buses are apart: for each side and
// sixteen samples, a bus's sum stays in a register while lanes that follow one another add
// to it, in the order of groups and lanes as the group-by-group form adds them.
__attribute__((target("avx512f"))) void addAllToBusesAvx512(CQ9TG::RunLanes* const* runs,
                                                            const int (*busL)[4], const int (*busR)[4],
                                                            int count, float (*runBus)[CQ9TG::kRun],
                                                            int padded) noexcept {
    for (int side = 0; side < 2; ++side) {
        const int(*bus)[4] = side == 0 ? busL : busR;
        for (int j = 0; j < padded; j += 16) {
            int current = -1;
            __m512 sum = _mm512_setzero_ps();
            for (int n = 0; n < count; ++n) {
                __m512 lane[4];
                LanesOf16(side == 0 ? runs[n]->outL : runs[n]->outR, j, lane);
                for (int l = 0; l < 4; ++l) {
                    const int b = bus[n][l];
                    if (b < 0)
                        continue;
                    if (b != current) {
                        if (current >= 0)
                            _mm512_storeu_ps(runBus[current] + j, sum);
                        current = b;
                        sum = _mm512_loadu_ps(runBus[b] + j);
                    }
                    sum = _mm512_add_ps(sum, lane[l]);
                }
            }
            if (current >= 0)
                _mm512_storeu_ps(runBus[current] + j, sum);
        }
    }
}
#pragma GCC diagnostic pop
#endif
#endif

} // namespace

void CQ9TG::ProcessReplacing(float** inputs, float** outputs, int frames) noexcept {
    (void)inputs;
    render_(outputs, frames, false);
}

void CQ9TG::Process(float** inputs, float** outputs, int frames) noexcept {
    (void)inputs;
    render_(outputs, frames, true);
}

int CQ9TG::quietSamples_(int limit) const noexcept {
    int quiet = limit;
    for (int blk = 0; blk < m_iBlocksInUse; ++blk) {
        const uint32_t mask = m_pBlocks[blk].activeMask;
        for (int l = 0; l < 4; ++l)
            if (mask >> l & 1)
                quiet = std::min(quiet, m_aVoice[4 * blk + l].countdown - 1);
    }
    // A start is due at the call that finds its count at 1.
    for (int i = 0; i < m_iDelayCount; ++i)
        if (m_aDelay[i].countdown >= 1)
            quiet = std::min(quiet, m_aDelay[i].countdown - 1);
    return std::max(quiet, 0);
}

void CQ9TG::countDown_(int samples) noexcept {
    if (samples <= 0)
        return;
    for (int blk = 0; blk < m_iBlocksInUse; ++blk) {
        const uint32_t mask = m_pBlocks[blk].activeMask;
        for (int l = 0; l < 4; ++l)
            if (mask >> l & 1)
                m_aVoice[4 * blk + l].countdown -= samples;
    }
    for (int i = 0; i < m_iDelayCount; ++i)
        m_aDelay[i].countdown -= samples;
}

void CQ9TG::render_(float** outputs, int frames, bool add) noexcept {
    if (!m_pBlocks || !outputs || frames <= 0)
        return;
    m_iActivityCountdown -= frames;
    if (m_iActivityCountdown <= 0) {
        m_uActivity = 0;
        for (int v = 0; v < m_iMaxVoices; ++v)
            if (LaneActive(v))
                m_uActivity |= 1u << (2 * m_aVoice[v].part + (m_aVoice[v].alternate ? 1 : 0));
        m_iActivityCountdown = 3125;
    }
    DecodeEvents();
    for (int i = 0; i < frames;) {
        UpdateVoice();
        VoiceDelayOut();
        // The calls of the run's later samples would only count down: they are made at once.
        const int run = 1 + quietSamples_(std::min(frames - i, kRun) - 1);
        countDown_(run - 1);
        const uint64_t written = TG_IP92(m_iBlocksInUse, run);
        for (int part = 0; part < kParts; ++part) {
            for (int set = 0; set < 2; ++set) {
                for (int side = 0; side < 2; ++side) {
                    float* out = outputs[4 * part + 2 * set + side];
                    if (!out)
                        continue;
                    out += i;
                    const int bus = (set * kParts + part) * 2 + side;
                    if (written >> bus & 1) {
                        const float* sum = m_afRunBus[bus];
                        if (add)
                            for (int j = 0; j < run; ++j)
                                out[j] = out[j] + sum[j];
                        else
                            std::memcpy(out, sum, sizeof(float) * size_t(run));
                    } else if (add) {
                        for (int j = 0; j < run; ++j)
                            out[j] = out[j] + 0.0f;
                    } else {
                        std::memset(out, 0, sizeof(float) * size_t(run));
                    }
                }
            }
        }
        i += run;
    }
}

uint64_t CQ9TG::TG_IP92(int blocks, int frames) noexcept {
    static_assert(kBuses <= 64 && kRun % 4 == 0);
    const auto& fir = Q9TGTables::Get().fir;
    const auto& firFloat = Q9TGTables::Get().firFloat;
    VOICE_PARAM* active[kMaxVoices / 4];
    RunLanes* runs[kMaxVoices / 4];
    ReadLanes reads[kMaxVoices / 4];
    int readers[kMaxVoices / 4]; // the groups that read, by their place in active
    int count = 0, readCount = 0;
    for (int blk = 0; blk < blocks && blk < kMaxVoices / 4; ++blk) {
        VOICE_PARAM& b = m_pBlocks[blk];
        if (!b.activeMask)
            continue;
        RunLanes& r = m_aRun[blk];
        active[count] = &b, runs[count] = &r, ++count;
        // With AVX-512 the pole and gain ramps, which move most, run four groups at once below.
        if (!m_bAvx512Kernels)
            rampRun(b.pole, b.poleT, b.poleS, r.pole, frames, false);
        rampRun(b.ap, b.apT, b.apS, r.ap, frames, m_bAvx512Kernels);
        if (!m_bAvx512Kernels)
            rampRun(b.gain, b.gainT, b.gainS, r.gain, frames, false);
        rampRun(b.panL, b.panLT, b.panLS, r.panL, frames, m_bAvx512Kernels);
        rampRun(b.panR, b.panRT, b.panRS, r.panR, frames, m_bAvx512Kernels);

        // Interpolated sample of each active lane, with AVX2 where the processor has it (the
        // same samples, bit for bit).
        uint32_t reading = 0;
        for (int l = 0; l < 4; ++l)
            if ((b.activeMask >> l & 1) && b.base[l])
                reading |= 1u << l;
        if (!reading) {
            for (int j = 0; j < frames; ++j)
                lane4::Store(r.x[j], lane4::Splat(0.0f));
            continue;
        }
        ReadLanes& lanes = reads[readCount];
        lanes = ReadLanes{reading, {}};
        for (int l = 0; l < 4; ++l)
            if (reading >> l & 1) // the kernel's coefficients as floats, where the voice's kernel lies
                lanes.rows[l] = &firFloat[0][0][0] + (b.kernel[l] - &fir[0][0][0]);
        readers[readCount++] = count - 1;
    }
    if (count == 0)
        return 0;
#if defined(__x86_64__)
    if (m_bAvx512Kernels)
        for (int n = 0; n < count; n += 4) {
            const int groups = std::min(count - n, 4);
            rampRunsAvx512(active + n, runs + n, groups, &VOICE_PARAM::pole, &VOICE_PARAM::poleT,
                           &VOICE_PARAM::poleS, &RunLanes::pole, frames);
            rampRunsAvx512(active + n, runs + n, groups, &VOICE_PARAM::gain, &VOICE_PARAM::gainT,
                           &VOICE_PARAM::gainS, &RunLanes::gain, frames);
        }
#endif
    // The sample reads, two groups at a time where the processor has AVX-512.
    int next = 0;
    [[maybe_unused]] bool filtered = false;
#if defined(__x86_64__)
    if (m_bAvx512Kernels && readCount >= 2) {
        VOICE_PARAM* blocksRead[kMaxVoices / 4];
        RunLanes* runsRead[kMaxVoices / 4];
        for (int n = 0; n < readCount; ++n)
            blocksRead[n] = active[readers[n]], runsRead[n] = runs[readers[n]];
        const ReadLanes* lanesRead = reads;
        next = readCount >= 4 ? 4 : 2;
        bool all = true;
        for (int n = 0; n < next; ++n)
            all = all && reads[n].reading == 0xFu;
        // Where the four groups are all the active ones, their filters run in the same pass.
        filtered = next == 4 && count == 4;
        if (filtered)
            (all ? ReadRunsAvx512<2, true, true> : ReadRunsAvx512<2, false, true>)(blocksRead, lanesRead,
                                                                                   runsRead, frames);
        else if (next == 4)
            (all ? ReadRunsAvx512<2, true, false> : ReadRunsAvx512<2, false, false>)(blocksRead, lanesRead,
                                                                                     runsRead, frames);
        else
            (all ? ReadRunsAvx512<1, true, false> : ReadRunsAvx512<1, false, false>)(blocksRead, lanesRead,
                                                                                     runsRead, frames);
    }
#endif
    for (; next < readCount; ++next) {
        const int n = readers[next];
        const bool all = reads[next].reading == 0xFu;
        if (m_bAvx2Kernels)
            (all ? ReadRunAvx2<true> : ReadRunAvx2<false>)(*active[n], reads[next], runs[n]->x, frames);
        else
            (all ? ReadRun<true> : ReadRun<false>)(*active[n], reads[next], runs[n]->x, frames);
    }

#if defined(__x86_64__)
    if (filtered) {
        // Filtered with the reads.
    } else if (m_bAvx2Kernels) {
        if (count <= 2)
            filterRunAvx2<1>(active, runs, count, frames);
        else
            filterRunAvx2<2>(active, runs, count, frames);
    } else
#endif
        switch (count) {
        case 1:
            filterRun<1>(active, runs, frames);
            break;
        case 2:
            filterRun<2>(active, runs, frames);
            break;
        case 3:
            filterRun<3>(active, runs, frames);
            break;
        default:
            filterRun<4>(active, runs, frames);
            break;
        }

    // The lanes' outputs into the buses, four samples at a time (sixteen with AVX-512) with
    // the lanes side by side turned into samples of each lane; a run's last group of four
    // (sixteen) is filled with zeros.
    static_assert(kRun % 16 == 0);
    const int padded = m_bAvx512Kernels ? (frames + 15) & ~15 : (frames + 3) & ~3;
    const float* const busBase = &m_afBus[0][0][0];
    uint64_t written = 0;
    // Each group's buses by lane (-1: none); a bus is cleared before its first sum. The
    // sides stay apart when no bus takes a left and a right output.
    int busLs[kMaxVoices / 4][4], busRs[kMaxVoices / 4][4];
    uint64_t leftBuses = 0, rightBuses = 0;
    for (int n = 0; n < count; ++n) {
        const VOICE_PARAM& b = *active[n];
        RunLanes& r = *runs[n];
        for (int j = frames; j < padded; ++j) {
            lane4::Store(r.outL[j], lane4::Splat(0.0f));
            lane4::Store(r.outR[j], lane4::Splat(0.0f));
        }
        int* busL = busLs[n];
        int* busR = busRs[n];
        for (int l = 0; l < 4; ++l) {
            busL[l] = busR[l] = -1;
            if (!b.busL[l])
                continue;
            busL[l] = int(b.busL[l] - busBase), busR[l] = int(b.busR[l] - busBase);
            leftBuses |= uint64_t(1) << busL[l], rightBuses |= uint64_t(1) << busR[l];
            for (const int bus : {busL[l], busR[l]})
                if (!(written >> bus & 1)) {
                    written |= uint64_t(1) << bus;
                    std::memset(m_afRunBus[bus], 0, sizeof(float) * size_t(padded));
                }
        }
    }
#if defined(__x86_64__)
    if (m_bAvx512Kernels && !(leftBuses & rightBuses)) {
        addAllToBusesAvx512(runs, busLs, busRs, count, m_afRunBus, padded);
        return written;
    }
#endif
    for (int n = 0; n < count; ++n) {
        RunLanes& r = *runs[n];
        const int* busL = busLs[n];
        const int* busR = busRs[n];
#if defined(__x86_64__)
        if (m_bAvx512Kernels) {
            addToBusesAvx512(r, busL, busR, m_afRunBus, padded);
            continue;
        }
#endif
        for (int j = 0; j < padded; j += 4) {
            F4 L[4], R[4];
            for (int q = 0; q < 4; ++q)
                L[q] = lane4::Load(r.outL[j + q]), R[q] = lane4::Load(r.outR[j + q]);
            lane4::Transpose(L[0], L[1], L[2], L[3]);
            lane4::Transpose(R[0], R[1], R[2], R[3]);
            for (int l = 0; l < 4; ++l) {
                if (busL[l] < 0)
                    continue;
                float* sumL = m_afRunBus[busL[l]] + j;
                lane4::Store(sumL, lane4::Load(sumL) + L[l]);
                float* sumR = m_afRunBus[busR[l]] + j;
                lane4::Store(sumR, lane4::Load(sumR) + R[l]);
            }
        }
    }
    return written;
}

} // namespace velmar::q9app
