/*
 * Filters both channels through a resonant mid band followed by the low and high shelves, then
 * blends the result with the dry input. SetParameter and the Update methods turn settings into
 * coefficients queued as events, which Render dispatches before it computes a sample. The mid
 * frequency takes another path: it is the target of level slot 1, next to the dry/wet level in
 * slot 0, and Render advances both once per sample.
 */
#include "BrenikFx036Dsp.h"

#include <algorithm>

const char BrenikFx036Dsp::sm_aParamName[kNumParams][32] = {
    "High Freq", "High Level", "Mid Freq", "Mid Level", "Mid Width", "Low Freq", "Low Level"};
const char BrenikFx036Dsp::sm_aParamLabel[kNumParams][32] = {"Hz", "dB", "", "dB", "", "Hz", "dB"};
const int BrenikFx036Dsp::sm_aParamSettings[kNumParams][3] = {
    {0, 29, 20}, {-12, 12, 12}, {0, 100, 8}, {-12, 12, 12}, {0, 100, 50}, {0, 29, 12}, {-12, 12, 12}};
const char BrenikFx036Dsp::sm_aDModParamName[2][24] = {"Dry/Wet Mix", "Mid Freq"};
const int BrenikFx036Dsp::sm_aDModAmountSettings[1][3] = {{-15, 15, 6}};
const int32_t BrenikFx036Dsp::sm_aDModSrcDefaults[1] = {12};
const float BrenikFx036Dsp::sm_afMidLevelTable[25] = {
    -0.998046875f, -0.9140625f,  -0.83203125f, -0.748046875f, -0.666015625f, -0.58203125f, -0.5f,
    -0.416015625f, -0.33203125f, -0.25f,       -0.166015625f, -0.083984375f, 0.0f,         0.083984375f,
    0.166015625f,  0.25f,        0.33203125f,  0.416015625f,  0.5f,          0.58203125f,  0.666015625f,
    0.748046875f,  0.83203125f,  0.9140625f,   0.998046875f};
const BrenikFx036Ram BrenikFx036Dsp::sm_mInitRamFx = {};

BrenikFx036Dsp::BrenikFx036Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true, &sm_aDModParamName[1], 1, sm_aDModSrcDefaults, sm_aDModAmountSettings});
    PointAtRam();
    InitParameters();
}

void BrenikFx036Dsp::InitOwnParameters() {
    // Each shelf is computed from a level and a frequency, but SetParameter delivers one at a
    // time, so the partner must already hold its default. Mid Level and Mid Width have no member
    // because their coefficients depend on one parameter alone.
    m_iHighFreq = sm_aParamSettings[0][2];
    m_iHighLevel = sm_aParamSettings[1][2];
    m_iMidFreq = sm_aParamSettings[2][2];
    m_iLowFreq = sm_aParamSettings[5][2];
    m_iLowLevel = sm_aParamSettings[6][2];
}

void BrenikFx036Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx036Ram& s = *m_pState;
    // Eight floats from u cover u, y1, y2 and unused2, so these four pairs must stay adjacent and
    // in this order in the record.
    std::fill_n(s.u, 8, 0.0f);
    s.eqState = BrenikFxShelfState{};
}

// Without the bias: the level is flushed on the side of its sign instead.
void BrenikFx036Dsp::CalcDryWetCoeffs(int offset) {
    WriteLevelTargetUnbiased(0, DryWetTarget(), offset);
}

void BrenikFx036Dsp::UpdateLEQCoeffs(int offset) {
    BrenikFxStereoShelves::Write(*this, offset, m_pState->eq, true, m_iLowLevel, m_iLowFreq);
}

void BrenikFx036Dsp::UpdateHEQCoeffs(int offset) {
    BrenikFxStereoShelves::Write(*this, offset, m_pState->eq, false, m_iHighLevel, m_iHighFreq);
}

// The all-pass coefficient m runs from about -1 (Mid Freq 0) to 0 (Mid Freq 100 and above).
void BrenikFx036Dsp::UpdateMidTarget(int offset) {
    // The floor keeps m just above -1 when negative modulation pulls the sum down. Without
    // modulation the default Mid Freq 8 gives 0.08 - 1 = -0.92.
    const float x = std::max(float(m_iMidFreq) * 0.01f + DModContribution(1), sm_f1over512);
    WriteLevelTargetUnbiased(1, x > 1.0f ? 0.0f : x - 1.0f, offset);
}

float BrenikFx036Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // These base parameters can change the D-mod contribution, so the target is recomputed
        // once the base has stored them.
        if (index >= 8 && index <= 10)
            UpdateMidTarget(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx036Ram& s = *m_pState;
    switch (index) {
    case 20:
    case 21:
        (index == 20 ? m_iHighFreq : m_iHighLevel) = v;
        UpdateHEQCoeffs(offset);
        break;
    case 22:
        m_iMidFreq = v;
        UpdateMidTarget(offset);
        break;
    case 23:
        // Adding 12 maps levels -12 to 12 onto entries 0 to 24. Level 6 reads entry 18, so A =
        // -0.5; level 0 reads 0 and the mid band then passes x unchanged.
        AddEventFloat(offset, &s.A[0], -sm_afMidLevelTable[v + 12]);
        AddEventFloat(offset, &s.A[1], -sm_afMidLevelTable[v + 12]);
        break;
    case 24: {
        // Width 50 gives k = -0.5. The clamp holds width 100 at -kMax.
        const float k = -std::clamp(float(v) * 0.01f, -kMax, kMax);
        AddEventFloat(offset, &s.k[0], k);
        AddEventFloat(offset, &s.k[1], k);
        break;
    }
    default:
        (index == 25 ? m_iLowFreq : m_iLowLevel) = v;
        UpdateLEQCoeffs(offset);
        break;
    }
    return normalised;
}

void BrenikFx036Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (text && (index == 20 || index == 25))
        return FreqDisplay(QuantizeParameter(index, value), text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx036Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx036Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    constexpr float kLineLimit = 0.9999980926513672f;
    constexpr float kFeedback = 0.966796875f;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        const float level = AdvanceLevelFlushed(0);
        const float m = AdvanceLevelFlushed(1);
        for (int ch = 0; ch < 2; ++ch) {
            // The resonance feeds back y2 from the previous sample. Limiting u bounds what enters
            // the all-pass stages, however strong the feedback is.
            const float u = std::clamp(x[ch] + s.k[ch] * s.y2[ch], -1.0f, kLineLimit);
            const float y1 = -kFeedback * (s.u[ch] + m * (s.y1[ch] + u));
            // The second stage needs the new y1 as well as the old one, so the state is stored
            // only after both stages are computed. From cleared state with m = -0.92, an input of
            // 1 gives y1 of about 0.889 and y2 of about 0.791.
            const float y2 = -kFeedback * (s.y1[ch] + m * (y1 + s.y2[ch]));
            s.u[ch] = u;
            s.y1[ch] = y1;
            s.y2[ch] = y2;
            const float mid = x[ch] + s.A[ch] * y2;
            const float hi = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, mid);
            // The shelved signal is multiplied by 4 before the blend, while the dry x that is
            // subtracted is not. At level 0 only kMax * x remains.
            Emit<Adding>(output[ch][i], Clamp1(kMax * x[ch] + level * (4.0f * hi - x[ch])));
        }
    }
}
