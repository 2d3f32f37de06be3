/*
 * Simulates a rotating speaker by mixing both inputs to mono, splitting the sum into horn and drum
 * parts, and reading the horn line at positions moved by an LFO. BrenikFxRotor holds the rotor
 * motion, the split and the modulated read; this class keeps the parameters and mixes the parts
 * per sample. SetParameter queues coefficient changes as events, which Render dispatches before it
 * computes a sample. The chosen speeds and the footswitch state live in members, since base
 * parameter changes need them again.
 */
#include "BrenikFx033Dsp.h"

#include "BrenikFxLfoTables.h"
#include "BrenikFxRotor.h"

#include <algorithm>
#include <cstring>

const char BrenikFx033Dsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix",  "Footswitch", "Depth",
                                                            "Acceleration", "Slow Speed", "Fast Speed"};
const char BrenikFx033Dsp::sm_aParamLabel[kNumParams][32] = {};
const char BrenikFx033Dsp::sm_aDModParamName[2][24] = {"Dry/Wet Mix", "Rotor Speed"};
const int BrenikFx033Dsp::sm_aDModSrcDefaults[2] = {0, 12};
const int BrenikFx033Dsp::sm_aParamSettings[kNumParams][3] = {{0, 10, 10}, {0, 1, 0},    {0, 15, 9},
                                                              {1, 15, 4},  {1, 100, 25}, {1, 100, 70}};

namespace {

BrenikFx033Ram makeTemplate() {
    BrenikFx033Ram r{};
    BrenikFxRotor::InitHorn(r);
    r.reflTap[0] = r.reflTap[1] = 0.5f;
    r.reflFb[0] = -0.5f;
    r.reflFb[1] = 0.5f;
    r.reflDepth[0] = r.reflDepth[1] = 0.38885f;
    r.bright[0] = r.bright[1] = -0.908203f;
    r.drumGain[0] = r.drumGain[1] = 0.707f;
    r.unused7[0] = r.unused7[1] = 0.707f;
    for (float& w : r.unused8)
        w = 1.0f;
    r.unused10[2] = r.unused10[3] = 1;
    // Entries 2 and 3 are the reflection taps. They differ, 62 samples back on the left and 71 on
    // the right, so the two sides do not receive the same echo.
    const int32_t offsets[4] = {1, 0, 62, 71};
    for (int k = 0; k < 4; ++k) {
        r.lineOffset[k] = offsets[k];
        r.mask[k] = BrenikFx033Dsp::kLineFrames - 1;
    }
    r.dopBase[0] = r.dopBase[1] = 8;
    r.unused11[0] = r.unused11[1] = 8;
    r.unused12[1] = -1;
    r.unused13 = 1;
    return r;
}

} // namespace

const BrenikFx033Ram BrenikFx033Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx033Dsp::BrenikFx033Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true, &sm_aDModParamName[1], 1, &sm_aDModSrcDefaults[1]});
    PointAtRam();
    InitParameters();
}

void BrenikFx033Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->line = reinterpret_cast<float*>(after);
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

void BrenikFx033Dsp::InitOwnParameters() {
    // Render scales the mono sum by afGain[0], so equal inputs of 0.5 give 0.707 * 1.0 = 0.707.
    Common().afGain[0] = Common().afGain[1] = 0.707f;
    // Both speeds are loaded together because SetSpeed and WriteTarget receive the whole pair,
    // even when only one parameter has changed.
    m_speeds = {m_pParamSettings[4][2], m_pParamSettings[5][2]};
    m_iFootswitch = m_pParamSettings[1][2];
}

void BrenikFx033Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx033Ram& s = *m_pState;
    // Only the audio history is cleared here; this body leaves the LFO phase and the rotor speed
    // alone.
    ClearRam(s.line, kLineFrames);
    s.xPrev = s.unused1 = s.horn = s.drum = 0.0f;
    s.dop[0] = s.dop[1] = s.unused5[0] = s.unused5[1] = 0.0f;
    s.brightState[0] = s.brightState[1] = s.unused9[0] = s.unused9[1] = 0.0f;
}

float BrenikFx033Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // The footswitch state is applied again after the base has handled parameter 2, so its
        // events are queued behind those of the base.
        if (index == 2)
            ApplyFootswitch(m_iFootswitch, offset);
        else if (index == 8 || index == 10)
            BrenikFxRotor::WriteTarget(*this, *m_pState, m_speeds, Common().afDModEffValue[1], offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx033Ram& s = *m_pState;
    switch (index) {
    case 20: {
        const float w = sm_afDryWetMixTable[std::clamp(v, 0, 10)];
        AddEventFloat(offset, &s.wet[0], w);
        AddEventFloat(offset, &s.wet[1], w);
        break;
    }
    case 21:
        m_iFootswitch = v;
        ApplyFootswitch(v, offset);
        break;
    case 22:
        // Depth 0 still leaves some movement: it gives 4, the default 9 gives 40 and the maximum
        // 15 gives 64. Render multiplies this by the LFO value of each side.
        AddEventFloat(offset, &s.dopDepth[0], float(v + 1) * 4.0f);
        AddEventFloat(offset, &s.dopDepth[1], float(v + 1) * 4.0f);
        break;
    default:
        // Parameters 23, 24 and 25 arrive as 0, 1 and 2: acceleration, slow speed, fast speed.
        BrenikFxRotor::SetSpeed(*this, s, m_speeds, index - 23, v, Common().afDModEffValue[1], offset);
        break;
    }
    return normalised;
}

void BrenikFx033Dsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    if (index == 9)
        return CopyText(text, "(Reserved)");
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFx033Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if (index == 9)
        return CopyText(text, "N/A");
    if (MixAndSwitchDisplay(index, text, value))
        return;
    if (index == 24 || index == 25)
        return LfoParamToString(QuantizeParameter(index, value), text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx033Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx033Ram& s = *m_pState;
    const BrenikFxDspCommon& c = Common();
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        float l[2]; // the left a quarter cycle behind the right
        BrenikFxRotor::Turn(s, l);
        // The write counter runs downwards, so a positive offset from w points to older samples.
        const uint32_t w = s.n--;
        BrenikFxRotor::SplitAndWrite(s, s.line, c.afGain[0] * (x[0] + x[1]), w, s.lineOffset[1],
                                     s.lineOffset[0]);
        float refl[2], q[2];
        // This must run before dop is updated, because it feeds back the Doppler output of the
        // previous sample. The feedback is negative on the left and positive on the right. The
        // literal 127 is kLineFrames - 1, so a change of line length must be made here too.
        for (int ch = 0; ch < 2; ++ch)
            refl[ch] = s.reflTap[ch] * s.line[(w + uint32_t(s.lineOffset[2 + ch])) & 127u] +
                       s.reflFb[ch] * s.dop[ch];
        for (int ch = 0; ch < 2; ++ch) {
            s.dop[ch] = BrenikFxRotor::Doppler(s.line, w + uint32_t(s.dopBase[ch]), s.dopDepth[ch] * l[ch]);
            q[ch] = BrenikFxRotor::Brightness(s.dop[ch], s.bright[ch] * l[ch], s.brightState[ch]);
        }
        // The type's own mix and the common level multiply, so either one at zero leaves just kMax
        // * x. The level is advanced once per sample and shared by both channels.
        const float wet = s.wet[0] * AdvanceLevel();
        for (int ch = 0; ch < 2; ++ch) {
            // Subtracting x makes this a crossfade: at wet = 1 the dry signal all but cancels and
            // the rotor parts remain.
            const float o = q[ch] + s.drumGain[ch] * s.drum + s.reflDepth[ch] * l[ch] * refl[ch] - x[ch];
            Emit<Adding>(output[ch][i], Clamp1(kMax * x[ch] + wet * o));
        }
    }
}
