/*
 * Turns parameter changes into coefficients for a mono distortion path and renders that path
 * sample by sample. SetParameter hands the common indices to BrenikFxDsp and turns its own, from
 * 20 up, into timed events aimed at the state record or at three smoothed levels: wet, all-pass
 * coefficient and output level. Render dispatches the events, advances the levels once and then
 * runs the filters, so a change lands on its own sample. The two concrete types differ only in
 * their ranges and defaults.
 */
#include "BrenikFxDST2Dsp.h"

#include "BrenikFxDrive.h"

#include <algorithm>

const char BrenikFxDST2Dsp::sm_aParamName[kNumParams][32] = {
    "Dry/Wet Mix", "Footswitch", "Edge", "Hot Spot", "Resonance", "Level", "Low EQ", "High EQ"};
const char BrenikFxDST2Dsp::sm_aParamLabel[kNumParams][32] = {"", "", "", "", "", "", "dB", "dB"};
const char BrenikFxDST2Dsp::sm_aDModParamName[3][24] = {"Dry/Wet Mix", "Hot Spot", "Level"};

namespace {

BrenikFxDST2Ram makeTemplate() {
    BrenikFxDST2Ram r{};
    // Clip subtracts kMax to the fifth power, about 0.99027, at silence, so this offset brings its
    // output there to nearly 0. Reset leaves the field alone, so the template has to supply it.
    r.offset = BrenikFxDrive::sm_fClipOffset;
    return r;
}

} // namespace

// Rows follow sm_aParamName and hold minimum, maximum and default; row n belongs to parameter 20 +
// n.
const int BrenikFx029Dsp::sm_aParamSettings029[kNumParams][3] = {{0, 10, 10},  {0, 1, 0},     {1, 111, 111},
                                                                 {0, 100, 5},  {0, 100, 80},  {0, 100, 10},
                                                                 {-12, 12, 2}, {-12, 12, -12}};
const int BrenikFx030Dsp::sm_aParamSettings030[kNumParams][3] = {{0, 10, 10},  {0, 1, 0},    {1, 111, 50},
                                                                 {0, 100, 45}, {0, 100, 0},  {0, 100, 20},
                                                                 {-12, 12, 3}, {-12, 12, -3}};
const int BrenikFx029Dsp::sm_aDModAmountSettings029[3][3] = {{-15, 15, 5}, {-15, 15, 0}, {-15, 15, 0}};
const int BrenikFx030Dsp::sm_aDModAmountSettings030[3][3] = {{-15, 15, 0}, {-15, 15, 0}, {-15, 15, 0}};
// Source 5 is ENV in sm_asDModSrcName, and 0 is NONE.
const int BrenikFx029Dsp::sm_aDModSrcDefaults029[3] = {5, 0, 0};
const int BrenikFx030Dsp::sm_aDModSrcDefaults030[3] = {0, 0, 0};
const BrenikFxDST2Ram BrenikFx029Dsp::sm_mInitRamFx029 = makeTemplate();
const BrenikFxDST2Ram BrenikFx030Dsp::sm_mInitRamFx030 = makeTemplate();

BrenikFx029Dsp::BrenikFx029Dsp(void* ram, int capacity)
    : BrenikFxDST2Dsp(ram, capacity, sm_aParamSettings029, sm_aDModAmountSettings029, sm_aDModSrcDefaults029,
                      &sm_mInitRamFx029) {}
BrenikFx030Dsp::BrenikFx030Dsp(void* ram, int capacity)
    : BrenikFxDST2Dsp(ram, capacity, sm_aParamSettings030, sm_aDModAmountSettings030, sm_aDModSrcDefaults030,
                      &sm_mInitRamFx030) {}

BrenikFxDST2Dsp::BrenikFxDST2Dsp(void* ram, int capacity, const int (*settings)[3], const int (*amounts)[3],
                                 const int* sources, const BrenikFxDST2Ram* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    // The names start at the second entry because the first modulation slot is the dry/wet one
    // that the base class already handles.
    SetPresentation({true, true, &sm_aDModParamName[1], 2, sources, amounts});
    PointAtRam();
    InitParameters();
}

void BrenikFxDST2Dsp::InitOwnParameters() {
    // These copies must hold the defaults early, since a change to a common modulation parameter
    // recomputes the targets from them.
    m_iHotSpot = m_pParamSettings[3][2];
    m_iLevel = m_pParamSettings[5][2];
    m_iFootswitch = m_pParamSettings[1][2];
}

void BrenikFxDST2Dsp::Reset() {
    BrenikFxDsp::Reset();
    // Only signal memory is cleared; drive, resonance, wet, offset and the shelf coefficients keep
    // their settings.
    BrenikFxDST2Ram& s = *m_pState;
    s.apIn = s.ap1 = s.ap2 = s.unused0 = 0.0f;
    s.eqState = BrenikFxMonoShelfState{};
    s.unused2 = 0.0f;
    s.emphasis = 0.0f;
}

void BrenikFxDST2Dsp::CalcDryWetCoeffs(int offset) {
    WriteLevelTargetUnbiased(0, DryWetTarget(), offset);
}

// The all-pass coefficient: about -1 at Hot Spot 0 up to 0 at 100 (and beyond, with D-mod).
void BrenikFxDST2Dsp::UpdateHotSpot(int offset) {
    // The floor keeps the coefficient just above -1, where the all-pass pole would reach the unit
    // circle. Hot Spot 80 without modulation gives 0.8 - 1 = -0.2.
    const float h = std::max(float(m_iHotSpot) / 100.0f + DModContribution(1), sm_f1over512);
    WriteLevelTargetUnbiased(1, h > 1.0f ? 0.0f : h - 1.0f, offset);
}

void BrenikFxDST2Dsp::UpdateLevel(int offset) {
    const float t = MixCurve(float(m_iLevel) / 10.0f) + DModContribution(2);
    WriteLevelTargetUnbiased(2, std::clamp(t, 0.0f, kMax), offset);
}

float BrenikFxDST2Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // The base has stored the new common value by now, so what depends on it is recomputed: 2
        // is the footswitch, 8 to 10 are slot 1 (Hot Spot) and 12 to 14 slot 2 (Level). Slot 0
        // needs nothing here, as the base calls the overridden CalcDryWetCoeffs.
        if (index == 2)
            ApplyFootswitch(m_iFootswitch, offset);
        else if (index >= 8 && index <= 10)
            UpdateHotSpot(offset);
        else if (index >= 12 && index <= 14)
            UpdateLevel(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxDST2Ram& s = *m_pState;
    switch (index) {
    case 20:
        AddEventFloat(offset, &s.wet, sm_afDryWetMixTable[std::clamp(v, 0, 10)]);
        break;
    case 21:
        m_iFootswitch = v;
        ApplyFootswitch(v, offset);
        break;
    case 22:
        AddEventFloat(offset, &s.drive, BrenikFxDrive::FromEdge(v));
        break;
    case 23:
        m_iHotSpot = v;
        UpdateHotSpot(offset);
        break;
    case 24:
        // Negated and held below 1 in magnitude, so 80 becomes -0.8 as the loop gain around the
        // all-pass pair.
        AddEventFloat(offset, &s.resonance, -std::min(float(v) / 100.0f, kMax));
        break;
    case 25:
        m_iLevel = v;
        UpdateLevel(offset);
        break;
    default:
        // Indices 26 and 27 end here; the flag is true for Low EQ and false for High EQ.
        BrenikFxStereoShelves::WriteMono(*this, offset, s.eq, index == 26, v);
        break;
    }
    return normalised;
}

void BrenikFxDST2Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text || MixAndSwitchDisplay(index, text, value))
        return;
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding>
void BrenikFxDST2Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxDST2Ram& s = *m_pState;
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float l = FlushTiny(inL[i]);
        const float r = FlushTiny(inR[i]);
        // Each level must advance exactly once per sample, or its smoothing time would change.
        const float level[3] = {AdvanceLevelFlushed(0), AdvanceLevelFlushed(1), AdvanceLevelFlushed(2)};
        const float k = level[1];
        const float x = ClampLine(l + r + s.resonance * s.ap2);
        const float y1 = s.apIn + k * (x - s.ap1);
        s.apIn = x;
        // Needs the previous y1 still in ap1, so ap1 and ap2 are overwritten only after this line.
        const float y2 = s.ap1 + k * (y1 - s.ap2);
        s.ap1 = y1;
        s.ap2 = y2;
        const float p = BrenikFxDrive::Emphasis(y2, k, s.emphasis);
        const float w = BrenikFxDrive::Clip(p, s.drive, s.offset) * level[2];
        const float h = BrenikFxStereoShelves::RunMono(s.eq, s.eqState, w);
        const float wet = s.wet * level[0];
        // The dry signal fades as wet rises: wet 0.5 gives h plus about 0.498 l, and at wet equal
        // to kMax the dry terms cancel.
        Emit<Adding>(outL[i], Clamp1((2.0f * h - l) * wet + kMax * l));
        Emit<Adding>(outR[i], Clamp1((2.0f * h - r) * wet + kMax * r));
    }
}
