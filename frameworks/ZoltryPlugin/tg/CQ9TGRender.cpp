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

#include "CQ9TG.h"
#include "Q9TGTables.h"
#include "synth/Lane4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar::q9app {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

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

// The run of one ramp: value + step each sample, never past the target.
void rampRun(float* value, const float* target, const float* step, float (*out)[4], int frames) noexcept {
    F4 v = lane4::Load(value);
    const F4 t = lane4::Load(target), s = lane4::Load(step);
    const M4 up = s > F4{0, 0, 0, 0}, down = s < F4{0, 0, 0, 0};
    if (!lane4::Any(up | down)) {
        for (int j = 0; j < frames; ++j)
            lane4::Store(out[j], v);
        return;
    }
    for (int j = 0; j < frames; ++j) {
        const F4 next = v + s;
        v = lane4::Select(up, lane4::Min(next, t), lane4::Select(down, lane4::Max(next, t), v));
        lane4::Store(out[j], v);
    }
    lane4::Store(value, v);
}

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
    static constexpr int16_t kSilent[8] = {};
    static constexpr float kSilentRows[5 * 8] = {};
    VOICE_PARAM* active[kMaxVoices / 4];
    RunLanes* runs[kMaxVoices / 4];
    int count = 0;
    for (int blk = 0; blk < blocks && blk < kMaxVoices / 4; ++blk) {
        VOICE_PARAM& b = m_pBlocks[blk];
        if (!b.activeMask)
            continue;
        RunLanes& r = m_aRun[blk];
        active[count] = &b, runs[count] = &r, ++count;
        rampRun(b.pole, b.poleT, b.poleS, r.pole, frames);
        rampRun(b.ap, b.apT, b.apS, r.ap, frames);
        rampRun(b.gain, b.gainT, b.gainS, r.gain, frames);
        rampRun(b.panL, b.panLT, b.panLS, r.panL, frames);
        rampRun(b.panR, b.panRT, b.panRS, r.panR, frames);

        // Interpolated sample of each active lane. Each lane's taps and kernel rows are found
        // from its position and phase; the products of all four lanes are then formed four at
        // a time and summed tap by tap, in the order of one lane's sum, so each lane's sample
        // is the one its own eight-tap sum gives. A lane that reads nothing takes silent taps.
        uint32_t reading = 0;
        for (int l = 0; l < 4; ++l)
            if ((b.activeMask >> l & 1) && b.base[l])
                reading |= 1u << l;
        if (!reading) {
            for (int j = 0; j < frames; ++j)
                lane4::Store(r.x[j], lane4::Splat(0.0f));
            continue;
        }
        const M4 readingLanes = lane4::LaneMask(reading);
        const int16_t* tapBase[4];
        const float* rowBase[4];
        for (int l = 0; l < 4; ++l) {
            const bool reads = reading >> l & 1;
            tapBase[l] = reads ? b.base[l] : kSilent;
            // The kernel's coefficients as floats, at the place the voice's kernel has.
            rowBase[l] = reads ? &firFloat[0][0][0] + (b.kernel[l] - &fir[0][0][0]) : kSilentRows;
        }
        const I4 signBit = lane4::Splat(int32_t(0x80000000u));
        const I4 end = lane4::Load(reinterpret_cast<const int32_t*>(b.end)) ^ signBit;
        const F4 inc = lane4::Load(b.inc);
        F4 frac = lane4::Load(b.frac);
        I4 pos = lane4::Load(reinterpret_cast<const int32_t*>(b.pos));
        for (int j = 0; j < frames; ++j) {
            // Each lane's kernel phase and the fraction between its two phases.
            const F4 f4 = lane4::Select(readingLanes, 4.0f * frac, lane4::Splat(0.0f));
            const I4 phaseRow = __builtin_convertvector(f4, I4);
            const F4 between = f4 - lane4::ToFloat(phaseRow);
            int32_t tapAt[4], rowAt[4];
            lane4::Store(tapAt, lane4::Select(readingLanes, pos, lane4::Splat(0)));
            lane4::Store(rowAt, phaseRow * 8);
            const int16_t* taps[4];
            const float* rows[4];
            for (int l = 0; l < 4; ++l) {
                taps[l] = tapBase[l] + uint32_t(tapAt[l]);
                rows[l] = rowBase[l] + rowAt[l];
            }
            // The positions step on.
            const F4 stepped = frac + inc;
            const I4 whole = __builtin_convertvector(stepped, I4);
            pos = lane4::Select(readingLanes, pos + whole, pos);
            frac = lane4::Select(readingLanes, stepped - lane4::ToFloat(whole), frac);
            const M4 past = readingLanes & ((pos ^ signBit) >= end);
            if (lane4::Any(past)) {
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
            F4 s0 = lane4::Splat(0.0f), s1 = lane4::Splat(0.0f);
            F4 x[4][2];
            for (int l = 0; l < 4; ++l)
                LoadTaps(taps[l], x[l][0], x[l][1]);
            for (int half = 0; half < 2; ++half) {
                F4 p0[4], p1[4];
                for (int l = 0; l < 4; ++l) {
                    p0[l] = lane4::Load(rows[l] + 4 * half) * x[l][half];
                    p1[l] = lane4::Load(rows[l] + 8 + 4 * half) * x[l][half];
                }
                lane4::Transpose(p0[0], p0[1], p0[2], p0[3]);
                lane4::Transpose(p1[0], p1[1], p1[2], p1[3]);
                for (int t = 0; t < 4; ++t) {
                    s0 += p0[t];
                    s1 += p1[t];
                }
            }
            lane4::Store(r.x[j], (s0 + between * (s1 - s0)) * (1.0f / 32768.0f));
        }
        lane4::Store(reinterpret_cast<int32_t*>(b.pos), pos);
        lane4::Store(b.frac, frac);
    }
    if (count == 0)
        return 0;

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

    // The lanes' outputs into the buses, four samples at a time with the lanes side by side
    // turned into four samples of each lane; a run's last group of four is filled with zeros.
    const int padded = (frames + 3) & ~3;
    const float* const busBase = &m_afBus[0][0][0];
    uint64_t written = 0;
    for (int n = 0; n < count; ++n) {
        const VOICE_PARAM& b = *active[n];
        RunLanes& r = *runs[n];
        for (int j = frames; j < padded; ++j) {
            lane4::Store(r.outL[j], lane4::Splat(0.0f));
            lane4::Store(r.outR[j], lane4::Splat(0.0f));
        }
        int busL[4], busR[4];
        for (int l = 0; l < 4; ++l) {
            busL[l] = busR[l] = -1;
            if (!b.busL[l])
                continue;
            busL[l] = int(b.busL[l] - busBase), busR[l] = int(b.busR[l] - busBase);
            for (const int bus : {busL[l], busR[l]})
                if (!(written >> bus & 1)) {
                    written |= uint64_t(1) << bus;
                    std::memset(m_afRunBus[bus], 0, sizeof(float) * size_t(padded));
                }
        }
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
