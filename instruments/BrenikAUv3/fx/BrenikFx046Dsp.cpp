/*
 * Feeds the left input to a feedback delay and the right input to a rotary-speaker model, and
 * keeps the two results on their own sides. The constructor binds a state record in effect memory,
 * and parameter changes reach the audio loop through that record. Each frame dispatches its events
 * first, then turns the rotor for two modulation values, writes the right input into a short line
 * and reads that line back at two modulated delays. The delay runs on the same down-counter, and
 * one level value blends both sides.
 */
#include "BrenikFx046Dsp.h"

#include "BrenikFxLfoTables.h"
#include "BrenikFxRotor.h"

#include <algorithm>
#include <cstring>

const char BrenikFx046Dsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix",  "Delay Time", "Feedback",
                                                            "Acceleration", "Slow",       "Fast"};
const char BrenikFx046Dsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "", "", "", ""};
// Each row is minimum, maximum and default. The rows belong to parameters 20 to 25 in order, so
// rows 4 and 5 (Slow and Fast) are indices 24 and 25 in the methods below.
const int BrenikFx046Dsp::sm_aParamSettings[kNumParams][3] = {{1, 11, 5}, {0, 500, 250}, {-100, 100, 40},
                                                              {1, 15, 4}, {1, 100, 25},  {1, 100, 70}};
const char BrenikFx046Dsp::sm_aDModParamName[2][24] = {"Dry/Wet Mix", "Rotor Speed"};
const int BrenikFx046Dsp::sm_aDModSrcDefaults[2] = {0, 12};

namespace {

BrenikFx046Ram makeTemplate() {
    // Value-initialisation zeroes the record, so a field not set here, such as the write offset
    // lineOffset[1], starts at 0.
    BrenikFx046Ram r{};
    BrenikFxRotor::InitHorn(r);
    r.reflTap = r.unused5 = 0.5f;
    r.reflPrev[0] = r.reflPrev[1] = 0.5f;
    r.reflGain = 0.705619f;
    r.bright[0] = r.bright[1] = -0.898f;
    r.dopDepth[0] = r.dopDepth[1] = r.unused7[0] = r.unused7[1] = 32.0f;
    r.hornGain[0] = r.hornGain[1] = r.unused8[0] = r.unused8[1] = 0.707f;
    r.unused10[2] = r.unused10[3] = 1;
    r.lineOffset[0] = 1;
    r.lineOffset[2] = 64;
    r.dopBase[0] = r.dopBase[1] = r.unused12[0] = r.unused12[1] = 9;
    // Wrapping by mask works only while kRotorFrames is a power of two: 128 gives 127.
    for (int32_t& m : r.mask)
        m = BrenikFx046Dsp::kRotorFrames - 1;
    r.drumGain = 0.707f;
    r.unused13[1] = -1;
    r.unused14 = 1;
    return r;
}

} // namespace

const BrenikFx046Ram BrenikFx046Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx046Dsp::BrenikFx046Dsp(void* ram, int capacity)
    : BrenikFxSideDelayDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true, &sm_aDModParamName[1], 1, &sm_aDModSrcDefaults[1]});
    // Binding comes before InitParameters because the parameter handlers dereference m_pState.
    PointAtRam();
    InitParameters();
}

void BrenikFx046Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->rotor = reinterpret_cast<float*>(after);
    // The delay line starts right behind the 128 rotor floats, so changing kRotorFrames moves it
    // too.
    m_pState->line = m_pState->rotor + kRotorFrames;
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

void BrenikFx046Dsp::InitOwnParameters() {
    // Loads the defaults 25 and 70 as a pair, so a common parameter handled before both speeds
    // have been set still finds usable values.
    m_speeds = {m_pParamSettings[4][2], m_pParamSettings[5][2]};
}

void BrenikFx046Dsp::Reset() {
    BrenikFxDsp::Reset();
    ClearLine();
    BrenikFx046Ram& s = *m_pState;
    ClearRam(s.rotor, kRotorFrames);
    s.xPrev = s.unused0 = s.horn = s.drum = 0.0f;
    s.dop[0] = s.dop[1] = s.unused4[0] = s.unused4[1] = 0.0f;
    s.brightState[0] = s.brightState[1] = s.unused9[0] = s.unused9[1] = 0.0f;
}

void BrenikFx046Dsp::OnCommonParameter(int index, int offset) {
    if (index == 8 || index == 10)
        BrenikFxRotor::WriteTarget(*this, *m_pState, m_speeds, Common().afDModEffValue[1], offset);
}

void BrenikFx046Dsp::SetEffectParameter(int index, int v, int offset) {
    // Subtracting 23 numbers Acceleration, Slow and Fast as 0, 1 and 2.
    BrenikFxRotor::SetSpeed(*this, *m_pState, m_speeds, index - 23, v, Common().afDModEffValue[1], offset);
}

void BrenikFx046Dsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    if (index == 9)
        return CopyText(text, "(Reserved)");
    BrenikFxSideDelayDsp::GetParameterName(index, text);
}

void BrenikFx046Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if (index == 9)
        return CopyText(text, "N/A");
    if (index == 24 || index == 25)
        return LfoParamToString(QuantizeParameter(index, value), text);
    BrenikFxSideDelayDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx046Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx046Ram& s = *m_pState;
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float l = FlushTiny(inL[i]);
        const float r = FlushTiny(inR[i]);
        float lfo[2]; // read A a quarter cycle behind read B
        BrenikFxRotor::Turn(s, lfo);
        const uint32_t p = s.n--;
        BrenikFxRotor::SplitAndWrite(s, s.rotor, r, p, s.lineOffset[1], s.lineOffset[0]);
        // The counter runs down, so adding 64 reaches back 64 frames. s.dop still holds the
        // previous frame's Doppler reads here; computing this after the loop below would mix in
        // the current ones instead.
        const float refl = s.reflGain * (s.reflTap * s.rotor[(p + uint32_t(s.lineOffset[2])) & 127u] +
                                         s.reflPrev[0] * s.dop[0] + s.reflPrev[1] * s.dop[1]);
        float q[2];
        for (int k = 0; k < 2; ++k) {
            s.dop[k] = BrenikFxRotor::Doppler(s.rotor, p + uint32_t(s.dopBase[k]), s.dopDepth[k] * lfo[k]);
            q[k] = BrenikFxRotor::Brightness(s.dop[k], s.bright[k] * lfo[k], s.brightState[k]);
        }
        const float d = RunDelay(p, l);
        const float level = AdvanceLevel();
        Emit<Adding>(outL[i], DelayOutput(l, level, d));
        // The reflection is scaled by the first modulation value, so it swells and fades with the
        // rotation, while the drum enters at a fixed gain. At level 0 the whole sum drops out of
        // the next line and kMax * r remains.
        const float rot = s.hornGain[0] * q[0] + s.hornGain[1] * q[1] + s.drumGain * s.drum + lfo[0] * refl;
        Emit<Adding>(outR[i], Clamp1(kMax * r + level * (rot - r)));
    }
}
