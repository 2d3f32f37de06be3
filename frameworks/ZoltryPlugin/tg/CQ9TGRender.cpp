// The block loop and the per-sample renderer: each active voice's sample through the
// eight-tap, four-phase interpolator, the resonant four-pole low-pass (four lanes at once),
// gain and pan into its part's bus pair.
#include <cstring>

#include "CQ9TG.h"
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
    std::memset(m_afBus, 0, sizeof m_afBus);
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

        // Interpolated sample of each active lane.
        float input[4] = {};
        for (int l = 0; l < 4; ++l) {
            if (!(b.activeMask >> l & 1) || !b.base[l])
                continue;
            const int16_t* x = b.base[l] + b.pos[l];
            const float f4 = 4.0f * b.frac[l];
            const int k = int(f4);
            const float u = f4 - float(k);
            const int16_t* row = b.kernel[l] + 8 * k;
            float s0 = 0.0f, s1 = 0.0f;
            for (int t = 0; t < 8; ++t) {
                s0 += float(row[t]) * float(x[t]);
                s1 += float(row[8 + t]) * float(x[t]);
            }
            input[l] = (s0 + u * (s1 - s0)) * (1.0f / 32768.0f);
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

        // The filter of the four lanes, then gain and pan.
        const F4 x = lane4::Load(input) * (1.0f / 256.0f);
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
            *b.busL[l] += out[l] * b.panL[l];
            *b.busR[l] += out[l] * b.panR[l];
        }
    }
}

} // namespace velmar::q9app
