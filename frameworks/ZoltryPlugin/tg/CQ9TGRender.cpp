// The block loop and the per-sample renderer: each active voice's sample through the
// eight-tap, four-phase interpolator, the resonant four-pole low-pass (four lanes at once),
// gain and pan into its part's bus pair.
#include <cstring>

#include "CQ9TG.h"
#include "Q9TGTables.h"
#include "synth/Lane4.h"

namespace velmar::q9app {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;

void CQ9TG::ProcessReplacing(float** inputs, float** outputs, int frames) noexcept {
    (void)inputs;
    render_(outputs, frames, false);
}

void CQ9TG::Process(float** inputs, float** outputs, int frames) noexcept {
    (void)inputs;
    render_(outputs, frames, true);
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
    for (int i = 0; i < frames; ++i) {
        UpdateVoice();
        VoiceDelayOut();
        TG_IP92(m_iBlocksInUse);
        for (int part = 0; part < kParts; ++part) {
            for (int set = 0; set < 2; ++set) {
                for (int side = 0; side < 2; ++side) {
                    float* out = outputs[4 * part + 2 * set + side];
                    if (!out)
                        continue;
                    const float value = m_afBus[set][part][side];
                    out[i] = add ? out[i] + value : value;
                }
            }
        }
    }
}

void CQ9TG::TG_IP92(int blocks) noexcept {
    using lane4::F4;
    // Nine vector stores, written out: a memset (or a loop the compiler turns into one)
    // costs more than the clearing at this size.
    static_assert(sizeof m_afBus == 9 * sizeof(F4));
    float* const bus = &m_afBus[0][0][0];
    const F4 zero = lane4::Splat(0.0f);
    lane4::Store(bus, zero);
    lane4::Store(bus + 4, zero);
    lane4::Store(bus + 8, zero);
    lane4::Store(bus + 12, zero);
    lane4::Store(bus + 16, zero);
    lane4::Store(bus + 20, zero);
    lane4::Store(bus + 24, zero);
    lane4::Store(bus + 28, zero);
    lane4::Store(bus + 32, zero);
    // The bus pair the lanes last added to stays in registers while the next lanes add to
    // it (in the same order of additions), and is stored when another pair comes.
    float* busL = nullptr;
    float* busR = nullptr;
    float sumL = 0.0f, sumR = 0.0f;
    const auto& fir = Q9TGTables::Get().fir;
    const auto& firFloat = Q9TGTables::Get().firFloat;
    for (int blk = 0; blk < blocks; ++blk) {
        VOICE_PARAM& b = m_pBlocks[blk];
        if (!b.activeMask)
            continue;
        // Ramps: value + step, never past the target.
        auto ramp = [](float* v, const float* t, const float* s) {
            const F4 value = lane4::Load(v), target = lane4::Load(t), step = lane4::Load(s);
            const F4 next = value + step;
            const F4 up = lane4::Min(next, target), down = lane4::Max(next, target);
            lane4::Store(v, lane4::Select(step > F4{0, 0, 0, 0}, up, lane4::Select(step < F4{0, 0, 0, 0}, down, value)));
        };
        ramp(b.pole, b.poleT, b.poleS);
        ramp(b.ap, b.apT, b.apS);
        ramp(b.gain, b.gainT, b.gainS);
        ramp(b.panL, b.panLT, b.panLS);
        ramp(b.panR, b.panRT, b.panRS);

        // Interpolated sample of each active lane. The lane loop finds each lane's taps and
        // steps its position; the products of all four lanes are then formed four at a time
        // and summed tap by tap, in the order of one lane's sum, so each lane's sample is the
        // one its own eight-tap sum gives. A lane that reads nothing takes silent taps.
        static constexpr int16_t kSilent[8] = {};
        static constexpr float kSilentRows[16] = {};
        uint32_t reading = 0;
        for (int l = 0; l < 4; ++l)
            if ((b.activeMask >> l & 1) && b.base[l])
                reading |= 1u << l;
        // Each lane's kernel phase and the fraction between its two phases, in registers:
        // four scalar stores read back as a vector would stall.
        const lane4::M4 readingLanes = lane4::LaneMask(reading);
        const F4 f4 = lane4::Select(readingLanes, 4.0f * lane4::Load(b.frac), lane4::Splat(0.0f));
        const lane4::I4 phaseRow = __builtin_convertvector(f4, lane4::I4);
        const F4 between = f4 - lane4::ToFloat(phaseRow);
        const int16_t* taps[4];
        const float* rows[4];
        for (int l = 0; l < 4; ++l) {
            taps[l] = kSilent;
            rows[l] = kSilentRows;
            if (!(reading >> l & 1))
                continue;
            taps[l] = b.base[l] + b.pos[l];
            // The kernel's coefficients as floats, at the place the voice's kernel has.
            rows[l] = &firFloat[0][0][0] + (b.kernel[l] - &fir[0][0][0]) + 8 * phaseRow[l];
            b.frac[l] += b.inc[l];
            const int whole = int(b.frac[l]);
            b.pos[l] += uint32_t(whole);
            b.frac[l] -= float(whole);
            if (b.pos[l] >= b.end[l]) {
                if (b.loopOn[l] && b.end[l] > b.loopStart[l]) {
                    b.pos[l] -= b.end[l] - b.loopStart[l];
                    if (b.pos[l] >= b.end[l])
                        b.pos[l] = b.loopStart[l];
                } else {
                    b.pos[l] = b.end[l], b.frac[l] = 0.0f, b.endFlag[l] = -1;
                }
            }
        }
        F4 input = lane4::Splat(0.0f);
        if (reading) {
            F4 s0 = lane4::Splat(0.0f), s1 = lane4::Splat(0.0f);
            for (int half = 0; half < 8; half += 4) {
                F4 p0[4], p1[4];
                for (int l = 0; l < 4; ++l) {
                    const F4 x = lane4::LoadInt16(taps[l] + half);
                    p0[l] = lane4::Load(rows[l] + half) * x;
                    p1[l] = lane4::Load(rows[l] + 8 + half) * x;
                }
                lane4::Transpose(p0[0], p0[1], p0[2], p0[3]);
                lane4::Transpose(p1[0], p1[1], p1[2], p1[3]);
                for (int t = 0; t < 4; ++t) {
                    s0 += p0[t];
                    s1 += p1[t];
                }
            }
            input = (s0 + between * (s1 - s0)) * (1.0f / 32768.0f);
        }

        // The filter of the four lanes, then gain and pan.
        const F4 x = input * (1.0f / 256.0f);
        const F4 p = lane4::Load(b.pole), a = lane4::Load(b.ap), k = lane4::Load(b.res);
        F4 J = lane4::Load(b.J), y1 = lane4::Load(b.y1), y2 = lane4::Load(b.y2), y3 = lane4::Load(b.y3),
           y4 = lane4::Load(b.y4);
        const F4 J2 = y4 - a * J;
        const F4 u = lane4::Clamp(x - k * (J + a * J2), -32767.0f, 32767.0f);
        y1 = u + p * (y1 - u);
        y2 = y1 + p * (y2 - y1);
        y3 = y2 + p * (y3 - y2);
        y4 = y3 + p * (y4 - y3);
        lane4::Store(b.J, J2);
        lane4::Store(b.y1, y1);
        lane4::Store(b.y2, y2);
        lane4::Store(b.y3, y3);
        lane4::Store(b.y4, y4);
        float out[4];
        lane4::Store(out, y4 * lane4::Load(b.gain) * (1.0f / 256.0f));
        for (int l = 0; l < 4; ++l) {
            if (!b.busL[l])
                continue;
            if (b.busL[l] != busL || b.busR[l] != busR) {
                if (busL)
                    *busL = sumL, *busR = sumR;
                busL = b.busL[l], busR = b.busR[l];
                sumL = *busL, sumR = *busR;
            }
            sumL += out[l] * b.panL[l];
            sumR += out[l] * b.panR[l];
        }
    }
    if (busL)
        *busL = sumL, *busR = sumR;
}

} // namespace velmar::q9app
