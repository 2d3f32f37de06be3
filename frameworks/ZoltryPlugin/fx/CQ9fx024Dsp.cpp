/*
 * Sums both inputs to mono, shelves the sum and writes it into a ring, from which each output
 * reads three delayed taps swept by a slow and a fast table oscillator. ApplyStep posts changes as
 * events, and processReplacingCPP cuts the block into stretches between them. A stretch runs
 * sample by sample, or, when the wet gain holds and TapsClearOfWrites_ agrees, writes its line
 * input first and reads the taps eight samples at a time. The two routes do the same arithmetic,
 * so a change to one belongs in the other as well.
 */
#include "fx/CQ9fx024Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugin/ProcessorFeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmar::q9app {

namespace {

// Rows of parameters 20..27: depth, five stored only, high-shelf dB, low-shelf dB.
const tagQ9fxParamSettings kSettings[8] = {{0, 99, 80}, {0, 99, 0}, {0, 99, 0},   {0, 99, 0},
                                           {0, 99, 0},  {0, 99, 0}, {-12, 12, 0}, {-12, 12, 0}};

constexpr float kInputGain = 0.35f;
constexpr float kDefaultLevel = 50.0f;

#if defined(__x86_64__)
// The wet sums and outputs of a stretch at a wet gain that holds, eight samples at a time,
// each step as the sample-by-sample loop takes it; `in` already flushed, the stretch's line
// writes made (no tap reaches them). The phases and the write index are those before the
// stretch's first sample.
struct WetStretch {
    const float* ring;
    const float* hump;
    float depth[3], weight[3];
    uint32_t left[3], right[3], offset[3];
    float scale;
    uint32_t slowPhase, fastPhase, slowIncrement, fastIncrement, w;
    float g, fade;
};

__attribute__((target("avx2"))) inline __m256 Clamp8(__m256 v) {
    // v < -1 ? -1 : (v > 1 ? 1 : v), NaN passed through.
    const __m256 one = _mm256_set1_ps(1.0f), minusOne = _mm256_set1_ps(-1.0f);
    // Both compares test v itself and are ordered, so a NaN fails both and keeps its value.
    const __m256 high = _mm256_blendv_ps(v, one, _mm256_cmp_ps(v, one, _CMP_GT_OQ));
    return _mm256_blendv_ps(high, minusOne, _mm256_cmp_ps(v, minusOne, _CMP_LT_OQ));
}

// Point `next` (0 or 1) after each of eight samples' taps at w + whole + delay: where every
// sample's whole part is the same and the eight points lie in the ring without wrapping, one
// load of the run, in reverse (the write index falls by one a sample); else one gather.
__attribute__((target("avx2"))) inline __m256 TapRun(const float* ring, __m256i w, __m256i whole,
                                                     uint32_t delay, uint32_t wFirst, int next) {
    constexpr uint32_t kMask = CQ9fx024Dsp::kRing - 1;
    const __m256i first = _mm256_permutevar8x32_epi32(whole, _mm256_setzero_si256());
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(whole, first))) == 0xFF) {
        const uint32_t at = (wFirst + uint32_t(_mm256_cvtsi256_si32(whole)) + delay + uint32_t(next)) & kMask;
        // The first sample reads the highest index and the eighth reads at - 7. With at = 100 the
        // load covers 93 to 100 and is reversed so that 100 comes first. Below 7 the run would
        // start before the ring, so it goes to the gather, which masks each index separately.
        if (at >= 7)
            return _mm256_permutevar8x32_ps(_mm256_loadu_ps(ring + at - 7),
                                            _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
    const __m256i at =
        _mm256_add_epi32(_mm256_add_epi32(w, whole), _mm256_set1_epi32(int(delay + uint32_t(next))));
    return _mm256_i32gather_ps(ring, _mm256_and_si256(at, _mm256_set1_epi32(int(kMask))), 4);
}

// The two table points of eight samples at table indices `index` (the first sample's
// `first`) shifted by `offset`: where the eight stay within one point, all read the same two.
__attribute__((target("avx2"), always_inline)) inline void HumpPoints(const float* hump, bool holds,
                                                                      uint32_t first, __m256i index,
                                                                      uint32_t offset, __m256& p0,
                                                                      __m256& p1) {
    if (holds) {
        // The mask wraps the point number but not its neighbour: point 127 reads t[1] from entry
        // 128, so the table needs one point beyond its 128.
        const float* t = hump + ((first + offset) & 127u);
        p0 = _mm256_set1_ps(t[0]), p1 = _mm256_set1_ps(t[1]);
    } else {
        const __m256i at =
            _mm256_and_si256(_mm256_add_epi32(index, _mm256_set1_epi32(int(offset))), _mm256_set1_epi32(127));
        p0 = _mm256_i32gather_ps(hump, at, 4), p1 = _mm256_i32gather_ps(hump + 1, at, 4);
    }
}

__attribute__((target("avx2"))) void WetStretchAvx2(const WetStretch& s, const float* inL, const float* inR,
                                                    float* outL, float* outR, long frames) {
    // Counts from 1 because the sample loop advances the phases before it reads the table. The
    // write index is used before it moves, hence the added one where w is formed.
    const __m256i step = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
    const __m256i low13 = _mm256_set1_epi32(8191);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256 scale = _mm256_set1_ps(s.scale), zero = _mm256_setzero_ps();
    const __m256 wetScale = _mm256_set1_ps(4.0f * s.fade), dry = _mm256_set1_ps(1.0f - s.g);
    for (long j = 0; j < frames; j += 8) {
        const __m256i q = _mm256_add_epi32(_mm256_set1_epi32(int(j)), step); // samples stepped, 1..8 on
        const __m256i slow = _mm256_add_epi32(_mm256_set1_epi32(int(s.slowPhase)),
                                              _mm256_mullo_epi32(q, _mm256_set1_epi32(int(s.slowIncrement))));
        const __m256i fast = _mm256_add_epi32(_mm256_set1_epi32(int(s.fastPhase)),
                                              _mm256_mullo_epi32(q, _mm256_set1_epi32(int(s.fastIncrement))));
        const __m256i is = _mm256_srli_epi32(slow, 13), ifast = _mm256_srli_epi32(fast, 13);
        const __m256 fs = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(slow, low13)), scale);
        const __m256 ff = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(fast, low13)), scale);
        // The write index of each sample: w, w - 1, ...
        const __m256i w = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(int(s.w)), one), q);
        const uint32_t wFirst = s.w - uint32_t(j);
        // The table points of the eight samples, one pair for all when the phase stays
        // within a point (it only rises, so the first and the last sample tell).
        const uint32_t slowFirst = (s.slowPhase + uint32_t(j + 1) * s.slowIncrement) >> 13;
        const uint32_t fastFirst = (s.fastPhase + uint32_t(j + 1) * s.fastIncrement) >> 13;
        const bool slowHolds = slowFirst == (s.slowPhase + uint32_t(j + 8) * s.slowIncrement) >> 13;
        const bool fastHolds = fastFirst == (s.fastPhase + uint32_t(j + 8) * s.fastIncrement) >> 13;
        __m256 sumL = zero, sumR = zero;
        for (int k = 0; k < 3; ++k) {
            __m256 ts0, ts1, tf0, tf1;
            HumpPoints(s.hump, slowHolds, slowFirst, is, s.offset[k], ts0, ts1);
            HumpPoints(s.hump, fastHolds, fastFirst, ifast, s.offset[k], tf0, tf1);
            const __m256 slowPart = _mm256_add_ps(ts0, _mm256_mul_ps(fs, _mm256_sub_ps(ts1, ts0)));
            const __m256 fastPart = _mm256_add_ps(tf0, _mm256_mul_ps(ff, _mm256_sub_ps(tf1, tf0)));
            const __m256 m =
                _mm256_mul_ps(_mm256_set1_ps(s.depth[k]),
                              _mm256_add_ps(slowPart, _mm256_mul_ps(_mm256_set1_ps(s.weight[k]), fastPart)));
            const __m256 t = _mm256_round_ps(m, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
            const __m256 fraction = _mm256_sub_ps(m, t);
            // A sweep of 5.25 splits into whole 5 and fraction 0.25. When the truncated sweep is
            // not above zero the whole part is forced to 0 and the fraction stays signed, so -3.5
            // reads from the base delay with fraction -0.5.
            const __m256i whole = _mm256_and_si256(_mm256_cvttps_epi32(t),
                                                   _mm256_castps_si256(_mm256_cmp_ps(t, zero, _CMP_GT_OQ)));
            const __m256 l0 = TapRun(s.ring, w, whole, s.left[k], wFirst, 0);
            const __m256 l1 = TapRun(s.ring, w, whole, s.left[k], wFirst, 1);
            const __m256 r0 = TapRun(s.ring, w, whole, s.right[k], wFirst, 0);
            const __m256 r1 = TapRun(s.ring, w, whole, s.right[k], wFirst, 1);
            sumL = _mm256_add_ps(sumL, _mm256_add_ps(l0, _mm256_mul_ps(fraction, _mm256_sub_ps(l1, l0))));
            sumR = _mm256_add_ps(sumR, _mm256_add_ps(r0, _mm256_mul_ps(fraction, _mm256_sub_ps(r1, r0))));
        }
        // A stretch need not be a multiple of eight. The last group computes all eight lanes on
        // zero-padded input but copies only n results, so nothing past the stretch is read from
        // the inputs or written to the outputs.
        const long n = frames - j < 8 ? frames - j : 8;
        alignas(32) float yL[8], yR[8], xL[8] = {}, xR[8] = {};
        std::memcpy(xL, inL + j, sizeof(float) * size_t(n));
        std::memcpy(xR, inR + j, sizeof(float) * size_t(n));
        _mm256_store_ps(
            yL, Clamp8(_mm256_add_ps(_mm256_mul_ps(wetScale, sumL), _mm256_mul_ps(dry, _mm256_load_ps(xL)))));
        _mm256_store_ps(
            yR, Clamp8(_mm256_add_ps(_mm256_mul_ps(wetScale, sumR), _mm256_mul_ps(dry, _mm256_load_ps(xR)))));
        std::memcpy(outL + j, yL, sizeof(float) * size_t(n));
        std::memcpy(outR + j, yR, sizeof(float) * size_t(n));
    }
}
#endif

} // namespace

const tagQ9fxParamSettings* CQ9fx024Dsp::Settings() noexcept {
    return kSettings;
}

// The starting state has zero depth and zero shelf coefficients; those come later through
// ApplyStep. The delays, weights, phase offsets and masks are set here and no parameter changes
// them.
tagQ9fx024State CQ9fx024Dsp::InitialImage() noexcept {
    tagQ9fx024State s{};
    for (int k = 0; k < 3; ++k)
        s.weight[k] = 0.084f;
    // Delays are in samples. Left and right of a voice differ by 60, with the first voice longer
    // on the left and the other two longer on the right, which spreads the mono line across the
    // stereo pair. Offsets count table points: 96, 0 and 32 of 128 put the voices at three
    // quarters, zero and one quarter of a cycle.
    const uint32_t left[3] = {466, 469, 312}, right[3] = {406, 529, 372}, offset[3] = {96, 0, 32};
    for (int k = 0; k < 3; ++k) {
        s.left[k] = left[k];
        s.right[k] = right[k];
        s.offset[k] = offset[k];
    }
    s.mask[0] = s.mask[1] = kRing - 1;
    s.scale = CQ9fxModulation::kLfoScale;
    // One table cycle is 128 points of 8192 steps, or 1,048,576 phase units. At 31,250 samples a
    // second an increment of 4 takes 262,144 samples per cycle. The 32-bit phase may overflow
    // freely, since its range is a whole number of cycles.
    s.slowIncrement = 4;  // about 0.119 Hz
    s.fastIncrement = 86; // about 2.56 Hz
    return s;
}

CQ9fx024Dsp::CQ9fx024Dsp(void* memory, long eventCapacity)
    : CQ9fxModulationDsp(memory, eventCapacity, kSettings, kDefaultLevel, kInputGain) {
    const float* hump = CQ9fxModulation::sm_afLfoTable + CQ9fxModulation::kDoubleHump;
    // Includes the end point, which interpolation reads too. A linear blend of two points cannot
    // exceed the larger of them, so this peak bounds the oscillator's output for
    // TapsClearOfWrites_.
    for (int k = 0; k <= CQ9fxModulation::kLfoPoints; ++k)
        m_fHumpPeak = std::fmax(m_fHumpPeak, std::fabs(hump[k]));
    UseAvx2Kernels(true);
}

void CQ9fx024Dsp::UseAvx2Kernels(bool on) noexcept {
    // A request to turn the kernels on takes effect only where vector_type() reports 4; otherwise
    // the sample loop serves every stretch.
    m_bAvx2Kernels = on && velmar::ostin::core::math::vector_type() == 4;
}

// Decides whether a whole stretch can be written to the line before its taps are read. That holds
// only if no tap can land on an entry written in the same stretch, either just behind the write
// index or a full ring away. The vector code wraps with the full ring mask, so a state holding
// narrower masks is turned down as well.
bool CQ9fx024Dsp::TapsClearOfWrites_(const tagQ9fx024State& st) const noexcept {
    constexpr uint32_t kMask = kRing - 1;
    constexpr float kBlock = 64.0f; // more than a stretch, with room for rounding
    if ((st.mask[0] & kMask) != kMask || (st.mask[1] & kMask) != kMask)
        return false;
    for (int k = 0; k < 3; ++k) {
        // The largest tap offset the voice's sweep can reach; false for NaN.
        const float reach = std::fabs(st.depth[k]) * (m_fHumpPeak + std::fabs(st.weight[k]) * m_fHumpPeak);
        const float nearest = float(std::min(st.left[k], st.right[k]));
        // The added 2 leaves room for the second interpolation point. For the delays 469 and 529
        // the sum starts from 529; the negated test below makes a NaN depth or weight fail.
        const float farthest = float(std::max(st.left[k], st.right[k])) + reach + 2.0f;
        if (!(nearest >= kBlock && farthest <= float(kRing) - kBlock))
            return false;
    }
    return true;
}

void CQ9fx024Dsp::InitState() noexcept {
    *State() = InitialImage();
}

// The phases run on.
void CQ9fx024Dsp::Reset() {
    CQ9fxModulationDsp::Reset();
    if (!m_pRam)
        return;
    // The write index falls and taps look upward from it, so after a restart at 0 they read the
    // low end of the ring, which is the part cleared here.
    std::memset(Ring(), 0, sizeof(float) * kClearedOnReset);
    tagQ9fx024State* st = State();
    st->eqState = {};
    st->writeIndex = 0;
}

void CQ9fx024Dsp::ApplyStep(int id, int v, int o) {
    tagQ9fx024State* st = State();
    // Shelf steps are consumed here first, so the switch sees only the ids the shelves do not
    // take.
    if (ApplyShelfStep(id, v, o, st->eq))
        return;
    switch (id) {
    case 20: {
        // The depth in samples for a table value of 1: step 80 gives 204.8 and step 99 gives
        // 253.44. All three voices get the same depth; the fourth lane only fills the vector.
        const float d = float(v) * 2.56f;
        const tagQ9fxDspVector depth{{d, d, d, 0.0f}};
        AddEvent(o, st->depth, &depth);
        break;
    }
    default:
        break; // 21..25 are stored only
    }
}

// The stretches between events run with the state in locals; a wet gain that holds is
// read once per stretch.
void CQ9fx024Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx024State* st = State();
    float* ring = Ring();
    const tagQ9fxDspCommon& common = m_pRam->common;
    constexpr uint32_t kMask = kRing - 1;
    // The two interpolation points wrap through separate masks, and limiting both to kMask keeps
    // every read inside the ring whatever the state holds.
    const uint32_t mask = st->mask[0] & kMask, next = st->mask[1] & kMask;
    float* inL = in[ch];
    float* inR = in[ch + 1];
    float* outL = out[ch];
    float* outR = out[ch + 1];
    const float* hump = CQ9fxModulation::sm_afLfoTable + CQ9fxModulation::kDoubleHump;
    long i = 0;
    while (i < count) {
        const long end = DecodeRun(i, count);
        // The copies must be taken after DecodeRun, because an event may just have changed the
        // coefficients or the depth.
        const tagQ9fxShelfEQ eq = st->eq;
        tagQ9fxShelfState eqState = st->eqState;
        const float inputGain = common.inputGain[0];
        const float scale = st->scale;
        uint32_t slowPhase = st->slowPhase, fastPhase = st->fastPhase;
        const uint32_t slowIncrement = st->slowIncrement, fastIncrement = st->fastIncrement;
        uint32_t w = uint32_t(st->writeIndex);
        float depth[3], weight[3];
        uint32_t left[3], right[3], offset[3];
        for (int k = 0; k < 3; ++k) {
            depth[k] = st->depth[k];
            weight[k] = st->weight[k];
            left[k] = st->left[k];
            right[k] = st->right[k];
            offset[k] = st->offset[k];
        }

        auto frame = [&](long j, float g, float fade) __attribute__((always_inline)) {
            const float xL = FlushInput(inL[j]);
            const float xR = FlushInput(inR[j]);
            // The wet gain scales what enters the line, not the taps, so when it drops, sound
            // already in the ring still plays out. Inputs of 0.4 on both sides at g = 0.5 send
            // 0.35 x 0.5 x 0.8 = 0.14 into the shelves.
            const float y = Shelve(eq, eqState, inputGain * g * (xL + xR));

            slowPhase += slowIncrement;
            fastPhase += fastIncrement;
            // The upper bits pick the table point and the low 13 bits the position up to the next:
            // phase 20000 is point 2 with remainder 3616.
            const uint32_t is = slowPhase >> 13, ifast = fastPhase >> 13;
            const float fs = float(slowPhase & 8191u) * scale;
            const float ff = float(fastPhase & 8191u) * scale;

            float sumL = 0.0f, sumR = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float* ts = hump + ((is + offset[k]) & 127u);
                const float* tf = hump + ((ifast + offset[k]) & 127u);
                const float m =
                    depth[k] * ((ts[0] + fs * (ts[1] - ts[0])) + weight[k] * (tf[0] + ff * (tf[1] - tf[0])));
                const tagQ9fxTap t = SplitTap(m);
                // An entry written k samples ago sits at w + k. With w = 10, delay 466 and whole 5
                // the tap blends entries 481 and 482, which are 471 and 472 samples old.
                const uint32_t pL = w + t.whole + left[k];
                const uint32_t pR = w + t.whole + right[k];
                sumL += Linear(ring[pL & mask], ring[(pL + 1) & next], t.fraction);
                sumR += Linear(ring[pR & mask], ring[(pR + 1) & next], t.fraction);
            }
            // Written after the taps are read, then the index steps down, so the next sample finds
            // this one at distance 1.
            ring[w & kMask] = y;
            w = (w - 1) & kMask;

            outL[j] = ClampUnit(4.0f * fade * sumL + (1.0f - g) * xL);
            outR[j] = ClampUnit(4.0f * fade * sumR + (1.0f - g) * xR);
        };
        if (WetGainHolds()) {
            // The line still carries the wet sum while the type changes: it fades with the gain.
            const float g = common.dryOutLevel, fade = DryOutFade();
#if defined(__x86_64__)
            if (m_bAvx2Kernels && TapsClearOfWrites_(*st)) {
                // The line's input first, then the taps of the whole stretch at once.
                const WetStretch wet{ring,
                                     hump,
                                     {depth[0], depth[1], depth[2]},
                                     {weight[0], weight[1], weight[2]},
                                     {left[0], left[1], left[2]},
                                     {right[0], right[1], right[2]},
                                     {offset[0], offset[1], offset[2]},
                                     scale,
                                     slowPhase,
                                     fastPhase,
                                     slowIncrement,
                                     fastIncrement,
                                     w,
                                     g,
                                     fade};
                // The structure above holds the phases and write index from before the stretch, so
                // it has to be filled before this loop moves w. The vector pass rereads the inputs
                // for the dry part and relies on this loop having flushed them.
                const long from = i;
                for (; i < end; ++i) {
                    const float xL = FlushInput(inL[i]);
                    const float xR = FlushInput(inR[i]);
                    ring[w & kMask] = Shelve(eq, eqState, inputGain * g * (xL + xR));
                    w = (w - 1) & kMask;
                }
                // The vector pass works on its own copies, so the phases are moved on here by the
                // whole stretch at once, as that many single steps would do.
                slowPhase += uint32_t(end - from) * slowIncrement;
                fastPhase += uint32_t(end - from) * fastIncrement;
                WetStretchAvx2(wet, inL + from, inR + from, outL + from, outR + from, end - from);
            } else
#endif
                for (; i < end; ++i)
                    frame(i, g, fade);
        } else {
            for (; i < end; ++i) {
                // While the gain is moving it must advance exactly once a frame, and both channels
                // share the value.
                const float g = NextWetGain();
                frame(i, g, DryOutFade());
            }
        }
        // Only what the audio loop itself advances goes back. Depth and coefficients belong to the
        // events, and the next stretch reloads all of it after its own decode.
        st->eqState = eqState;
        st->slowPhase = slowPhase;
        st->fastPhase = fastPhase;
        st->writeIndex = int32_t(w);
    }
}

} // namespace velmar::q9app
