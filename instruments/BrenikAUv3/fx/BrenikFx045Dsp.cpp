/*
 * Treats the two sides differently: the left input goes through a delay, the right through an
 * all-pass phaser with feedback, swept by an LFO. The delay comes from the base class through
 * RunDelay and DelayOutput, while the phaser is computed here. Parameter changes are queued as
 * events, which Render dispatches before it computes a sample, and one common level drives the wet
 * part of both sides.
 */
#include "BrenikFx045Dsp.h"

#include "BrenikFxLfoTables.h"

#include <algorithm>
#include <iterator>

const char BrenikFx045Dsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix", "Delay Time", "Feedback", "Center",
                                                            "Lfo Rate",    "Lfo Depth",  "Feedback"};
const char BrenikFx045Dsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "", "", "Hz", "", ""};
const int BrenikFx045Dsp::sm_aParamSettings[kNumParams + 1][3] = {
    {1, 11, 5}, {0, 500, 250}, {-100, 100, 40}, {0, 100, 35}, {1, 100, 5}, {0, 100, 30}, {-100, 100, 70}, {}};

namespace {

constexpr int kTriangle = 258; // the triangle wave in the LFO table
constexpr float kDepthLimit = 0.9765625f;

BrenikFx045Ram makeTemplate() {
    BrenikFx045Ram r{};
    r.phaseWet = 0.5f;
    r.phaseGain = 8.0f;
    r.phaseScale = 1.0f / 8192.0f;
    return r;
}

} // namespace

const BrenikFx045Ram BrenikFx045Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx045Dsp::BrenikFx045Dsp(void* ram, int capacity)
    : BrenikFxSideDelayDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    PointAtRam();
    InitParameters();
}

void BrenikFx045Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->line = reinterpret_cast<float*>(after);
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

// Unity into the delay, 1/8 into the phaser (its output gain of 8 restores the level).
void BrenikFx045Dsp::InitOwnParameters() {
    Common().afGain[1] = 0.125f;
    // Centre and depth limit each other in UpdateCenter, so both need their defaults before either
    // parameter is first set.
    m_iCenter = m_pParamSettings[3][2];
    m_fDepth = std::min(float(m_pParamSettings[5][2]) / 100.0f, kDepthLimit);
}

void BrenikFx045Dsp::Reset() {
    BrenikFxDsp::Reset();
    ClearLine();
    std::fill(std::begin(m_pState->stage), std::end(m_pState->stage), 0.0f);
    m_pState->last = 0.0f;
}

void BrenikFx045Dsp::UpdateCenter(int offset) {
    // The centre gives way to the depth so that their sum stays within 0.9765625. Center 0 with
    // depth 30 gives -min(1.0, 0.6765625) = -0.6765625; the default Center 35 gives -0.65 and is
    // not limited.
    AddEventFloat(offset, &m_pState->centre,
                  -std::min(float(100 - m_iCenter) / 100.0f, kDepthLimit - m_fDepth));
}

void BrenikFx045Dsp::SetEffectParameter(int index, int v, int offset) {
    switch (index) {
    case 23:
        m_iCenter = v;
        UpdateCenter(offset);
        break;
    case 24:
        AddEventInt(offset, &m_pState->increment,
                    velmar::breniklib::sm_aiLfoOffsetTable[std::clamp(v, 1, 100) - 1]);
        break;
    case 25:
        m_fDepth = std::min(float(v) / 100.0f, kDepthLimit);
        AddEventFloat(offset, &m_pState->negDepth, -m_fDepth);
        // A new depth changes the room left for the centre, so the centre has to be written again.
        UpdateCenter(offset);
        break;
    // Any index other than 23 to 25 ends up here as the phaser's feedback, so the caller must
    // handle the delay parameters itself.
    default:
        AddEventFloat(offset, &m_pState->phaseFb, std::clamp(float(v) / 100.0f, -kMax, kMax));
        break;
    }
}

void BrenikFx045Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (text && index == 24)
        return LfoParamToString(QuantizeParameter(index, value), text);
    BrenikFxSideDelayDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx045Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx045Ram& s = *m_pState;
    const BrenikFxDspCommon& c = Common();
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    const float* wave = s.table + kTriangle;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float l = FlushTiny(inL[i]);
        const float r = FlushTiny(inR[i]);
        s.phase += uint32_t(s.increment);
        // The low 13 bits of the phase are the fraction and the next 7 the table position, so one
        // cycle is 2^20 steps. Phase 12288 gives position 1 and fraction 0.5. Position 127 also
        // reads entry 128, which the table must provide.
        const float frac = float(s.phase & 8191u) * s.phaseScale;
        const int at = int((s.phase >> 13) & 127u);
        const float lfo = wave[at] + frac * (wave[at + 1] - wave[at]);
        const float k = std::clamp(s.centre + s.negDepth * lfo, -kMax, kMax);
        const float d = RunDelay(s.n--, c.afGain[0] * l);
        float u = ClampLine(c.afGain[1] * r + s.phaseFb * s.last);
        for (int g = 0; g < 3; ++g) {
            float* w = s.stage + 4 * g;
            // Each group is four first-order all-pass stages sharing k, with one stored value per
            // stage. The old values are copied first because every stage needs its predecessor's
            // value from the previous sample after w has been overwritten. Three groups make
            // twelve stages.
            const float old[4] = {w[0], w[1], w[2], w[3]};
            w[0] = u - k * old[0];
            for (int j = 1; j < 4; ++j)
                w[j] = old[j - 1] + k * (w[j - 1] - old[j]);
            u = old[3] + k * w[3];
        }
        s.last = u;
        const float level = AdvanceLevel();
        Emit<Adding>(outL[i], DelayOutput(l, level, d));
        // With phaseWet at 0.5, full level gives about 0.5 * r + 4 * u. As u carries the input
        // gain of 1/8, dry and phased signal meet at equal strength, which is what forms the
        // notches.
        Emit<Adding>(outR[i], Clamp1(kMax * r + level * s.phaseWet * (s.phaseGain * u - r)));
    }
}
