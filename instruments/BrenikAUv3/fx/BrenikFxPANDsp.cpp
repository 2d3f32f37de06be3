/*
 * Blends a stereo pair with shelved copies of itself that bleed across under an LFO. SetParameter
 * turns each stored step into a level target or a record write queued at an offset, and Render
 * calls DispatchEvents before each frame so that the change lands on its own sample. Three
 * smoothed levels meet in Render: level[0] blends wet against dry, while level[1] (parameter 20)
 * and level[2] (parameter 22) multiply into the depth of the bleed. The record in the effect area
 * has to be in place before any handler runs.
 */
#include "BrenikFxPANDsp.h"

#include "BrenikFxLfoTables.h"

#include <algorithm>

const char BrenikFxPANDsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix", "Lfo Rate", "Lfo Depth", "Low EQ",
                                                            "High EQ"};
const char BrenikFxPANDsp::sm_aParamLabel[kNumParams][32] = {"", "Hz", "", "dB", "dB"};
const char BrenikFxPANDsp::sm_aDModParamName[3][24] = {"Reserved", "Dry/Wet Mix", "Depth"};

namespace {

BrenikFxPANRam makeTemplate(int rightOffset) {
    BrenikFxPANRam r{};
    for (float& g : r.outGain)
        g = 4.0f;
    // The low 13 phase bits run 0..8191, so this scale turns them into a fraction below 1.
    r.phaseScale = 1.0f / 8192.0f;
    r.rightOffset = rightOffset;
    return r;
}

} // namespace

const int BrenikFx034Dsp::sm_aParamSettings034[kNumParams][3] = {
    {1, 11, 11}, {1, 100, 20}, {0, 10, 10}, {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx035Dsp::sm_aParamSettings035[kNumParams][3] = {
    {1, 11, 11}, {1, 100, 20}, {0, 10, 10}, {-12, 12, 0}, {-12, 12, 0}};
const BrenikFxPANRam BrenikFx034Dsp::sm_mInitRamFx034 = makeTemplate(0);
// A lead of 32 of the 128 table steps is a quarter cycle.
const BrenikFxPANRam BrenikFx035Dsp::sm_mInitRamFx035 = makeTemplate(32);

BrenikFx034Dsp::BrenikFx034Dsp(void* ram, int capacity)
    : BrenikFxPANDsp(ram, capacity, sm_aParamSettings034, &sm_mInitRamFx034) {}
BrenikFx035Dsp::BrenikFx035Dsp(void* ram, int capacity)
    : BrenikFxPANDsp(ram, capacity, sm_aParamSettings035, &sm_mInitRamFx035) {}

BrenikFxPANDsp::BrenikFxPANDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxPANRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    // The name list starts at entry 1, which leaves "Reserved" out.
    SetPresentation({true, true, &sm_aDModParamName[1], 2});
    // Must precede InitParameters, because the parameter handlers write through m_pState.
    PointAtRam();
    InitParameters();
}

void BrenikFxPANDsp::PointBuffers(unsigned char*) noexcept {
    // The template holds a null table pointer, so it has to be set on the live record.
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

void BrenikFxPANDsp::InitOwnParameters() {
    m_iDryWetMix = m_pParamSettings[0][2];
    m_iLfoDepth = m_pParamSettings[2][2];
}

void BrenikFxPANDsp::Reset() {
    BrenikFxDsp::Reset();
    m_pState->eqState = BrenikFxShelfState{};
}

// Targets in the base's biased form: t = (1 - c) T + 0.01.
void BrenikFxPANDsp::UpdateMix(int offset) {
    // Steps 1..11 become table entries 0..10. The sum with the modulation is clamped again, since
    // a contribution can push it past either end.
    const float t = std::clamp(sm_afDryWetMixTable[std::clamp(m_iDryWetMix - 1, 0, 10)] + DModContribution(1),
                               0.0f, kMax);
    WriteLevelTarget(1, t, offset);
}

void BrenikFxPANDsp::UpdateDepth(int offset) {
    const float t =
        std::clamp(sm_afL10Table[std::clamp(m_iLfoDepth, 0, 10)] + DModContribution(2), 0.0f, kMax);
    WriteLevelTarget(2, t, offset);
}

float BrenikFxPANDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // Both D-mod contributions are folded into level targets, so a change to a slot's settings
        // means computing its target anew from the stored step.
        if (index >= 8 && index <= 10)
            UpdateMix(offset);
        else if (index >= 12 && index <= 14)
            UpdateDepth(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    switch (index) {
    case 20:
        m_iDryWetMix = v;
        UpdateMix(offset);
        break;
    case 21:
        AddEventInt(offset, &m_pState->increment,
                    velmar::breniklib::sm_aiLfoOffsetTable[std::clamp(v, 1, 100) - 1]);
        break;
    case 22:
        m_iLfoDepth = v;
        UpdateDepth(offset);
        break;
    default:
        BrenikFxStereoShelves::Write(*this, offset, m_pState->eq, index == 23, v);
        break;
    }
    return normalised;
}

void BrenikFxPANDsp::GetParameterDisplay(int index, char* text, float value) {
    if (index == 20)
        return MixStepToString(QuantizeParameter(index, value) - 1, 10, text);
    if (index == 21)
        return LfoParamToString(QuantizeParameter(index, value), text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFxPANDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxPANRam& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        float x[2], h[2];
        for (int ch = 0; ch < 2; ++ch) {
            x[ch] = FlushTiny(input[ch][i]);
            h[ch] = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, x[ch]);
        }
        // A cycle is 128 * 8192 = 2^20 phase units, so the unsigned overflow at 2^32 falls on a
        // cycle boundary and makes no jump.
        s.phase += uint32_t(s.increment);
        const float frac = float(s.phase & 8191u) * s.phaseScale;
        // The lead is added in whole steps, so both channels share frac. With a lead of 32, step
        // 100 gives 132 & 127 = 4.
        const int at[2] = {int((s.phase >> 13) & 127u),
                           int(((s.phase >> 13) + uint32_t(s.rightOffset)) & 127u)};
        float level[3];
        AdvanceLevels3(level);
        for (int ch = 0; ch < 2; ++ch) {
            // Step 127 reads entry 128, so the wave needs one entry beyond its 128 steps.
            const float l = s.table[at[ch]] + frac * (s.table[at[ch] + 1] - s.table[at[ch]]);
            // Both shelves must have run by now, as each side needs the other's output. A product
            // of 0 keeps the own channel, 0.5 gives nearly the average of the two.
            const float pre = kMax * h[ch] + level[1] * level[2] * l * (h[1 - ch] - h[ch]);
            Emit<Adding>(output[ch][i], Clamp1(kMax * x[ch] + level[0] * (s.outGain[ch] * pre - x[ch])));
        }
    }
}
